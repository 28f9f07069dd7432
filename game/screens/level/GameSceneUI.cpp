/*
 * Drives the in-level display and clock for both game modes, with a separate HUD object for each.
 * StartGame resets the counters and shows the level time, InitializeTimer sets the clock running,
 * and the end arrives as an OverGame event, posted by TimeUp when the clock runs out. OnOverGame
 * then locks input and opens the level-end panel. The game manager holds state both HUDs share,
 * such as the count of cleared objects and whether the level is decided, so the event handlers
 * first check that their own mode is on screen.
 */
#include "game/screens/level/GameSceneUI.h"

#include <charconv>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/DelayToInvoke.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/MusicName.h"
#include "game/core/UIManager.h"
#include "game/data/DataManager.h"
#include "game/data/JsonList.h"
#include "game/data/SaveData.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play2/Store_Model_2.h"
#include "game/screens/level/LevelFlow.h"

// A declaration is enough: the type appears just as a pointer in the event signature, and the
// listener ignores the value.
class Emoji_Model_2;

namespace {

// A null text is skipped, so callers need not check which parts a HUD has.
void SetText(engine::ui::Text* text, std::string value) {
  if (text) text->SetText(std::move(value));
}

void SetFill(engine::ui::Image* image, float amount) {
  if (image) image->SetFillAmount(amount);
}

}  // namespace

void GameSceneUI::Awake() {
  EventManager<GameSceneEvent>::AddListener(GameSceneEvent::StartGame, this, [this](engine::Component*) {
    // The event reaches the HUDs of both modes; without this check the hidden one would also reset
    // the shared counter and start a clock.
    if (ModeRootActive()) OnStartGame();
  });
  EventManager<GameSceneEvent, int>::AddListener(GameSceneEvent::OverGame, this, [this](engine::Component*, int r) {
    if (ModeRootActive()) OnOverGame(r);
  });
  // Progress belongs to the mode being played: the shared counters must rise once per event.
  EventManager<GameSceneEvent, int>::AddListener(GameSceneEvent::ReshOrderImgUI, this, [this](engine::Component*, int) {
    if (!ModeRootActive()) return;
    ReshLevelCollectUI();
    if (!IsModel2()) ReshOrderImgs();
  });
  EventManager<GameSceneEvent, Emoji_Model_2*>::AddListener(GameSceneEvent::ReshGameSceneEmojiModel2, this,
                                                            [this](engine::Component*, Emoji_Model_2*) {
                                                              if (ModeRootActive()) ReshLevelCollectUI_Model2();
                                                            });
  EventManager<GameSceneEvent, int>::AddListener(GameSceneEvent::Model_2_ReshImgMatch3, this,
                                                 [this](engine::Component*, int) {
                                                   if (ModeRootActive()) Resh_Model2_Pro();
                                                 });
  _timeLeft = _updateInterval;
  if (PauseButton) PauseButton->onClick.AddListener([this] { PausePanel(); });
  // The back key pauses the running level of either mode when no panel is open.
  if (IsModel2()) {
    // Installed by the Mode 2 HUD alone but serves both modes: it looks up the active HUD at each
    // key press and captures nothing, so it holds no pointer to a HUD. False means no level is on
    // screen; true means the key was used, even when PausePanel declines because the level is
    // decided.
    UIManager::Instance().backKeyInPlay = [] {
      const GameManager* gm = GameManager::Instance();
      GameSceneUI* hud = Of(gm ? gm->ActiveSceneUI() : nullptr);
      if (!hud || !hud->ModeRootActive()) return false;
      hud->PausePanel();
      return true;
    };
  }
}

void GameSceneUI::OnEnable() {
  // Every way into a level starts it at once, which hides the button again.
  const GameManager* gm = GameManager::Instance();
  // Hidden just while a heap-mode level is running undecided; with no manager the button shows.
  if (PlaygAME) PlaygAME->SetActive(!gm || gm->PlayMode != 1 || gm->LevelDecided());
}

