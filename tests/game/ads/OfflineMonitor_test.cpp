/*
 * Runs the connection monitor against a local server that can be stopped, restarted or made to
 * fail, and checks when the offline notice opens and closes. StartWith points the probes at that
 * server and then starts the services; AdvanceWithNet steps time while waiting for each real
 * request. The notice depends on two things together: the run of failed probes and whether an
 * interstitial could still be shown.
 */
#include "game/ads/AdController.h"
#include "game/ads/OurAdsManager.h"
#include "game/ads/ServiceRoot.h"
#include "game/core/SDKManager.h"
#include "game/net/NetworkChecker.h"
#include "game/screens/common/OffNetPanel.h"
#include "tests/engine/net/DevServerProcess.h"
#include "tests/game/ads/ServicesFixture.h"

namespace {

class OfflineMonitorTest : public ServicesTest {
 protected:
  void StartWith(DevServerProcess& server) {
    AppConfig c = AppConfig::Get();
    // All three addresses lead to the same server, so moving on to the next one after a failure
    // cannot find a working network by accident.
    c.probeUrls = {server.Url("/probe"), server.Url("/probe?b"), server.Url("/probe?c")};
    AppConfig::Set(c);
    StartServices();
  }
  // No interstitial can be shown: no network fills and three house interstitials ran today.
  void UseUpHouseInterstitials() {
    engine::Prefs::SetInt(OurAdsManager::kInterCountKey, 3);
    // The stored time carries today's date, so the three above stand as today's.
    engine::Prefs::SetString(OurAdsManager::kInterTimeKey, std::to_string(OurAdsManager::ClockValue(now)));
  }
  bool NoticeShown() { return ui().IsActive(UIType::OFFNET); }
  AdController& monitor() { return *AdController::Instance(); }
};

TEST_F(OfflineMonitorTest, ThreeFailedProbesThenTheNoticeAndTheNextSuccessHidesIt) {
  DevServerProcess server;
  // The probe addresses contain this port, so the server has to come back on the same one to be
  // found again.
  const int port = server.port();
  StartWith(server);
  UseUpHouseInterstitials();

  AdvanceWithNet(10.5);  // the first probe, about 10 s after start
  EXPECT_EQ(monitor().networkFailedTimes, 0);
  EXPECT_FLOAT_EQ(monitor().deltaNetworkCheckTime, AdController::kCheckConnected);

  server.Stop();
  AdvanceWithNet(60.5);  // next probe fails; then every 10 s
  EXPECT_EQ(monitor().networkFailedTimes, 1);
  // Two more probes at ten-second steps bring the count from 1 to 3, which is not yet enough for
  // the notice.
  AdvanceWithNet(20.5);
  EXPECT_EQ(monitor().networkFailedTimes, 3);
  EXPECT_FALSE(NoticeShown());
  AdvanceWithNet(10.5);  // the fourth probe starts: the notice opens
  EXPECT_TRUE(NoticeShown());

  server.Start({}, port);
  AdvanceWithNet(10.5);
  EXPECT_EQ(monitor().networkFailedTimes, 0);
  AdvanceWithNet(0.5);  // the closing animation
  EXPECT_FALSE(NoticeShown());
}

TEST_F(OfflineMonitorTest, AnAvailableInterstitialKeepsTheNoticeAway) {
  DevServerProcess server({"--fault", "refuse"});
  StartWith(server);
  // 52.5 seconds cover the first probe and at least three more, the point at which the notice
  // opened in the test above.
  AdvanceWithNet(10.5 + 4 * 10.5);
  EXPECT_GE(monitor().networkFailedTimes, 4);
  EXPECT_FALSE(NoticeShown());  // the house interstitial can still be shown today
}

TEST_F(OfflineMonitorTest, RetrySpinsForAMomentAndTheProbeMovesOnAfterAFailure) {
  DevServerProcess server({"--fault", "status500"});
  StartWith(server);
  UseUpHouseInterstitials();
  AdvanceWithNet(10.5);
  EXPECT_EQ(NetworkChecker::urlindex, 1);
  auto* panel = dynamic_cast<OffNetPanel*>(ui().ShowPanel(UIType::OFFNET, false));
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->Okbtn->activeSelf());
  EXPECT_FALSE(panel->Icon->activeSelf());
  panel->OKtbn();
  // Plain Advance will do here: the last probe was moments ago and the next is about ten seconds
  // away, so none falls within these 3.1 seconds.
  Advance(1.0);
  EXPECT_FALSE(panel->Okbtn->activeSelf());
  EXPECT_TRUE(panel->Icon->activeSelf());
  EXPECT_NE(panel->Icon->transform().localEulerAngles().z, 0.0f);  // turning
  // 3.1 seconds after the press the button is back and the icon gone, whatever the network did.
  Advance(2.1);
  EXPECT_TRUE(panel->Okbtn->activeSelf());
  EXPECT_FALSE(panel->Icon->activeSelf());
  EXPECT_TRUE(NoticeShown());  // only a good probe takes it down
}

}  // namespace
