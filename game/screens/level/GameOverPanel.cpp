/*
 * Runs the end of a level: shows the result, does a win's bookkeeping and leads on to the next
 * start or home. init takes the result and ShowWinOrFalseUI fills the matching half; for a win,
 * WinOverStateEvent turns the time left into stars, moves the saved counters on, pays the rewards
 * due and writes the save. OnShow separately resets the booster tiles, whose choices
 * AgainGame_Model2 hands to the next start. The saved level number rises in the middle of the
 * bookkeeping, so steps before and after that point read different levels from the same field.
 */
#include "game/screens/level/GameOverPanel.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/ShapePainter.h"
#include "game/ads/AdController.h"
#include "game/core/AudioManager.h"
#include "game/core/DelayToInvoke.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/MusicName.h"
#include "game/core/OurGameAnalysis.h"
#include "game/core/PanelNodes.h"
#include "game/core/UIManager.h"
#include "game/data/DataManager.h"
#include "game/data/JsonList.h"
#include "game/data/SaveData.h"
#include "game/data/StoredKeys.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/screens/common/BoosterToggle.h"
#include "game/screens/level/GameSceneUI.h"
#include "game/screens/level/LevelFlow.h"

namespace {

using panel_nodes::Child;
using panel_nodes::Show;

// Does nothing when the reference is empty, so a panel without one of the texts still shows the
// rest.
void SetText(const engine::WeakRef<engine::ui::Text>& text, std::string value) {
  if (engine::ui::Text* t = text.get()) t->SetText(std::move(value));
}

}  // namespace

void GameOverPanel::Awake() {
  // The panel belongs to the level that ended: a new level, however started, closes it.
  EventManager<GameSceneEvent>::AddListener(GameSceneEvent::StartGame, this, [this](engine::Component*) {
    if (gameObject().activeSelf()) UIManager::Instance().HidePanel(UIType::GAMEOVER, false);
  });
  // Counts bought in the item shop show at once.
  EventManager<DataEvent>::AddListener(DataEvent::DataRefresh, this, [this](engine::Component*) {
    if (gameObject().activeSelf()) ReshBuyItemUI();
  });
}

// This form of any_cast gives null instead of throwing when param is empty or holds another type,
// and that counts as a loss. Callers must pass exactly a bool: an int 1 would show the failed
// half.
void GameOverPanel::init(const std::any& param) {
  const bool* isWin = std::any_cast<bool>(&param);
  ShowWinOrFalseUI(isWin && *isWin);
}

void GameOverPanel::OnShow(bool animation) {
  // InitData clears the chosen boosters, so a repeated show would take back what the player has
  // just picked.
  if (open_) {
    spdlog::warn("level-end panel shown again while open; ignored");
    return;
  }
  open_ = true;
  UIBase::OnShow(animation);
  AudioManager::Instance().PlaySound(MusicName::swipeIn);
  // Goes first: it clears the choices that ReshBuyItemUI then passes to the tiles.
  InitData();
  ReshBuyItemUI();
}

void GameOverPanel::OnHide(bool animation) {
  open_ = false;
  UIBase::OnHide(animation);
}

// Tries the higher bound first, and both bounds are inclusive. Of 100 s, 61 s left gives three
// stars, 40 s gives two and 39 s gives one. The result stays within 1 to 3, which PlayStars needs
// for its array index.
int GameOverPanel::StarsFor(int secondsLeft, int levelTime) {
  const float s = static_cast<float>(secondsLeft);
  const float t = static_cast<float>(levelTime);
  // In float on purpose: 100 s x 0.6 lands a hair above 60, so 60 s left gives two stars.
  const float three = t * kThreeStars;
  const float two = t * kTwoStars;
  if (s >= three) return 3;
  if (s >= two) return 2;
  return 1;
}