void GameSceneUI::PlayGame() {
  if (PlaygAME) PlaygAME->SetActive(false);
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // Set before the level starts, since code such as the win bookkeeping picks its tables by
  // PlayMode.
  gm->PlayMode = 1;
  // Boosters are chosen in the start dialog; this start has none.
  gm->model_1_ReadyStartProGame = Model_1_ReadyStartProGame{};
  level_flow::PlayCurrentLevel(true);
  DataManager::SaveGameDataToJson();  // the heart it spent
}

// Goes by which HUD this object is, not by PlayMode. A HUD that is not registered as the Mode 2
// one, or a missing manager, is treated as Mode 1.
bool GameSceneUI::IsModel2() const {
  const GameManager* gm = GameManager::Instance();
  return gm && gm->gameSceneUI_Model_2 == this;
}

bool GameSceneUI::ModeRootActive() const {
  const GameManager* gm = GameManager::Instance();
  const engine::GameObject* root = gm ? (IsModel2() ? gm->Mode_2 : gm->Mode_1) : nullptr;
  // Without a root for the mode, the HUD's own visibility decides.
  return root ? root->activeInHierarchy() : gameObject().activeInHierarchy();
}

// Returns the object total for the current level, or 0 when there is no record. CountCleared
// checks for that 0 before it divides.
int GameSceneUI::Model2Num() const {
  const GameManager* gm = GameManager::Instance();
  if (!gm || !gm->jsonList) return 0;
  const auto* record =
      gm->jsonList->JsongLevelData_Model_2_Dic.Find(JsonList::Model2LevelKey(SaveData::Instance().CurLevelID));
  return record && *record ? (*record)->Num : 0;
}

int GameSceneUI::Model1LevelTime() const {
  const GameManager* gm = GameManager::Instance();
  const auto* record = gm && gm->jsonList
                           ? gm->jsonList->JsongLevelDataDic.Find(JsonList::LevelKey(SaveData::Instance().CurLevelID))
                           : nullptr;
  // Find gives a pointer to the table entry, which is itself a pointer, so both are tested.
  return record && *record ? (*record)->LevelTime : 0;
}

int GameSceneUI::Model2LevelTime() const {
  const GameManager* gm = GameManager::Instance();
  if (!gm || !gm->jsonList) return 0;
  const int level = SaveData::Instance().CurLevelID;
  const auto* record = gm->jsonList->JsongLevelData_Model_2_Dic.Find(JsonList::Model2LevelKey(level));
  if (!record || !*record) {
    spdlog::error("no Mode 2 record for level {}", level);
    return 0;
  }
  return (*record)->LevelTime;
}

// --- the clock ---

