/*
 * Runs delayed calls from one component, which is created on first use and again if it has gone.
 * Update moves the due entries out before running them, so a call may use After without disturbing
 * the loop.
 */
#include "game/ads/sdk/AdTimers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace ads {
namespace {
engine::WeakRef<AdTimers> g_timers;
}

void AdTimers::After(double seconds, std::function<void()> call) {
  if (!g_timers) {
    engine::GameObject* go = engine::GameObject::Create("AdNetworks");
    engine::DontDestroyOnLoad(go);
    g_timers = go->AddComponent<AdTimers>();
  }
  // Stored as an absolute time: 0.3 s asked for at 10.0 runs in the first frame at or past 10.3.
  g_timers->entries_.push_back({engine::Time::unscaledTime() + seconds, std::move(call)});
}

void AdTimers::Update() {
  const double now = engine::Time::unscaledTime();
  // Calls may add calls; those wait for a later frame.
  std::vector<Entry> due;
  std::erase_if(entries_, [&](Entry& e) {
    if (e.at > now) return false;
    due.push_back(std::move(e));
    return true;
  });
  for (Entry& e : due) e.call();
}

}  // namespace ads
