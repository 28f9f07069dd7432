/*
 * Exercises the panel manager through the probe panels of the fixture: loading on first show, the
 * stack that the back key works on, and the pop animations. Showing a panel that closes with the
 * back key pushes an entry, and hiding it removes one only when it is on top, so entries can
 * outlive the visible panel. The back key has to pass over such leftovers, close the top live
 * panel and give input back to the one below. Animated hides finish later, so tests advance time
 * before checking that a panel is inactive.
 */
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "tests/game/core/PanelFixture.h"

using engine::GameObject;

using UIManagerStack = PanelTest;

TEST_F(UIManagerStack, ShowingTwiceAndHidingOnceLeavesOneEntry) {
  UIBase* first = ui().ShowPanel(UIType::SETTING);
  UIBase* again = ui().ShowPanel(UIType::SETTING);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, again);  // loaded once, then reused
  EXPECT_EQ(Entries(UIType::SETTING), 2);
  // Two shows pushed two entries but there is one panel object, so a single hide deactivates it
  // and takes away just one entry.
  ui().HidePanel(UIType::SETTING);
  Advance(0.5);
  EXPECT_EQ(Entries(UIType::SETTING), 1);
  EXPECT_FALSE(ui().IsActive(UIType::SETTING));
}

TEST_F(UIManagerStack, HidingAPanelBelowTheTopLeavesTheStackAlone) {
  ui().ShowPanel(UIType::SETTING);
  ui().ShowPanel(UIType::PAUSE);
  ui().HidePanel(UIType::SETTING);
  Advance(0.5);
  EXPECT_FALSE(ui().IsActive(UIType::SETTING));
  ASSERT_EQ(ui().panelStack.size(), 2u);
  EXPECT_TRUE(ui().panelStack.back().Is(Probe(UIType::PAUSE)));
  // The top panel never lost its place, so nothing may tell it to resume.
  EXPECT_EQ(Probe(UIType::PAUSE)->resumes, 0);
  ui().HidePanel(UIType::MAIN);  // never loaded: nothing happens
  EXPECT_EQ(ui().panelStack.size(), 2u);
}

TEST_F(UIManagerStack, TheBackKeyClosesTheTopAndTheLowerOneRegainsInput) {
  ProbePanel* lower = static_cast<ProbePanel*>(ui().ShowPanel(UIType::SETTING));
  // This takes input away from the lower panel, which is what makes the later checks on
  // blocksRaycasts and interactable meaningful: only the resume after the back key turns them on
  // again.
  lower->OnPause();  // what a panel opening over it does
  ui().ShowPanel(UIType::PAUSE);
  BackKey();
  EXPECT_EQ(Probe(UIType::PAUSE)->keyBacks, 1);
  EXPECT_EQ(lower->keyBacks, 0);
  EXPECT_EQ(lower->resumes, 1);
  EXPECT_TRUE(lower->canvasGroup->blocksRaycasts);
  EXPECT_TRUE(lower->canvasGroup->interactable);
  Advance(0.5);
  EXPECT_FALSE(ui().IsActive(UIType::PAUSE));
  EXPECT_TRUE(ui().IsActive(UIType::SETTING));
  BackKey();
  Advance(0.5);
  EXPECT_FALSE(ui().IsActive(UIType::SETTING));
  EXPECT_TRUE(ui().panelStack.empty());
}

TEST_F(UIManagerStack, TheBackKeyOnAnEmptyStackOffersToLeave) {
  BackKey();
  auto* rate = Probe<ProbeRatePanel>(UIType::RATE);
  ASSERT_NE(rate, nullptr);
  EXPECT_TRUE(ui().IsActive(UIType::RATE));
  EXPECT_TRUE(rate->isExit);
  // The prompt is registered as a back-key panel, so showing it put it on the stack and a second
  // press finds it there.
  BackKey();  // the rating panel itself closes with the key
  Advance(0.5);
  EXPECT_FALSE(ui().IsActive(UIType::RATE));

  // In Mode 2 play the pause panel opens instead.
  int pauses = 0;
  rate->isExit = false;
  // The hook returns true from its first call on, which tells the manager that the key has been
  // dealt with, so the leave prompt stays closed.
  ui().backKeyInPlay = [&] { return ++pauses > 0; };
  BackKey();
  EXPECT_EQ(pauses, 1);
  EXPECT_FALSE(ui().IsActive(UIType::RATE));
}

