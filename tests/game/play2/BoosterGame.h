/*
 * Gives booster tests short helpers over a running level, which must be started before the bar,
 * tray or controller is read. A booster's button is found by its ItemID under the HUD, and its
 * state is read from named child objects. Give and Press take the player's way through stock and
 * button, while Post and PostLight raise the skill event directly and pass both by. The tap
 * helpers bring the tray into a known pattern first.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/TipPanel.h"
#include "game/core/UIManager.h"
#include "game/data/SaveData.h"
#include "game/play2/KuangUnitAtt.h"
#include "game/screens/common/ItemShopPanel.h"
#include "game/screens/level/ItemSkill.h"
#include "game/screens/level/PausePanel.h"
#include "tests/game/play2/Play2Game.h"

// The booster bar and the boosters, driven as the player drives them.
class BoosterGame : public Play2Game {
 protected:
  using Id = ItemID;

  ItemSkill& Skill(Id id) const {
    for (ItemSkill* s : game.Hud().gameObject().GetComponentsInChildren<ItemSkill>(true))
      if (s->itemID == id) return *s;
    // The result is a reference, so a missing button has to end the test by an exception.
    throw std::logic_error("no booster button");
  }
  engine::GameObject& Part(Id id, const char* path) const {
    engine::Transform* t = Skill(id).transform().Find(path);
    if (!t) throw std::logic_error(path);
    return t->gameObject();
  }
  std::string IconOf(Id id) const {
    const engine::ui::Sprite* s = Part(id, "btn/icon").GetComponent<engine::ui::Image>()->sprite();
    return s ? s->name : "";
  }
  std::string BadgeOf(Id id) const { return Part(id, "btn/numicon/txt").GetComponent<engine::ui::Text>()->text; }
  bool ShowsCount(Id id) const { return Part(id, "btn/numicon").activeSelf(); }
  bool ShowsAdd(Id id) const { return Part(id, "btn/add").activeSelf(); }
  bool Enabled(Id id) const { return Part(id, "btn").GetComponent<engine::ui::Button>()->interactable; }

  // A reference into the save data, indexed by the ItemID's value. Writing through it alone does
  // not tell the bar; Give() also posts the refresh.
  static int& Stock(Id id) { return SaveData::Instance().Skill_ID_Num[static_cast<std::size_t>(id)]; }
  // Stock as the shop would give it: stored, the bar refreshed.
  void Give(Id id, int n) {
    Stock(id) = n;
    EventManager<DataEvent>::PostNotification(DataEvent::DataRefresh, nullptr);
  }
  void Press(Id id) {
    game.Press(Part(id, "btn").GetComponent<engine::ui::Button>());
    // One frame runs after the press before the test reads the outcome.
    game.Frame();
  }

  // The toast on screen, or "".
  std::string Tip() const {
    // A panel can exist without being on screen, so its text counts only while the panel is
    // active.
    UIManager& ui = UIManager::Instance();
    auto* tip = ui.GetPanel<TipPanel>(UIType::TIP);
    return tip && ui.IsActive(UIType::TIP) && tip->tipText ? tip->tipText->text : "";
  }
  ItemShopPanel* OpenShop() const {
    UIManager& ui = UIManager::Instance();
    return ui.IsActive(UIType::ITEMSHOP) ? ui.GetPanel<ItemShopPanel>(UIType::ITEMSHOP) : nullptr;
  }

  // SortidList and SortCurNum run in parallel, one entry per kind. A result of -1 means the level
  // does not have the kind, unlike 0, which means none of it is left.
  int RemainingOf(int kind) const {
    const GamePlayController& c = game.Controller();
    for (std::size_t j = 0; j < c.SortidList.size(); ++j)
      if (c.SortidList[j] == kind) return c.SortCurNum[j];
    return -1;
  }
  // Taps `n` objects of kinds not yet in the tray (none merge). False when it cannot.
  bool TapDistinct(int n) {
    for (int i = 0; i < n; ++i) {
      // The tray is read anew on each turn, so the kind just tapped is ruled out for the next one.
      // On false, the earlier taps stay in the tray.
      Emoji_Model_2* o = TappableNotOf(game.TrayKinds());
      if (!o || !game.Tap(o)) return false;
      game.Advance(0.3);
    }
    return true;
  }
  // Taps two objects of one kind the tray does not hold yet; the kind, or 0.
  int TapPair() {
    const std::vector<int> held = game.TrayKinds();
    for (Emoji_Model_2* a : game.Tappable()) {
      if (std::count(held.begin(), held.end(), a->emojiID)) continue;
      Emoji_Model_2* b = TappableOf(a->emojiID, a);
      // A kind with only one tappable object is passed over before anything is tapped.
      if (!b) continue;
      const int kind = a->emojiID;
      // If the second tap is refused, the first object has already been picked, so 0 does not
      // promise an unchanged tray.
      if (!game.Tap(a) || !game.Tap(b)) return 0;
      game.Advance(0.3);
      return kind;
    }
    return 0;
  }
  void Post(Skill_Model_2 e) { EventManager<Skill_Model_2>::PostNotification(e, nullptr); }
  // The lightning carries an int, so it goes through a different EventManager instantiation from
  // the one Post() uses.
  void PostLight(int index) {
    EventManager<Skill_Model_2, int>::PostNotification(Skill_Model_2::Skill_Light_Model_2, nullptr, index);
  }
};
