#pragma once
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

// Process-wide publish/subscribe keyed by an event enumeration. EventManager<E> and
// EventManager<E, Arg> are separate registries: a post reaches only its own registry.
// Owners are held weakly; destroyed owners are skipped by posts and purged at scene unload.
template <class TEvent, class... TArg>
class EventManager {
  static_assert(sizeof...(TArg) <= 1, "at most one extra argument");

 public:
  using Action = std::function<void(engine::Component* sender, TArg... arg)>;

  struct ListenerInfo {
    engine::WeakRef<engine::Component> owner;
    Action action;
  };
  using ListenerMap = std::map<TEvent, std::vector<ListenerInfo>>;

  static void AddListener(TEvent eventName, engine::Component* owner, Action callback) {
    Instance().Touch(eventName);
    Instance().listeners[eventName].push_back({owner, std::move(callback)});
  }

  static void PostNotification(TEvent eventName, engine::Component* sender, TArg... arg) {
    State& s = Instance();
    auto it = s.listeners.find(eventName);
    if (it == s.listeners.end()) return;
    const unsigned version = s.versions[eventName];
    // Index walk: the list may not change while it is posted, and we check that it didn't.
    for (std::size_t i = 0; i < s.listeners[eventName].size(); ++i) {
      ListenerInfo info = s.listeners[eventName][i];
      if (!info.owner) continue;
      info.action(sender, arg...);
      if (s.versions[eventName] != version)
        throw std::logic_error("listeners of event " + std::to_string(static_cast<int>(eventName)) +
                               " changed while it was being posted");
    }
  }

  static void RemoveListener(engine::Component* owner) {
    for (auto& [eventName, list] : Instance().listeners) {
      const auto before = list.size();
      std::erase_if(list, [owner](const ListenerInfo& l) { return l.owner.Is(owner); });
      if (list.size() != before) Instance().Touch(eventName);
    }
  }

  static void RemoveCallback(TEvent eventName, engine::Component* owner) {
    auto it = Instance().listeners.find(eventName);
    if (it == Instance().listeners.end())
      throw std::out_of_range("event " + std::to_string(static_cast<int>(eventName)) + " has no listeners");
    std::erase_if(it->second, [owner](const ListenerInfo& l) { return l.owner.Is(owner); });
    Instance().Touch(eventName);
  }

  // Drops destroyed (or never set) owners; events left without listeners disappear.
  static void RemoveRedundancies() {
    State& s = Instance();
    ListenerMap fresh;
    for (auto& [eventName, list] : s.listeners) {
      std::vector<ListenerInfo> kept;
      for (auto& l : list)
        if (l.owner) kept.push_back(std::move(l));
      if (kept.size() != list.size()) s.Touch(eventName);
      if (!kept.empty()) fresh.emplace(eventName, std::move(kept));
    }
    s.listeners = std::move(fresh);
  }

  static ListenerMap& Listeners() { return Instance().listeners; }
  static void SetListeners(ListenerMap map) {
    for (auto& entry : Instance().listeners) Instance().Touch(entry.first);
    Instance().listeners = std::move(map);
  }

 private:
  struct State {
    ListenerMap listeners;
    std::map<TEvent, unsigned> versions;  // bumped on every change of an event's list
    State() {
      engine::SceneManager::AddUnloadedListener([](const engine::Scene&) { RemoveRedundancies(); });
    }
    void Touch(TEvent e) { ++versions[e]; }
  };
  static State& Instance() {
    static State m_instance;
    return m_instance;
  }
};