TEST_F(UIManagerStack, TheBackKeyLeavesABusyPanelAlone) {
  UIBase* panel = ui().ShowPanel(UIType::SETTING);
  // While busy, the panel neither closes nor gets AndroidKeyBack, and the key press is not saved
  // up: it takes a new one after the flag is cleared.
  panel->isBusy = true;
  BackKey();
  Advance(0.5);
  EXPECT_TRUE(ui().IsActive(UIType::SETTING));
  EXPECT_EQ(Probe(UIType::SETTING)->keyBacks, 0);
  panel->isBusy = false;
  BackKey();
  Advance(0.5);
  EXPECT_FALSE(ui().IsActive(UIType::SETTING));
}

TEST_F(UIManagerStack, StaleEntriesNeverDeadenTheBackKey) {
  // A panel hidden below the top leaves its entry behind; once it surfaces the key skips it.
  ui().ShowPanel(UIType::SETTING);
  ui().ShowPanel(UIType::PAUSE);
  // SETTING lies under PAUSE here, so its entry stays. Hiding PAUSE then removes the top one,
  // which leaves a single entry for a panel that is no longer shown.
  ui().HidePanel(UIType::SETTING);
  ui().HidePanel(UIType::PAUSE);
  Advance(0.5);
  ASSERT_EQ(ui().panelStack.size(), 1u);
  BackKey();
  EXPECT_TRUE(ui().IsActive(UIType::RATE));  // nothing left to close: the leave prompt
  EXPECT_EQ(Entries(UIType::SETTING), 0);

  // A repeated show leaves a stale entry on top of a live panel; the key reaches the live one.
  ui().HidePanel(UIType::RATE, false);
  ui().ShowPanel(UIType::SETTING);
  ui().ShowPanel(UIType::PAUSE);
  ui().ShowPanel(UIType::PAUSE);
  // The stack was SETTING, PAUSE, PAUSE and loses one entry, so a dead PAUSE now covers the
  // visible SETTING. One key press must drop the first and close the second.
  ui().HidePanel(UIType::PAUSE);
  Advance(0.5);
  BackKey();
  EXPECT_EQ(Probe(UIType::SETTING)->keyBacks, 1);
  Advance(0.5);
  EXPECT_FALSE(ui().IsActive(UIType::SETTING));
  EXPECT_TRUE(ui().panelStack.empty());
}

TEST_F(UIManagerStack, PanelsAreLoadedOnceAndDestroyedOnRequest) {
  engine::Resources::Clear();  // every named panel has its template: keep only the probe's
  RegisterProbe<ProbePanel>(UIType::PAUSE, true);
  EXPECT_EQ(ui().ShowPanel(UIType::STAR), nullptr);  // no template
  EXPECT_EQ(ui().ShowPanel(UIType::SPIN), nullptr);  // no panel name at all
  EXPECT_FALSE(ui().IsActive(UIType::STAR));
  // Destroying a panel that was never loaded has to be harmless.
  ui().DestroyPanel(UIType::STAR);

  // The callback must run after the panel has been activated, so that it may work on a visible
  // panel.
  bool shownWhenCalled = false;
  UIBase* panel =
      ui().ShowPanel(UIType::PAUSE, true, [&](UIBase* p) { shownWhenCalled = p->gameObject().activeSelf(); });
  EXPECT_TRUE(shownWhenCalled);
  EXPECT_EQ(panel->PanelType, UIType::PAUSE);
  EXPECT_EQ(panel->gameObject().name(), "PausePanel");
  EXPECT_EQ(&panel->transform().parent()->gameObject(), &ui().gameObject());
  // The id is kept because the pointer may not be used once the object is destroyed, and a new
  // panel could even get the same address.
  const engine::ObjectId first = panel->id();
  ui().DestroyPanel(UIType::PAUSE);
  EXPECT_FALSE(ui().IsActive(UIType::PAUSE));
  EXPECT_TRUE(ui().panelStack.empty());
  // The manager forgets the panel at once, as the checks above show, but the object itself is only
  // gone after a frame.
  Frame();
  EXPECT_FALSE(engine::Object::IsAlive(first));
  UIBase* fresh = ui().ShowPanel(UIType::PAUSE);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh->id(), first);
}