std::string GameSceneUI::FormatClock(int seconds) {
  // Clamped because a negative remainder would print a minus sign. 125 s gives "02:05"; two digits
  // is a minimum width, so 6000 s gives "100:00".
  if (seconds < 0) seconds = 0;
  return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

void GameSceneUI::UpdateTimerText() { ShowClock(totalSeconds); }

// Leaves totalSeconds alone, so the next tick of a running countdown writes over what is shown
// here.
void GameSceneUI::ShowClock(int seconds) { SetText(timerText, FormatClock(seconds)); }

void GameSceneUI::SetFreezeBar(float fill) { SetFill(Model_2_TimePro, fill); }

void GameSceneUI::InitializeTimer(int seconds) {
  // Ends a countdown already running; two at once would take two seconds off per second.
  StopCountdown();
  totalSeconds = seconds;
  UpdateTimerText();
  // A decided level keeps its clock still, whoever asks for it to run again.
  const GameManager* gm = GameManager::Instance();
  if (gm && gm->LevelDecided()) return;
  // A level with no time left ends at once instead of after the first one-second wait.
  if (totalSeconds <= 0) {
    TimeUp();
    return;
  }
  countdown_ = StartCoroutine(Countdown());
}

void GameSceneUI::StopCountdown() {
  // Zero stands for no countdown, so calling this twice is harmless.
  if (countdown_ == 0) return;
  StopCoroutine(countdown_);
  countdown_ = 0;
}

engine::Routine GameSceneUI::Countdown() {
  for (;;) {
    // Waits before subtracting, so the starting value stays up for a full second: from 3 the clock
    // shows 2, 1, 0 and time is up after three seconds. A countdown stopped partway through a
    // second drops that part, and a new one waits a whole second again.
    co_await engine::WaitSeconds{1.0};
    totalSeconds -= 1;
    UpdateTimerText();
    if (totalSeconds <= 0) {
      // Cleared before TimeUp, whose event leads back into this HUD: the handle must not name a
      // routine that is about to finish.
      countdown_ = 0;
      TimeUp();
      co_return;
    }
  }
}

void GameSceneUI::TimeUp() {
  GameManager* gm = GameManager::Instance();
  // DecideLevel lets one outcome through per level. If the level was already decided when the
  // clock ran out, no loss is posted.
  if (gm && !gm->DecideLevel()) return;
  // Zeroed before the event goes out, because the level-end panel reads the clock to tell a time
  // loss from a full tray.
  totalSeconds = 0;
  SetText(timerText, "00:00");
  EventManager<GameSceneEvent, int>::PostNotification(GameSceneEvent::OverGame, this, 0);
}

// --- panels ---

void GameSceneUI::PausePanel() {
  GameManager* gm = GameManager::Instance();
  // A decided level is past pausing: its revive or level-end panel is (or is about to be) up.
  if (levelEnded_ || (gm && gm->LevelDecided())) return;
  // Keeps the seconds left at the moment of the pause; StopCountdown itself does not change
  // totalSeconds.
  RemePauseTime = totalSeconds;
  StopCountdown();
  UIManager::Instance().ShowPanel(UIType::PAUSE, true);
}

// --- level start and end ---

void GameSceneUI::InitData() {
  for (engine::GameObject* icon : OrderImgs) {
    if (!icon) continue;
    icon->SetActive(false);
    icon->transform().SetLocalScale(glm::vec3(1.0f));
  }
  SetText(CurLevelTxt, fmt::format("Level {}", SaveData::Instance().CurLevelID));
  // Puts back the size that PulseCollectCounter may have left enlarged in the level before.
  if (CollectShow) CollectShow->transform().SetLocalScale(glm::vec3(1.0f));
  SetText(CollectShowNum, "0");
}

void GameSceneUI::Inite_Model_2_Data() {
  SetFill(Model_2_TimePro, 0.0f);
  SetFill(Model_2_Pro, 0.0f);
  // This counter lives in the manager and outlasts a level, so it has to go back to zero here.
  if (GameManager* gm = GameManager::Instance()) gm->CurLevelClickedObjNum = 0;
  SetText(CurLevelClickedObjNum_TXT, fmt::format("{}/{}", 0, Model2Num()));
}

void GameSceneUI::OnStartGame() {
  // Must be cleared for each level, or OnOverGame would ignore its end.
  levelEnded_ = false;
  if (PlaygAME) PlaygAME->SetActive(false);
  StopCountdown();
  InitData();
  Inite_Model_2_Data();
  // Sets and shows the time without running it. Except on level 1, the clock stands still until
  // InitializeTimer is called.
  totalSeconds = IsModel2() ? Model2LevelTime() : Model1LevelTime();
  UpdateTimerText();
  if (!IsModel2()) ReshOrderImgs();
  if (SaveData::Instance().CurLevelID != 1) return;
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  gm->CanClickGameEmoji = true;
  gm->CanUseSkill = true;
  // Level 1 starts its clock here rather than waiting, and takes the time from the Mode 1 table
  // whichever HUD handles the start. That value replaces the one set above.
  const auto* level1 = gm->jsonList ? gm->jsonList->JsongLevelDataDic.Find(JsonList::LevelKey(1)) : nullptr;
  if (level1 && *level1)
    InitializeTimer((*level1)->LevelTime);
  else
    spdlog::error("no Mode 1 record for level 1; the clock waits for the level build");
}

void GameSceneUI::OnOverGame(int result) {
  // One end per level: a second post for the same level would repeat the level-end bookkeeping.
  if (levelEnded_) {
    spdlog::warn("level end ({}) ignored: this level has already ended", result);
    return;
  }
  levelEnded_ = true;
  // Has to come before the delayed effect is started below, which it would otherwise cancel. The
  // countdown goes with the rest, so its handle is cleared too.
  StopAllCoroutines();
  countdown_ = 0;
  if (GameManager* gm = GameManager::Instance()) {
    gm->CanClickGameEmoji = false;
    gm->CanUseSkill = false;
  }
  // Result 1 is a win and 2 ends the level without the level-end panel; other values, such as the
  // 0 from TimeUp, count as a loss.
  if (result == 2) return;
  const bool won = result == 1;
  // The win shows at once, over the stars it has earned; a loss opens with its animation.
  UIManager::Instance().ShowPanel(UIType::GAMEOVER, !won, [won](UIBase* panel) {
    // The value must stay a plain bool, since GameOverPanel::init accepts no other type and would
    // take it for a loss.
    if (panel) panel->init(won);
  });
  if (won) {
    StartCoroutine(DelayToInvoke::DelayToInvokeDo(
        [this] {
          if (CaidaiObj) CaidaiObj->Play();
        },
        1.0f));
  }
}

// --- pre-level boosters ---

void GameSceneUI::StartProSkill() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (!IsModel2()) {
    StartProSkill_Model1();
    return;
  }
  // Works on a copy, so the counts cannot change under the loops while listeners handle the
  // events. Each sound plays once per kind of booster, however many there are.
  const Model_2_ReadyStartProGame ready = gm->model_2_ReadyStartProGame;
  AudioManager& audio = AudioManager::Instance();
  if (ready.ReadyClockNum != 0) audio.PlaySound(MusicName::addTime);
  if (ready.ReadyGird8Num != 0) audio.PlaySound(MusicName::addItem);
  if (ready.ReadyLightNum != 0) audio.PlaySound(MusicName::lighting);
  for (int i = 0; i < ready.ReadyClockNum; ++i)
    EventManager<Skill_Model_2>::PostNotification(Skill_Model_2::Skill_Clock_Model_2, this);
  // Past this point there is at least one lightning. Skill_CreateCITIE runs once ahead of them,
  // and the events then carry 0, 3, 6 and so on.
  if (ready.ReadyLightNum <= 0) return;
  if (gm->StoreModel2) gm->StoreModel2->Skill_CreateCITIE();
  // Each lightning counts what it clears (CountCleared).
  for (int i = 0; i < ready.ReadyLightNum; ++i)
    EventManager<Skill_Model_2, int>::PostNotification(Skill_Model_2::Skill_Light_Model_2, this, 3 * i);
}