void GameOverPanel::ShowWinOrFalseUI(bool isWin) {
  won_ = isWin;
  GameManager* gm = GameManager::Instance();
  if (gm) gm->model_2_AfterGameProData.Iswin = isWin;
  SaveData& save = SaveData::Instance();
  // Built before WinOverStateEvent raises CurLevelID, so the event names the level just played.
  // The win title is set early for the same reason.
  const std::string event =
      gm && gm->PlayMode == 1 ? analytics::Model1Level(save.CurLevelID) : analytics::Model2Level(save.CurLevelID);
  if (isWin) {
    OurGameAnalysis::Event(event, analytics::kWin);
    SetText(WinTitle, fmt::format("Level {} complete!", save.CurLevelID));
    Show(WinUI.get(), true);
    Show(FalseUI.get(), false);
    WinOverStateEvent();
  } else {
    OurGameAnalysis::Event(event, analytics::kFail);
    AudioManager::Instance().StopBGM();
    SetText(FalseTitle, fmt::format("Level {} failed", save.CurLevelID));
    SetText(FalseReason, LoseReason());
    Show(WinUI.get(), false);
    Show(FalseUI.get(), true);
    DataManager::SaveGameDataToJson();  // the streak the loss ended stays ended
  }
}

std::string GameOverPanel::LoseReason() {
  // A level is lost by its clock or by a full tray whose revive was declined.
  const GameManager* gm = GameManager::Instance();
  // The clock alone tells the two losses apart: TimeUp in the HUD zeroes its seconds before it
  // reports the end. Without a HUD the tray text is used.
  const LevelHud* hud = gm ? gm->gameSceneUI_Model_2 : nullptr;
  const int level = SaveData::Instance().CurLevelID;
  if (hud && hud->Seconds() <= 0)
    return level >= SaveData::NeedClockLevel ? "Time's up!\nTake extra time for the next try."
                                             : "Time's up!\nTap quickly: three of a kind clear the tray.";
  return level >= SaveData::NeedLightLevel ? "The tray is full!\nA lightning clears a match first."
                                           : "The tray is full!\nPick what matches the tray first.";
}

// A win has already raised CurLevelID here. Leaving after winning level 4 therefore counts as
// level 5 and asks for the ad, while leaving after losing level 4 does not.
void GameOverPanel::InterstitialOnLeaving() {
  // On the way out, not over the stars: the player sees the result first.
  if (SaveData::Instance().CurLevelID >= kInterstitialFromLevel)
    if (AdController* ads = AdController::Instance()) ads->ShowInterstitialAd([](bool, AdType) {});
}

void GameOverPanel::PayReward(int reward, int rewardNum) {
  if (GamePlayController* controller = GamePlayController::instance.get())
    controller->SaveRewardData(reward, rewardNum);
  else
    spdlog::error("reward {} x {} not paid: no level controller", reward, rewardNum);
}

