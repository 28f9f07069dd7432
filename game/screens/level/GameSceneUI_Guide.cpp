// The first-level tutorial and the booster guide of the HUD.
#include <spdlog/spdlog.h>

#include "engine/input/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasPosition.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/data/SaveData.h"
#include "game/data/StoredKeys.h"
#include "game/play/CreateEmoji_Model_1.h"
#include "game/play/Emoji.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play2/KuangUnitAtt.h"
#include "game/screens/level/GameSceneUI.h"
#include "game/screens/level/ItemSkill.h"

namespace {

engine::ui::RectTransform* RectOf(engine::GameObject* node) {
  return node ? node->GetComponent<engine::ui::RectTransform>() : nullptr;
}

engine::ui::Button* GuideButton(engine::GameObject* guide) {
  engine::Transform* icon = guide ? guide->transform().Find("btn/icon") : nullptr;
  return icon ? icon->gameObject().GetComponent<engine::ui::Button>() : nullptr;
}

// The HUD canvas of the Mode 2 root ("Canvas"), where the tutorial's positions are measured.
engine::ui::RectTransform* Mode2CanvasRect() {
  const GameManager* gm = GameManager::Instance();
  // Mode_2 is required even when the Mode 1 canvas ends up being chosen.
  if (!gm || !gm->Mode_2) return nullptr;
  // The tutorial places its hand and mask on the canvas of the mode being played.
  engine::GameObject* root = gm->PlayMode == 1 && gm->Mode_1 ? gm->Mode_1 : gm->Mode_2;
  engine::Transform* canvas = root->transform().Find("Canvas");
  return canvas ? canvas->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
}

}  // namespace

// --- booster guide ---

bool GameSceneUI::GuideShown() const { return GuideObj && GuideObj->activeInHierarchy(); }

// Maps the current level to a named sibling of GuideObj. Levels other than 4, 5, 7 and 9 give
// null, which callers must take as no booster to point at or to give.
engine::GameObject* GameSceneUI::GuideSlot() const {
  const char* slot = nullptr;
  switch (SaveData::Instance().CurLevelID) {
    case 4: slot = "skill_1"; break;
    case 5: slot = "skill_2"; break;
    case 7: slot = "skill_3"; break;
    case 9: slot = "skill_4"; break;
    default: return nullptr;
  }
  engine::Transform* parent = GuideObj ? GuideObj->transform().parent() : nullptr;
  engine::Transform* found = parent ? parent->Find(slot) : nullptr;
  return found ? &found->gameObject() : nullptr;
}