// The heap mode's pre-level boosters: each clock adds its seconds, each lightning strikes.
void GameSceneUI::StartProSkill_Model1() {
  // The manager is not checked again because StartProSkill has done so before calling this.
  const GameManager* gm = GameManager::Instance();
  const Model_1_ReadyStartProGame ready = gm->model_1_ReadyStartProGame;
  AudioManager& audio = AudioManager::Instance();
  if (ready.ReadyClockNum != 0) audio.PlaySound(MusicName::addTime);
  if (ready.ReadyGird8Num != 0) audio.PlaySound(MusicName::addItem);
  if (ready.ReadyLightNum != 0) audio.PlaySound(MusicName::lighting);
  for (int i = 0; i < ready.ReadyClockNum; ++i) EventManager<Skill>::PostNotification(Skill::Skill_Clock, this);
  for (int i = 0; i < ready.ReadyLightNum; ++i) EventManager<Skill>::PostNotification(Skill::Skill_Light, this);
}

// --- progress ---

std::string GameSceneUI::OrderSprite(int kind) { return fmt::format("order_{}", kind); }

// Packs the orders that still need something into the first slots. Counts of 0, 2 and 5 put the
// second kind in slot 0 and the third in slot 1, and the remaining slots are hidden. Without a
// controller every slot is hidden.
void GameSceneUI::ReshOrderImgs() {
  const GamePlayController* c = GamePlayController::instance.get();
  std::size_t shown = 0;
  if (c) {
    // Stops at the shorter of the two lists, because kind and count are read with the same index.
    for (std::size_t j = 0; j < c->SortidList.size() && j < c->SortCurNum.size() && shown < OrderImgs.size(); ++j) {
      if (c->SortCurNum[j] <= 0) continue;
      engine::GameObject* img = OrderImgs[shown++];
      if (!img) continue;
      img->SetActive(true);
      if (engine::Transform* icon = img->transform().Find("icon"))
        if (auto* image = icon->gameObject().GetComponent<engine::ui::Image>())
          image->SetSprite(OrderSprite(c->SortidList[j]));
      if (engine::Transform* num = img->transform().Find("num"))
        SetText(num->gameObject().GetComponent<engine::ui::Text>(), std::to_string(c->SortCurNum[j]));
    }
  }
  for (std::size_t i = shown; i < OrderImgs.size(); ++i)
    if (OrderImgs[i]) OrderImgs[i]->SetActive(false);
}

