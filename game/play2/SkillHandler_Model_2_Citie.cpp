// The magnet and the lightning of the stacked-frame mode: which kind they take, how many, and
// from which frames.
#include <algorithm>
#include <iterator>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play/LevelHud.h"
#include "game/play2/Emoji_Model_2.h"
#include "game/play2/SkillHandler_Model_2.h"
#include "game/play2/Store_Model_2.h"

namespace {

// The magnet counts free places against the base tray, whatever the extra slot.
constexpr int kFixedTray = 7;
constexpr int kPairTray = 6;
// Deepest layer the magnet reaches into when the tray gives it no kind.
constexpr int kReachLayer = 4;
constexpr int kMaxWalk = 1001;
constexpr const char* kOutOfRange = "out of range";

const std::vector<Emoji_Model_2*>& TrayList() {
  static const std::vector<Emoji_Model_2*> kNone;
  const GameManager* gm = GameManager::Instance();
  return gm && gm->StoreModel2 ? gm->StoreModel2->EemojiList : kNone;
}

}  // namespace

int SkillHandler_Model_2::RemainingOf(int kind) const {
  const GamePlayController* c = Controller();
  if (!c) return 0;
  const auto& SortidList = c->SortidList;
  const auto& SortCurNum = c->SortCurNum;
  const auto it = std::find(SortidList.begin(), SortidList.end(), kind);
  const auto j = static_cast<std::size_t>(it - SortidList.begin());
  return it != SortidList.end() && j < SortCurNum.size() ? SortCurNum[j] : 0;
}

bool SkillHandler_Model_2::IsLive_1_Sortid_Model_2() const {
  const GamePlayController* c = Controller();
  if (!c) return false;
  const auto& SortidList = c->SortidList;
  const auto& tray = TrayList();
  const int free = kFixedTray - static_cast<int>(tray.size());
  const bool anyTarget = std::any_of(tray.begin(), tray.end(), [&SortidList](const Emoji_Model_2* o) {
    return std::find(SortidList.begin(), SortidList.end(), o->emojiID) != SortidList.end();
  });
  return anyTarget ? free >= 2 : free >= 3;
}

bool SkillHandler_Model_2::IsLive_only2_Sortid_Model_2() {
  GamePlayController* c = Controller();
  if (!c) return false;
  const auto& SortidList = c->SortidList;
  std::vector<int> seen;
  for (const Emoji_Model_2* o : TrayList()) {
    if (std::find(SortidList.begin(), SortidList.end(), o->emojiID) == SortidList.end()) continue;
    if (std::find(seen.begin(), seen.end(), o->emojiID) != seen.end()) {
      c->a3 = o->emojiID;
      return true;
    }
    seen.push_back(o->emojiID);
  }
  return false;
}

bool SkillHandler_Model_2::Skill_Citie_IfCanUse_Model_2() {
  return IsLive_1_Sortid_Model_2() || IsLive_only2_Sortid_Model_2();
}

int SkillHandler_Model_2::Skill_GetEmojiNum_Model_2(int emojiid) const {
  const auto& tray = TrayList();
  return 3 - static_cast<int>(std::count_if(tray.begin(), tray.end(),
                                            [emojiid](const Emoji_Model_2* o) { return o->emojiID == emojiid; }));
}

std::array<int, 2> SkillHandler_Model_2::Skill_GetEmojiID_Model_2() const {
  const GamePlayController* c = Controller();
  if (!c) return {0, 0};
  for (const Emoji_Model_2* o : TrayList())
    if (RemainingOf(o->emojiID) > 0) return {o->emojiID, Skill_GetEmojiNum_Model_2(o->emojiID)};
  for (const auto& [kind, objects] : c->NumEmojiDic_Model_2) {
    const int left = RemainingOf(kind);
    if (left < 1) continue;
    for (const Emoji_Model_2* o : objects)
      if (o->IsCanClick && o->FrameLayer() <= kReachLayer) return {kind, std::min(left, 3)};
  }
  return {0, 0};
}

std::array<int, 2> SkillHandler_Model_2::SkillChoice_Model_2() const {
  const GamePlayController* c = Controller();
  if (c && static_cast<int>(TrayList().size()) == kPairTray) return {c->a3, 1};
  return Skill_GetEmojiID_Model_2();
}

std::vector<Emoji_Model_2*>* SkillHandler_Model_2::SortByLayer_Model_2(int kind) {
  GamePlayController* c = Controller();
  if (!c) return nullptr;
  const auto it = c->NumEmojiDic_Model_2.find(kind);
  if (it == c->NumEmojiDic_Model_2.end()) return nullptr;
  std::stable_sort(it->second.begin(), it->second.end(),
                   [](const Emoji_Model_2* a, const Emoji_Model_2* b) { return a->FrameLayer() < b->FrameLayer(); });
  return &it->second;
}

void SkillHandler_Model_2::Skill_Citie_Model_2() {
  const auto [kind, count] = SkillChoice_Model_2();
  // Kind 0: nothing is left anywhere, the level is already won.
  std::vector<Emoji_Model_2*>* list = kind != 0 && count > 0 ? SortByLayer_Model_2(kind) : nullptr;
  if (!list) {
    spdlog::info("magnet: nothing to take (kind {}, count {})", kind, count);
    return;
  }
  int picked = 0;
  // A copy: the picks must not see the list change under them.
  for (Emoji_Model_2* o : std::vector<Emoji_Model_2*>(*list)) {
    if (picked >= count) break;
    if (!o->IsCanClick) continue;
    o->OnclickObj_Noraml_Skill_Citie();
    ++picked;
  }
}

void SkillHandler_Model_2::Skill_Light_Model_2(int indexnum) {
  const int kind = SkillChoice_Model_2()[0];
  std::vector<Emoji_Model_2*>* list = kind != 0 ? SortByLayer_Model_2(kind) : nullptr;
  GameManager* gm = GameManager::Instance();
  Store_Model_2* store = gm ? gm->StoreModel2 : nullptr;
  // The tray's own objects of the kind go first, so three always leave together: one left
  // behind could never merge again.
  std::vector<Emoji_Model_2*> inTray;
  if (store)
    std::copy_if(store->EemojiList.begin(), store->EemojiList.end(), std::back_inserter(inTray),
                 [kind](const Emoji_Model_2* o) { return o->emojiID == kind; });
  const int fromFrames = std::min(3 - static_cast<int>(inTray.size()), RemainingOf(kind));
  if (!list || !store || (inTray.empty() && fromFrames <= 0)) {
    spdlog::info("lightning: nothing to take (kind {})", kind);
    return;
  }
  // Every flight needs a carrier to leave on; one made earlier is still on its way.
  if (!store->CitiePar) store->Skill_CreateCITIE();
  for (Emoji_Model_2* o : inTray) store->Skill_Light_TakeFromTray(o, indexnum++);
  const std::vector<Emoji_Model_2*> objects(*list);
  int picked = 0;
  for (std::size_t i = 0; i < objects.size() && picked < fromFrames; ++i) {
    if (static_cast<int>(i) >= kMaxWalk) {
      spdlog::info("{} (lightning walk of kind {})", kOutOfRange, kind);
      break;
    }
    Emoji_Model_2* o = objects[i];
    if (!o->IsCanClick) continue;
    o->Skill_Light_OnclickObj_Model2(indexnum++);
    ++picked;
  }
  // No merge counts these: the level's progress takes them at once.
  if (LevelHud* hud = Hud()) hud->CountCleared(static_cast<int>(inTray.size()) + picked);
}
