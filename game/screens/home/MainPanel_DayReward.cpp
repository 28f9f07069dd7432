// The home's daily chest: offered once per calendar day, claimed with its button, opened in the
// chest panel; the button counts down to midnight.
#include <chrono>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "game/core/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/MusicName.h"
#include "game/core/UIManager.h"
#include "game/data/DataManager.h"
#include "game/data/JsonList.h"
#include "game/data/SaveData.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/screens/home/MainPanel.h"
#include "game/screens/home/RewardPanel.h"

namespace {

constexpr int kDaysPerCycle = 7;

void Show(const engine::WeakRef<engine::GameObject>& node, bool shown) {
  if (engine::GameObject* go = node.get()) go->SetActive(shown);
}

}  // namespace

void MainPanel::DayRewadUI() {
  const bool offered = !SaveData::Instance().Is_Accept_DayReward && GamePlayController::ContinTime;
  Show(DayReward_Claim, offered);
  Show(DayReward_Guangxiao, offered);
  RefreshMainUI();
}

void MainPanel::RefreshDayCountdown() {
  if (!GamePlayController::ContinTime) return;  // frozen while the network time is on its way
  const auto left = std::chrono::duration_cast<std::chrono::minutes>(GamePlayController::RestInTime);
  if (engine::ui::Text* text = DayTimetext.get())
    text->SetText(fmt::format("{:02}:{:02}", left.count() / 60, left.count() % 60));
}

void MainPanel::DayRewardBtn() {
  SaveData& save = SaveData::Instance();
  if (save.Is_Accept_DayReward) return;
  GameManager* gm = GameManager::Instance();
  GamePlayController* controller = GamePlayController::instance.get();
  if (!gm || !gm->jsonList || !controller) return;
  // The next day of the cycle; a stored day outside the week wraps into it first.
  const int day = (save.DayRewardDay % kDaysPerCycle + kDaysPerCycle) % kDaysPerCycle + 1;
  const DailyRewardData* record = gm->jsonList->JsonDailyRewardDataDic.Find(day);
  if (!record) {
    spdlog::error("no daily reward for day {}; nothing claimed", day);
    return;
  }
  Show(DayReward_Claim, false);
  Show(DayReward_Guangxiao, false);
  // Claimed and stored before anything is paid: a chest panel that never shows cannot pay twice.
  save.DayRewardDay = day;
  save.Is_Accept_DayReward = true;
  DataManager::SaveGameDataToJson();
  controller->SaveRewardData(record->reward, record->rewardNum);
  save.coin += record->coin;
  EventManager<DataEvent>::PostNotification(DataEvent::DataRefresh, this);
  const DailyRewardData r = *record;
  UIManager::Instance().ShowPanel<RewardPanel>(UIType::REWARD, false, [r](RewardPanel* panel) {
    AudioManager::Instance().PlaySound(MusicName::openBox);
    panel->ShowChangeBoxAnimUI(r.reward, r.coin > 0 ? r.coin : -1, r.rewardNum, r.coin);
  });
  DataManager::SaveGameDataToJson();
}
