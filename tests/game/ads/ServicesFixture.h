#pragma once
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

#include "engine/host/DataDir.h"
#include "engine/net/WebRequest.h"
#include "engine/prefs/Prefs.h"
#include "game/core/OurGameAnalysis.h"
#include "game/data/SaveData.h"
#include "game/net/AppConfig.h"
#include "game/net/DeviceClock.h"
#include "tests/game/core/PanelFixture.h"

// The game's outward services on a fresh engine: panels and ad templates registered, a scratch
// data folder, stored settings in memory, a fixed device clock, and both stand-in networks at a
// fresh install. The configuration points at nothing until a test says where.
class ServicesTest : public PanelTest {
 protected:
  static inline const DateTime kNoon = DateTime{date::local_days{date::year{2026} / 12 / 18}} + std::chrono::hours(12);

  ServicesTest() {
    dir_ = std::filesystem::temp_directory_path() /
           ("kelvora-services-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(dir_);
    engine::DataDir::SetDataDir(dir_);
    engine::Prefs::OpenInMemory();
    DeviceClock::Set([this] { return now; });
    AppConfig c;
    c.primary = Network(0.0, false);
    c.secondary = Network(0.0, false);
    c.secondary.appId = "test-game";
    AppConfig::Set(c);
  }
  ~ServicesTest() override {
    OurGameAnalysis::Stop();
    DeviceClock::Reset();
    engine::Prefs::Close();
    SaveData::SetInstance(nullptr);
    engine::DataDir::SetDataDir({});
    std::filesystem::remove_all(dir_);
  }

  static AdNetworkConfig Network(double fill, bool consentRequired) {
    AdNetworkConfig n;
    n.appId = "test-app";
    n.interstitialUnit = "inter";
    n.rewardedUnit = "rewarded";
    n.appOpenUnit = "appopen";
    n.bannerUnit = "banner";
    n.fillRate = fill;
    n.consentRequired = consentRequired;
    n.loadSeconds = 0.5;
    n.adSeconds = 6;
    return n;
  }

  // Frames of stepped time; whenever a web request is out, waits (really) for it to come back
  // before the next frame, so the network never races the stepped clock.
  void AdvanceWithNet(double seconds) {
    for (double t = 0; t < seconds; t += kFrame) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(12);
      while (engine::WebRequest::pending() > 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine::WebRequest::DeliverFinished();
      }
      Frame();
    }
  }

  const std::filesystem::path& dataDir() const { return dir_; }
  DateTime now = kNoon;

 private:
  std::filesystem::path dir_;
  static inline int counter_ = 0;
};