void GameSceneUI::PulseCollectCounter() {
  if (!CollectShow) return;
  engine::Transform& t = CollectShow->transform();
  // Ends a pulse still running, so quick pickups do not leave two tweens working on one scale.
  engine::Tweens::Kill(&t);
  engine::Tweens::Scale(t, 2.0f, 0.2f).OnComplete([&t] { engine::Tweens::Scale(t, 1.0f, 0.2f); });
}

void GameSceneUI::ReshLevelCollectUI() {
  const GameManager* gm = GameManager::Instance();
  // At zero nothing is written and the "0" from InitData stays.
  if (!gm || gm->model_1_GameProData.CollectItem <= 0) return;
  if (CollectShow) CollectShow->SetActive(true);
  SetText(CollectShowNum, std::to_string(gm->model_1_GameProData.CollectItem));
}

void GameSceneUI::ReshLevelCollectUI_Model2() {
  const GameManager* gm = GameManager::Instance();
  if (!gm || gm->model_2_GameProData.CollectItem <= 0) return;
  SetText(CollectShowNum, std::to_string(gm->model_2_GameProData.CollectItem));
}

void GameSceneUI::CountCleared(int objects) {
  GameManager* gm = GameManager::Instance();
  if (!gm || objects <= 0) return;
  gm->CurLevelClickedObjNum += objects;
  const int num = Model2Num();
  // The cast avoids integer division, which would give 0 until the level is complete. With 6 of 60
  // cleared the bar stands at 0.1.
  SetFill(Model_2_Pro, num > 0 ? static_cast<float>(gm->CurLevelClickedObjNum) / static_cast<float>(num) : 0.0f);
  SetText(CurLevelClickedObjNum_TXT, fmt::format("{}/{}", gm->CurLevelClickedObjNum, num));
}

void GameSceneUI::Resh_Model2_Pro() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // Each event stands for three objects, and the number it carries is not used. CountCleared is
  // the way to add other amounts.
  gm->CurLevelClickedObjNum += 3;
  SetText(CurLevelClickedObjNum_TXT, fmt::format("{}/{}", gm->CurLevelClickedObjNum, Model2Num()));
}

void GameSceneUI::ChangeCameraNext(const std::string& value) {
  float nearPlane = 0.0f;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), nearPlane);
  // The whole string must be a number: "0.3" passes, while "0,3" stops at the comma and is
  // refused, as is an empty string. Writing the test as not greater than zero also turns away NaN,
  // which from_chars can return.
  if (error != std::errc{} || end != value.data() + value.size() || !(nearPlane > 0.0f)) {
    spdlog::warn("near clip plane \"{}\" is not a positive decimal; ignored", value);
    return;
  }
  if (engine::Camera* cam = engine::Camera::main()) cam->nearClipPlane = nearPlane;
}

// --- frame-rate read-out ---

void GameSceneUI::Update() {
  const float dt = engine::Time::deltaTime();
  // A frame of zero length, as when time is stopped, would divide by zero below.
  if (dt <= 0.0f) return;
  _timeLeft -= dt;
  // Sums the rate of each frame and shows the mean once per interval: 30 frames of 1/60 s at
  // normal speed add up to 1800, which gives 60. The frame count is raised before the division, so
  // it is at least 1.
  _accum += engine::Time::timeScale() / dt;
  ++_frames;
  if (_timeLeft > 0.0f) return;
  SetText(fpstex, fmt::format("{}", _accum / static_cast<float>(_frames)));
  _timeLeft = _updateInterval;
  _accum = 0.0f;
  _frames = 0;
}