TEST_F(UIManagerStack, TheManagerLivesOnThePersistentCanvas) {
  UIManager& m = ui();
  EXPECT_EQ(m.gameObject().name(), UIManager::kCanvasName);
  EXPECT_EQ(m.gameObject().scene(), &engine_.scenes().persistent());
  ASSERT_TRUE(m.uiCanvas);
  EXPECT_EQ(UIManager::TemplatePath(UIType::TIP), "UIPanel/TipPanel/Prefabs/TipPanel");
  // A second manager removes itself; the first stays the one.
  GameObject* other = GameObject::Create("Other");
  // Only the surplus component goes; its game object stays, which is why it can still be queried
  // below.
  other->AddComponent<UIManager>();
  Frame();
  EXPECT_EQ(other->GetComponent<UIManager>(), nullptr);
  EXPECT_EQ(&UIManager::Instance(), &m);
  engine::SceneManager::RegisterBuilder("Next", [](engine::Scene&) {});
  engine_.scenes().LoadScene("Next");
  EXPECT_EQ(&UIManager::Instance(), &m);
}

using PanelLooks = PanelTest;

TEST_F(PanelLooks, PanelsPopInAndOut) {
  UIBase* panel = ui().ShowPanel(UIType::SETTING);
  EXPECT_EQ(Probe(UIType::SETTING)->refreshes, 1);
  // Before any time passes the panel is in its starting pose, transparent and at half size; 0.4 s
  // is enough to reach full alpha and scale.
  EXPECT_FLOAT_EQ(panel->canvasGroup->alpha, 0.0f);
  EXPECT_FLOAT_EQ(panel->bgform->localScale().x, 0.5f);
  Advance(0.4);
  EXPECT_FLOAT_EQ(panel->canvasGroup->alpha, 1.0f);
  EXPECT_NEAR(panel->bgform->localScale().x, 1.0f, 1e-4f);

  ui().ShowPanel(UIType::PAUSE);
  // Later siblings are drawn over earlier ones, so of the two panels index 1 is the front. Hiding
  // sends the panel back to index 0.
  EXPECT_EQ(ui().PanelDict().at(UIType::PAUSE)->transform().GetSiblingIndex(), 1);  // in front
  ui().HidePanel(UIType::PAUSE);
  Advance(0.2);
  EXPECT_TRUE(ui().IsActive(UIType::PAUSE));  // still shrinking
  EXPECT_LT(ui().GetPanel(UIType::PAUSE)->canvasGroup->alpha, 1.0f);
  Advance(0.2);
  EXPECT_FALSE(ui().IsActive(UIType::PAUSE));
  EXPECT_EQ(ui().GetPanel(UIType::PAUSE)->transform().GetSiblingIndex(), 0);  // behind the rest
}

TEST_F(PanelLooks, AShowDuringAHideWins) {
  ui().ShowPanel(UIType::SETTING);
  Advance(0.4);
  ui().HidePanel(UIType::SETTING);
  Advance(0.1);
  ui().ShowPanel(UIType::SETTING);
  // Waits well beyond the moment when the interrupted hide would have ended, so a leftover
  // deactivation from it would show up here.
  Advance(0.6);
  EXPECT_TRUE(ui().IsActive(UIType::SETTING));
  EXPECT_FLOAT_EQ(ui().GetPanel(UIType::SETTING)->canvasGroup->alpha, 1.0f);
}

TEST_F(PanelLooks, WithoutAnimationPanelsSwitchAtOnce) {
  // No time is advanced in this test: with animation off, the final alpha, scale and active state
  // must be there when the call returns.
  UIBase* panel = ui().ShowPanel(UIType::MAIN, false);
  EXPECT_FLOAT_EQ(panel->canvasGroup->alpha, 1.0f);
  EXPECT_FLOAT_EQ(panel->bgform->localScale().x, 1.0f);
  EXPECT_TRUE(ui().panelStack.empty());  // not a back-key panel
  ui().HidePanel(UIType::MAIN, false);
  EXPECT_FALSE(ui().IsActive(UIType::MAIN));
}
