#include "game/play2/KuangClass.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/PoolManager.h"

std::string KuangClass::TemplatePath(int kind) { return fmt::format("Prefabs/Kuang/Kuang_{}", kind); }

void KuangClass::Awake() {
  EventManager<GameSceneEvent>::AddListener(GameSceneEvent::InItKuangClass, this,
                                            [this](engine::Component*) { ClearBoard(); });
}

void KuangClass::ClearBoard() {
  // Emptied frames were hidden; the next build expects every frame shown.
  for (engine::Transform* child : transform().children()) child->gameObject().SetActive(true);
  if (!gameObject().activeSelf()) return;
  PoolManager& pool = PoolManager::Instance();
  if (pool.objectIdDict.contains(gameObject().name())) {
    pool.Release(&gameObject());
  } else {
    gameObject().SetActive(false);  // not from a pool (a test's own instance): just park it
  }
}