// The order matters: stars come from the level just won, then the level number rises, then
// collection, level chest and star chest follow, with one save at the end. The earlier star and
// collection counts are copied to the after-game record before they move, and the overflow sums
// below use those copies.
void GameOverPanel::WinOverStateEvent() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->jsonList) return;
  Model_2_AfterGameProData& after = gm->model_2_AfterGameProData;
  // Once per won level: the level start clears the record, the bookkeeping fills in the stars.
  if (after.WinStartNum > 0) {
    spdlog::warn("win bookkeeping of this level has already run");
    return;
  }
  SaveData& save = SaveData::Instance();
  JsonList& tables = *gm->jsonList;
  const bool heap = gm->PlayMode == 1;
  const int collected = heap ? gm->model_1_GameProData.CollectItem : gm->model_2_GameProData.CollectItem;
  // The clock stands still by now, because OnOverGame stops the countdown before it opens this
  // panel. With no HUD the time counts as zero, which gives one star.
  const int secondsLeft = gm->PlayedSceneUI() ? gm->PlayedSceneUI()->Seconds() : 0;

  Show(OnlyTime.get(), collected <= 0);
  Show(TimeAndCollect.get(), collected > 0);
  SetText(Win_TimeAndCollect_Time_txt, GameSceneUI::FormatClock(secondsLeft));
  SetText(Win_Time_txt, GameSceneUI::FormatClock(secondsLeft));
  SetText(Win_TimeAndCollect_Collect_txt, fmt::format("X{}", collected));

  const auto* record = tables.JsongLevelData_Model_2_Dic.Find(JsonList::Model2LevelKey(save.CurLevelID));
  const auto* heapRecord = tables.JsongLevelDataDic.Find(JsonList::LevelKey(save.CurLevelID));
  const int levelTime = heap ? (heapRecord && *heapRecord ? (*heapRecord)->LevelTime : 0)
                             : (record && *record ? (*record)->LevelTime : 0);
  // A zero level time must not reach StarsFor: both bounds would be zero, and even 0 s left would
  // earn three stars.
  if (levelTime <= 0) spdlog::error("level {} has no level time; one star", save.CurLevelID);
  const int stars = levelTime > 0 ? StarsFor(secondsLeft, levelTime) : 1;
  // At least 1, so the stored value also serves as the mark that the check at the top looks for.
  after.WinStartNum = stars;
  PlayStars(stars);
  // The third star starts at 0.5 s and takes 0.35 s, so the win sound at 1.5 s comes after all of
  // them.
  StartCoroutine(
      DelayToInvoke::DelayToInvokeDo([] { AudioManager::Instance().PlaySound(MusicName::win); }, kWinSoundDelay));

  after.LastLevelStarItem = save.CurStarItemLevel_Num;
  save.CurStarItemLevel_Num += stars;

  // Tests the level just won, so level 20 is the first whose win counts. From 0 the streak goes 1,
  // 2, 3 and then stays at 3.
  if (save.CurLevelID >= kStreakFromLevel) save.CurRoyalRushLevel = std::min(save.CurRoyalRushLevel + 1, kMaxStreak);
  save.CurLevelID += 1;

  // Collection track: at most one stage completes per win, the overflow carries on.
  after.LastLevelCollectItem = save.CurCollectItemLevel_Num;
  after.LastLevel = save.CurCollectItemLevel;
  after.AddCollectItem = collected;
  save.CurCollectItemNum += collected;
  save.CurCollectItemLevel_Num += collected;
  after.NextLevel = save.CurCollectItemLevel;
  if (const CollectItemData* stage = tables.JsonCollectItemDataDic.Find(save.CurCollectItemLevel);
      stage && save.CurCollectItemLevel_Num >= stage->itemNum) {
    PayReward(stage->reward, stage->rewardNum);
    save.CurCollectItemLevel += 1;
    // Keeps what the finished stage did not need: with 8 held, 5 collected and 10 required, 5 + 8
    // - 10 leaves 3.
    save.CurCollectItemLevel_Num = collected + after.LastLevelCollectItem - stage->itemNum;
    // Past the last stage in the table the track starts again at 1; NextLevel is stored after this
    // wrap.
    if (!tables.JsonCollectItemDataDic.contains(save.CurCollectItemLevel)) save.CurCollectItemLevel = 1;
    after.NextLevel = save.CurCollectItemLevel;
  }

  // CurLevelID is already the next level, so winning level 6 makes it 7 and opens a chest. The
  // index moves first and the chest it lands on is paid, whereas the star chest below is paid
  // before its index moves.
  if (save.CurLevelID % kLevelChestEvery == 0) {
    save.CurLevelItemLevel += 1;
    if (!tables.JsonLevelRewardDataDic.contains(save.CurLevelItemLevel)) save.CurLevelItemLevel = 1;
    if (const DailyRewardData* chest = tables.JsonLevelRewardDataDic.Find(save.CurLevelItemLevel))
      PayReward(chest->reward, chest->rewardNum);
  }

  if (save.CurStarItemLevel_Num >= kStarsPerChest) {
    save.LastStarItemLevel = save.CurStarItemLevel;
    if (const DailyRewardData* chest = tables.JsonStartRewardDataDic.Find(save.CurStarItemLevel))
      PayReward(chest->reward, chest->rewardNum);
    save.CurStarItemLevel += 1;
    // With 18 stars held and 3 earned, 3 + 18 - 20 leaves 1. A win adds three at most, so a count
    // that starts below 20 cannot fill two chests at once.
    save.CurStarItemLevel_Num = stars + after.LastLevelStarItem - kStarsPerChest;
    if (!tables.JsonStartRewardDataDic.contains(save.CurStarItemLevel)) save.CurStarItemLevel = 1;
  }
  DataManager::SaveGameDataToJson();
}

