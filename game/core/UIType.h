#pragma once

// Panel identifiers. Each opened one has a panel name (UIManager::UInames), which is also the
// name of its template.
enum class UIType {
  SETTING,
  MAIN,
  TIP,
  GAMEOVER,
  REVIVE,
  RATE,
  PROTOCOL,
  PAUSE,
  REWARD,
  OFFNET,
  START,
  HEARTSHOP,
  ITEMSHOP,
  STAR,
  LEVELBOX,
  // Declared by the game but never opened.
  GAME,
  LOAD,
  CALIBRATE,
  SKIN,
  MOREGAME,
  SKINBOX,
  SKINDRAW,
  INSTRUCTION,
  SPIN,
  GAMEOVER_2,
  // The art credits and licence (the showcase opens it).
  CREDITS,
};
