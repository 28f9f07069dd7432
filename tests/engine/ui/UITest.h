/*
 * Gives UI tests a 1080 x 1920 screen, clean input and an engine running the input and event
 * systems. Elements are built with MakeCanvas, Node and Box; the pointer helpers set the input
 * state and then run a frame, so its effects can be checked as soon as they return.
 */
#pragma once
#include <string>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

// An engine with input and the UI event system, on a phone-sized screen, with helpers to
// build elements and to press the pointer as a player would.
class UITest : public EngineTest {
 protected:
  UITest() {
    engine::Screen::SetSize(1080, 1920);
    engine::Input::Reset();
    engine_.AddSystem(&input_);
    engine_.AddSystem(&events_);
  }
  // The engine was given pointers to members that are destroyed right after this body, so both
  // systems must be removed here. The resets keep static input and screen state out of the next
  // test.
  ~UITest() override {
    engine_.RemoveSystem(&events_);
    engine_.RemoveSystem(&input_);
    engine::Input::Reset();
    engine::Screen::Reset();
  }

  engine::ui::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->AddComponent<engine::ui::RectTransform>();
    auto* canvas = go->AddComponent<engine::ui::Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
  }
  // A fixed-size element centred at `pos` from its parent's centre.
  static engine::ui::RectTransform* Node(const std::string& name, engine::Component& parent, glm::vec2 pos,
                                         glm::vec2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent.transform());
    auto* rt = go->AddComponent<engine::ui::RectTransform>();
    rt->anchoredPosition = pos;
    // Equals the size only while the anchors coincide; with anchors stretched across a 1080 wide
    // parent, -40 gives a width of 1040.
    rt->sizeDelta = size;
    return rt;
  }
  static engine::ui::Image* Box(const std::string& name, engine::Component& parent, glm::vec2 pos, glm::vec2 size) {
    return Node(name, parent, pos, size)->gameObject().AddComponent<engine::ui::Image>();
  }

  void Press(glm::vec2 at) {
    engine::Input::SetPointer(at, true);
    Frame();
  }
  void Release(glm::vec2 at) {
    engine::Input::SetPointer(at, false);
    Frame();
  }
  void Tap(glm::vec2 at) {
    Press(at);
    Release(at);
  }

  engine::InputSystem input_;
  engine::EventSystem events_;
};