// Moves the guide onto the booster slot of this level, copies that booster's icon, and drops the
// button in from ten times its size. The button answers only after the drop has ended.
void GameSceneUI::GuideSkillEvent() {
  if (!GuideObj) return;
  engine::GameObject* slot = GuideSlot();
  engine::ui::RectTransform* guideRect = RectOf(GuideObj);
  if (slot && guideRect) {
    // The guide and its slot have the same parent, so the anchored position can be copied as it
    // is, provided both use the same anchors.
    if (engine::ui::RectTransform* slotRect = RectOf(slot)) guideRect->anchoredPosition = slotRect->anchoredPosition;
  } else if (!slot) {
    spdlog::warn("level {} has no booster slot for its guide", SaveData::Instance().CurLevelID);
  }
  // The guide's button shows the booster it teaches.
  ItemSkill* skill = slot ? slot->GetComponentInChildren<ItemSkill>() : nullptr;
  engine::Transform* pic = GuideObj->transform().Find("btn/icon/pic");
  if (auto* image = pic ? pic->gameObject().GetComponent<engine::ui::Image>() : nullptr; image && skill)
    if (const char* sprite = ItemSkill::IconSprite(skill->itemID)) image->SetSprite(sprite);
  GuideObj->SetActive(true);
  engine::Transform* btn = GuideObj->transform().Find("btn");
  engine::ui::Button* button = GuideButton(GuideObj);
  // Switched back on in the tween's completion callback, so a tap during the one-second drop
  // cannot reach GuideButtonOpen through it.
  if (button) button->interactable = false;
  if (!btn) return;
  btn->SetLocalScale(glm::vec3(10.0f));
  engine::Tweens::Scale(*btn, 1.0f, 1.0f).OnComplete([this, button] {
    engine::Transform* tip = GuideObj ? GuideObj->transform().Find("clicktip") : nullptr;
    if (tip) {
      tip->gameObject().SetActive(true);
      if (auto* tipRect = tip->gameObject().GetComponent<engine::ui::RectTransform>()) {
        // The bobbing loops forever, so one left from an earlier guide must be stopped before the
        // position is reset, or both would write to it. The tip then swings between y 200 and 160.
        engine::Tweens::Kill(tipRect);
        tipRect->anchoredPosition = {-20.0f, 200.0f};
        engine::ui::UITweens::AnchorPosY(*tipRect, 160.0f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
      }
    }
    if (button) button->interactable = true;
  });
}

// Ends the guide in order: stop the tip, give the boosters, record the guide as done, hide it,
// start the clock and open the taps.
void GameSceneUI::GuideButtonOpen() {
  const int level = SaveData::Instance().CurLevelID;
  if (GuideObj) {
    if (engine::Transform* tip = GuideObj->transform().Find("clicktip")) {
      engine::Tweens::Kill(tip->gameObject().GetComponent<engine::ui::RectTransform>());
      tip->gameObject().SetActive(false);
    }
  }
  // The guide's gift: four of the slot's booster, one of them used at once.
  if (engine::GameObject* slot = GuideSlot()) {
    // GuideGift goes through the normal press, so the free use is still subject to CanUseSkill and
    // CanFire.
    if (auto* skill = slot->GetComponentInChildren<ItemSkill>()) skill->GuideGift(4);
  }
  // ItemSkill::ReshUIBtn looks for this key; once it exists, the badge on the unlock level shows
  // the real stock.
  engine::Prefs::SetInt(keys::LevelGuide(level), 1);
  if (GuideObj) GuideObj->SetActive(false);
  // Level 9 gets no clock from here. For the other levels it starts at the level time of this
  // HUD's own mode, not at a remembered pause time.
  if (level != 9) InitializeTimer(IsModel2() ? Model2LevelTime() : Model1LevelTime());
  if (GameManager* gm = GameManager::Instance()) gm->CanClickGameEmoji = true;
}

// --- first-level tutorial ---

void GameSceneUI::TipFristMaskBtn() {
  engine::ui::RectTransform* canvas = Mode2CanvasRect();
  engine::Camera* cam = engine::Camera::main();
  engine::ui::RectTransform* mask = RectOf(turmask);
  // Index 1 is the second of the three spots. The mask is centred on it, while the hand starts at
  // the first spot through TurArrowClick(0) below.
  const engine::Transform* second = TutorialSpots()[1];
  if (canvas && cam && mask && second) {
    mask->anchoredPosition = engine::ui::WorldToUGUIPosition(*canvas, *cam, second->position());
  } else {
    spdlog::warn("first-level tutorial: no second size-2 unit to show the mask over");
  }
  if (turObj_First) turObj_First->SetActive(false);
  // Sets the size from which TurArrowClick(0) shrinks the mask to 0.6 by 0.8 within one second.
  if (turmask) turmask->transform().SetLocalScale(glm::vec3(2.0f));
  if (turObj) turObj->SetActive(true);
  TurArrowClick(0);
}

// Entries stay null when there are fewer than three objects or units, so callers must check each
// one before using it.
std::array<engine::Transform*, 3> GameSceneUI::TutorialSpots() const {
  std::array<engine::Transform*, 3> spots{};
  const GameManager* gm = GameManager::Instance();
  const GamePlayController* gpc = GamePlayController::instance.get();
  if (!IsModel2()) {
    // The heap's first three objects, free from the start.
    const CreateEmoji_Model_1* spawner = gm ? gm->createEmoji_Model_1 : nullptr;
    for (std::size_t k = 0; spawner && k < spots.size() && k < spawner->ObjCreateIndex.size(); ++k)
      spots[k] = &spawner->ObjCreateIndex[k]->transform();
    return spots;
  }
  if (!gpc) return spots;
  const auto& units = gpc->Skill_Kuang_Gird_2_Unit;
  for (std::size_t k = 0; k < spots.size() && k < units.size(); ++k)
    spots[k] = units[k] ? units[k]->Kuang_Unit_Transform : nullptr;
  return spots;
}

// Advances the tutorial by the number of picks made. Pick 1 removes the tip, grows the mask away
// and sends the hand to index 1; pick 2 sends it to index 2; pick 3 plays the particles and hides
// the hand.
void GameSceneUI::TutorialPick(int picks) {
  if (picks == 1) {
    if (turTip) turTip->SetActive(false);
    if (engine::GameObject* mask = turmask)
      engine::Tweens::Scale(mask->transform(), 15.0f, 0.7f).OnComplete([mask] { mask->SetActive(false); });
  }
  if (picks <= 2) TurArrowClick(picks);
  if (picks == 3) {
    if (GreatePar) GreatePar->Play(true);
    if (turclick) turclick->SetActive(false);
  }
}

// Points the hand at target i. Step 0 must come first, because it fills Turvector3 and the later
// steps only read it.
void GameSceneUI::TurArrowClick(int i) {
  engine::ui::RectTransform* hand = RectOf(turclick);
  // The previous step's endless bobbing would otherwise keep pulling the hand back to the old
  // target.
  if (hand) engine::Tweens::Kill(hand);
  if (i == 0) {
    // Taken once, so steps 1 and 2 keep to the objects chosen at the start even if the source
    // lists change as objects are picked.
    Turvector3 = TutorialSpots();
    if (turmask) engine::Tweens::Scale(turmask->transform(), glm::vec3(0.6f, 0.8f, 1.0f), 1.0f);
  }
  if (i < 0 || i >= static_cast<int>(Turvector3.size()) || !Turvector3[static_cast<std::size_t>(i)] || !hand) {
    spdlog::warn("first-level tutorial: no unit {} to point at", i);
    return;
  }
  engine::ui::RectTransform* canvas = Mode2CanvasRect();
  engine::Camera* cam = engine::Camera::main();
  if (!canvas || !cam) return;
  glm::vec2 at = engine::ui::WorldToUGUIPosition(*canvas, *cam, Turvector3[static_cast<std::size_t>(i)]->position());
  // Lowers the hand in proportion to the screen height: 30 units at a height of 1280, 45 at 1920.
  at.y -= 30.0f * (static_cast<float>(engine::Screen::height()) / 1280.0f);
  hand->anchoredPosition = at;
  // Swings between the target point and 80 units below it until the next call stops it.
  engine::ui::UITweens::AnchorPosY(*hand, at.y - 80.0f, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
}