// Expects 1 to 3, since the value minus one indexes both tables. Earned stars start at 0, 0.25 and
// 0.5 s; the others stand dimmed at full size.
void GameOverPanel::PlayStars(int stars) {
  static constexpr std::array<const char*, 3> kStates{"ef_star", "ef_star2", "ef_star3"};
  static constexpr std::array<const char*, 3> kSounds{MusicName::star1, MusicName::star2, MusicName::star3};
  StarState = kStates[stars - 1];
  AudioManager::Instance().PlaySound(kSounds[stars - 1]);
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* star = Child(StartOn.get(), fmt::format("star{}", i).c_str());
    if (!star) continue;
    auto* image = star->GetComponent<engine::ui::Image>();
    if (image) image->color = i < stars ? glm::vec4(1.0f) : engine::ui::HexColor("#6E5A8A66");
    // Each earned star pops in after the one before it.
    engine::Tweens::Kill(&star->transform());
    // Set after the old tween is killed, which could otherwise write over this starting size.
    star->transform().SetLocalScale(glm::vec3(i < stars ? 0.2f : 1.0f));
    if (i < stars)
      engine::Tweens::Scale(star->transform(), 1.0f, 0.35f)
          .SetDelay(0.25f * static_cast<float>(i))
          .SetEase(engine::Ease::OutBack);
  }
}

// --- pre-level boosters for the next start ---

void GameOverPanel::InitData() {
  const SaveData& save = SaveData::Instance();
  // Choices last for one opening of the panel.
  Gird_Clock_Btn_Use = Gird_Grid8_Btn_Use = Gird_Light_Btn_Use = false;
  // No start takes the extra slot, so its tile would offer what it cannot give.
  if (engine::GameObject* grid8 = Gird_Grid8_Btn.get()) grid8->SetActive(false);
  booster_toggle::SetUp(Gird_Clock_Btn.get(), save.CurLevelID >= SaveData::NeedClockLevel, save.ProSkill_Clock_ItemNum);
  booster_toggle::SetUp(Gird_Light_Btn.get(), save.CurLevelID >= SaveData::NeedLightLevel, save.ProSkill_Light_ItemNum);
}

void GameOverPanel::ReshBuyItemUI() {
  const SaveData& save = SaveData::Instance();
  booster_toggle::Refresh(Gird_Clock_Btn.get(), save.ProSkill_Clock_ItemNum, Gird_Clock_Btn_Use);
  booster_toggle::Refresh(Gird_Light_Btn.get(), save.ProSkill_Light_ItemNum, Gird_Light_Btn_Use);
}

// Index 0 is the clock tile and 2 the lightning tile. Index 1 has no branch, in line with the grid
// tile that InitData hides.
void GameOverPanel::ClickGird_Btn(int index) {
  const SaveData& save = SaveData::Instance();
  if (index == 0)
    booster_toggle::Press(Gird_Clock_Btn.get(), Gird_Clock_Btn_Use, save.ProSkill_Clock_ItemNum, 7);
  else if (index == 2)
    booster_toggle::Press(Gird_Light_Btn.get(), Gird_Light_Btn_Use, save.ProSkill_Light_ItemNum, 5);
}

// --- leaving ---

void GameOverPanel::AgainGame_Model2() {
  if (GameManager* gm = GameManager::Instance()) {
    // The choices go into the records of both modes before the level starts, because
    // GameSceneUI::StartProSkill reads the record of its own mode. The braces below fill the
    // fields by position.
    const Model_2_ReadyStartProGame ready = booster_toggle::TakeChosen(Gird_Clock_Btn_Use, Gird_Light_Btn_Use);
    gm->model_2_ReadyStartProGame = ready;
    gm->model_1_ReadyStartProGame = {ready.ReadyClockNum, ready.ReadyLightNum, ready.ReadyGird8Num};
  }
  UIManager::Instance().HidePanel(UIType::GAMEOVER, true);
  InterstitialOnLeaving();
  level_flow::PlayCurrentLevel(true);
  // Comes last so that the save includes what the start itself changes, such as the heart it
  // spends.
  DataManager::SaveGameDataToJson();
}

void GameOverPanel::ContinueBtn() {
  UIManager::Instance().HidePanel(UIType::GAMEOVER, true);
  InterstitialOnLeaving();
  level_flow::GoHome();
}

void GameOverPanel::ClossBtn() {
  // ShowWinOrFalseUI stops the music for a loss and not for a win, so it is brought back here
  // after a loss, if the player has music on.
  if (!won_ && SaveData::Instance().musicSwitch) AudioManager::Instance().PlayBGM();
  AudioManager::Instance().PlaySound(MusicName::swipeOut);
  ContinueBtn();
}
