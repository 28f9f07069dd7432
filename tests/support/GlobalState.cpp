/*
 * Overwrites process-wide engine, ad, network and level state with fixed starting values in one
 * straight pass. This state outlives a fixture, so a new static that tests can change needs its
 * own line here, or it leaks into the next test. Google Test announces a test before building its
 * fixture, so what a fixture's constructor sets is kept.
 */
#include "support/GlobalState.h"

#include <cstdint>

#include <spdlog/spdlog.h>

#include "content/Assets.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/TextAsset.h"
#include "engine/host/DataDir.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "game/ads/sdk/NetworkAdView.h"
#include "game/ads/sdk/PrimaryAds.h"
#include "game/ads/sdk/SecondaryAds.h"
#include "game/core/OurGameAnalysis.h"
#include "game/data/SaveData.h"
#include "game/net/AppConfig.h"
#include "game/net/DeviceClock.h"
#include "game/net/NetworkChecker.h"
#include "game/play/GamePlayController.h"
#include "game/screens/home/MainPanel.h"

namespace {

// The seed a test gets when its fixture sets none.
constexpr std::uint64_t kSeed = 1234;

}  // namespace

void ResetGlobalState() {
  // Tests check behaviour, not chatter; warnings and errors still show.
  spdlog::set_level(spdlog::level::warn);
  // EngineTest seeds 1234 again once its engine_ member is built, so draws made while building it
  // don't shift the test's sequence.
  engine::Random::Seed(kSeed);
  engine::SetAssetsDir(content::AssetsDir());
  AppConfig::Reset();

  // Closed before the data directory changes, so the store isn't left open across the switch.
  engine::Prefs::Close();
  engine::DataDir::SetDataDir({});
  SaveData::SetInstance(nullptr);
  engine::Resources::Clear();
  engine::Screen::Reset();
  engine::Input::Reset();
  engine::LightingSettings::Get() = {};
  engine::OutlineSettings::Get() = {};
  // The wait comes before the host settings below are replaced.
  engine::Host::WaitForOpeners();
  engine::Host::SetOpenerProgram("");
  engine::Host::SetStoreBaseUrl("");
  engine::Host::SetInstalledPackages({});

  DeviceClock::Reset();
  OurGameAnalysis::Stop();
  ads::PrimaryAds::Reset();
  ads::NetworkAdView::SetStatus({});
  ads::SecondaryAds::Reset();
  NetworkChecker::urlindex = 0;
  // The day clock and the start dialog's first press live in statics of the level's code.
  GamePlayController::FirstGameNetTime.clear();
  GamePlayController::TimeDis = GamePlayController::TimeSpan{0};
  // Starts true, unlike the two flags below.
  GamePlayController::ContinTime = true;
  GamePlayController::RestInTime = GamePlayController::TimeSpan{0};
  GamePlayController::IsCreareComple = false;
  MainPanel::InGameFirst_Click = false;
}
