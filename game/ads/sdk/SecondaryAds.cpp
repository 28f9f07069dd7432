/*
 * Simulates an ad network with timers and one process-wide State. Initialize and Load answer
 * through delayed callbacks, while Show opens a NetworkAdView and passes its result on. A
 * placement has to be in the loaded set before Show accepts it, and Load fills that set only once
 * Initialize has succeeded.
 */
#include "game/ads/sdk/SecondaryAds.h"

#include <set>

#include "game/ads/sdk/AdTimers.h"
#include "game/ads/sdk/NetworkAdView.h"
#include "game/net/AppConfig.h"

namespace ads {
namespace {

struct State {
  bool initialized = false;
  std::set<std::string> loaded;
  bool showing = false;
};

State& S() {
  static State s;
  return s;
}

const AdNetworkConfig& Config() { return AppConfig::Get().secondary; }

}  // namespace

void SecondaryAds::Initialize(const std::string& gameId, std::function<void(bool)> done) {
  AdTimers::After(0.2, [ok = !gameId.empty(), done = std::move(done)] {
    S().initialized = ok;
    if (done) done(ok);
  });
}

bool SecondaryAds::IsInitialized() { return S().initialized; }

void SecondaryAds::Load(const std::string& placement, std::function<void(bool)> done) {
  AdTimers::After(Config().loadSeconds, [placement, done = std::move(done)] {
    // Initialization is tested when the delay ends, so a Load issued before Initialize has
    // finished can still fill.
    const bool filled = S().initialized && Config().Fills(placement);
    if (filled) S().loaded.insert(placement);
    if (done) done(filled);
  });
}

void SecondaryAds::Show(const std::string& placement, std::function<void(bool)> done) {
  // The erase comes first in the test, so a loaded placement is spent even when failShow or a
  // running ad then refuses the show.
  if (!S().loaded.erase(placement) || Config().failShow || S().showing) {
    if (done) done(false);
    return;
  }
  const bool rewarded = placement == kRewarded;
  const double seconds = Config().adSeconds;
  S().showing = true;
  // A rewarded video can be closed once the reward is earned.
  NetworkAdView* view = NetworkAdView::Open({"Harbour Run", "Race the tide, collect the shells. Free to play.", "Ad"},
                                            seconds, rewarded ? seconds : 0.0, [done](bool reachedEnd) {
                                              // Cleared before done runs, so that done can start
                                              // the next ad itself.
                                              S().showing = false;
                                              if (done) done(reachedEnd);
                                            });
  if (!view) {
    S().showing = false;
    if (done) done(false);
  }
}

bool SecondaryAds::IsShowing() { return S().showing; }

void SecondaryAds::Reset() { S() = State{}; }

}  // namespace ads
