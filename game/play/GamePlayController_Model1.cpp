// Starting a Mode 1 level: the analysis handed to the spawner, the pipes and the drop.
#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/render/Animation.h"
#include "game/core/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/OurGameAnalysis.h"
#include "game/data/JsonList.h"
#include "game/data/SaveData.h"
#include "game/data/StoredKeys.h"
#include "game/play/CreateEmoji_Model_1.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play/LevelHud.h"
#include "game/play/Store.h"

namespace {

// Above this many objects the pipes play their busier clip.
constexpr std::size_t kBusyPipes = 70;
constexpr int kTutorialFreeAtStart = 3;

// Takes objects that could not be made off the counts, so that the level stays winnable.
void TakeOffCounts(GamePlayController& c, std::size_t index, int missing) {
  c.NumList[index] -= missing;
  const std::size_t targets = c.SortidList.size();
  if (index < targets)
    c.SortCurNum[index] -= missing;
  else if (index - targets < c.OtherCurNum.size())
    c.OtherCurNum[index - targets] -= missing;
}

}  // namespace

void GamePlayController::PlayGame() {
  SaveData& save = SaveData::Instance();
  if (save.musicSwitch) {
    AudioManager& audio = AudioManager::Instance();
    audio.StopBGM();
    audio.PlayBGM();
  }
  GameManager* gm = GameManager::Instance();
  CreateEmoji_Model_1* spawner = gm ? gm->createEmoji_Model_1 : nullptr;
  if (!gm || !spawner) {
    spdlog::error("Mode 1 start: the scene has no heap spawner");
    return;
  }
  // Whatever is left of the last level leaves the scene and the physics first.
  spawner->ClearHeap();
  gm->PlayMode = 1;
  gm->model_1_GameProData = Model_1_GameProData{};
  gm->model_1_AfterGameProData = Model_1_AfterGameProData{};
  // The level-end panel keeps its once-per-win stars in the Mode 2 record, whatever the mode.
  gm->model_2_AfterGameProData = Model_2_AfterGameProData{};
  InitDataList();
  if (AnalyseCurLevel()) {
    for (std::size_t i = 0; i < idList.size(); ++i) {
      const int made = spawner->FixCreate(idList[i], NumList[i]);
      if (made < NumList[i]) {
        spdlog::warn("level {}: {} of {} objects of kind {} made; the rest is taken off the counts", save.CurLevelID,
                     made, NumList[i], idList[i]);
        TakeOffCounts(*this, i, NumList[i] - made);
      }
    }
    if (save.CurLevelID == 1) {
      // The tutorial frees three objects at the start and one more with each of the first picks.
      for (int i = 0; i < kTutorialFreeAtStart; ++i) spawner->TurSpecialProcessing(i);
    } else {
      const auto* record = jsonList_->JsongLevelDataDic.Find(JsonList::LevelKey(save.CurLevelID));
      if (record && *record) spawner->FixCreate(save.CurCollectItemId, (*record)->CollectItem);
      GuanDaoCreate();
    }
  }
  if (gm->Store && gm->Store->Gird8unlock)
    gm->Store->Gird8unlock->SetActive(gm->model_1_ReadyStartProGame.ReadyGird8Num != 1);
  EventManager<GameSceneEvent>::PostNotification(GameSceneEvent::StartGame, this);
  if (save.CurLevelID == 1 && gm->gameSceneUI) gm->gameSceneUI->TipFristMaskBtn();
  OurGameAnalysis::Event(analytics::Model1Level(save.CurLevelID), analytics::kPlay);
}

void GamePlayController::GuanDaoCreate() {
  GameManager* gm = GameManager::Instance();
  CreateEmoji_Model_1* spawner = gm ? gm->createEmoji_Model_1 : nullptr;
  if (!spawner) return;
  const char* clip = spawner->ObjCreateIndex.size() <= kBusyPipes ? "idle" : "idle2";
  for (engine::Animation* pipe : {guandaoAnim, guandao2Anim})
    if (pipe && pipe->HasClip(clip)) pipe->Play(clip);
  spawner->GuanDaoCrete();
}
