/*
 * Turns a key press into one reward request and reports its outcome as a tip; the callback
 * captures nothing, so it does not depend on this component still existing.
 */
#include "game/ads/RewardTestKey.h"

#include "engine/input/Input.h"
#include "game/ads/AdController.h"
#include "game/core/UIManager.h"
#include "game/data/StoredKeys.h"

void RewardTestKey::Update() {
  if (!engine::Input::GetKeyDown(engine::Input::Key::F7)) return;
  AdController* ads = AdController::Instance();
  if (!ads) return;
  ads->ShowRewardAd(
      [](bool success, AdType type) {
        // Indexed by the numeric value of AdType, so the order here must follow that enum.
        static const char* names[] = {"primary network", "secondary network", "house ad"};
        UIManager::Instance().ShowTip(
            std::string(success ? "Reward from the " : "No reward from the ") + names[static_cast<int>(type)], 1.5f);
      },
      analytics::kTestKey_F7);
}
