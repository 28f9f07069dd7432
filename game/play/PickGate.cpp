/*
 * Decides whether a pick may happen now, from the game's own permission flag and the place where
 * the latest press began.
 */
#include "game/play/PickGate.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/play/GameManager.h"

bool PointerMayPick(bool& pressOverUI) {
  // Written only on the frame of a press, so sliding off the interface before letting go does not
  // turn that press into a pick.
  if (engine::Input::GetMouseButtonDown(0))
    pressOverUI = engine::EventSystem::current() ? engine::EventSystem::PressBeganOverUI()
                                                 : engine::EventSystem::IsPointerOverUI();
  const GameManager* gm = GameManager::Instance();
  return gm && gm->CanClickGameEmoji && !pressOverUI;
}
