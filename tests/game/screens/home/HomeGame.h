#pragma once
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "game/screens/home/MainPanel.h"
#include "game/screens/level/PausePanel.h"
#include "tests/game/screens/level/LevelEndGame.h"

// The game booted headless; the player quits the first level from the pause panel and stands
// on the home screen.
class HomeGame : public LevelEndGame {
 protected:
  // Tenth-second frames: the hearts wait minutes of game time.
  HomeGame() : LevelEndGame(0.1f) {}
  explicit HomeGame(float dt) : LevelEndGame(dt) {}

  void ArriveHome() {
    Boot();
    game.Press(game.Hud().PauseButton);
    game.Press(Ui().GetPanel<PausePanel>(UIType::PAUSE)->QuitButton.get());
    game.Advance(0.5);
    CloseHouseAd();  // the quit's interstitial
    ASSERT_TRUE(Ui().IsActive(UIType::MAIN));
  }

  // The home shown again for `level` (as after a won level).
  void ShowHomeAt(int level) {
    Save().CurLevelID = level;
    Ui().ShowPanel(UIType::MAIN, false);
    game.Frame();
  }

  // Opens the start dialog with the home's play button.
  void OpenDialog() {
    game.Press(Home().LevelButton.get());
    ASSERT_TRUE(Home().StartPanelOpen());
  }

  MainPanel& Home() const {
    MainPanel* home = Ui().GetPanel<MainPanel>(UIType::MAIN);
    if (!home) throw std::logic_error("no home screen");
    return *home;
  }

  // A node below `root` is shown (its own flag: the dialog may be closed).
  static bool Shown(const engine::WeakRef<engine::GameObject>& root, const char* path) {
    const engine::Transform* t = root ? root->transform().Find(path) : nullptr;
    if (!t) throw std::logic_error(std::string("no node ") + path);
    return t->gameObject().activeSelf();
  }
  static std::string TextAt(const engine::WeakRef<engine::GameObject>& root, const char* path) {
    const engine::Transform* t = root ? root->transform().Find(path) : nullptr;
    const auto* text = t ? t->gameObject().GetComponent<engine::ui::Text>() : nullptr;
    if (!text) throw std::logic_error(std::string("no text ") + path);
    return text->text;
  }
  static std::string TextOf(const engine::WeakRef<engine::ui::Text>& text) { return text ? text->text : "<none>"; }

  static int StoredCount(int itemId) {
    return engine::Prefs::GetInt("ReadyProSkillItemId_" + std::to_string(itemId) + "_Num", -1);
  }
};
