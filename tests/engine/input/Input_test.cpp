/*
 * Checks how Input turns raw events into per-frame state. Pointer and key events are gathered
 * until NewFrame publishes them, and the down and up answers then hold for that frame alone. Input
 * is static, so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace {

using engine::Input;

class InputTest : public ::testing::Test {
 protected:
  InputTest() { Input::Reset(); }
  ~InputTest() override { Input::Reset(); }
};

TEST_F(InputTest, PointerEdgesLastOneFrame) {
  Input::SetPointer({10, 20}, true);
  Input::NewFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown());
  EXPECT_TRUE(Input::GetMouseButton());
  EXPECT_EQ(Input::mousePosition(), glm::vec2(10, 20));
  Input::SetPointer({30, 40}, true);
  Input::NewFrame();
  // A button that stays down is held but not pressed again.
  EXPECT_FALSE(Input::GetMouseButtonDown());
  EXPECT_TRUE(Input::GetMouseButton());
  Input::SetPointer({30, 40}, false);
  Input::NewFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp());
  EXPECT_FALSE(Input::GetMouseButton());
  Input::NewFrame();
  EXPECT_FALSE(Input::GetMouseButtonUp());
}

TEST_F(InputTest, ATapBetweenTwoFramesIsNotLost) {
  Input::SetPointer({5, 5}, true);
  Input::SetPointer({5, 5}, false);
  Input::NewFrame();
  // Press and release both fall in one frame, so both edges must be reported although the button
  // is already up.
  EXPECT_TRUE(Input::GetMouseButtonDown());
  EXPECT_TRUE(Input::GetMouseButtonUp());
  Input::NewFrame();
  EXPECT_FALSE(Input::GetMouseButtonDown());
  EXPECT_FALSE(Input::GetMouseButton());
}

TEST_F(InputTest, KeysAndBadIndicesAreSafe) {
  Input::PressKey(Input::Key::Escape);
  Input::NewFrame();
  EXPECT_TRUE(Input::GetKeyDown(Input::Key::Escape));
  EXPECT_FALSE(Input::GetKeyDown(Input::Key::Space));
  Input::ReleaseKey(Input::Key::Escape);
  Input::NewFrame();
  EXPECT_TRUE(Input::GetKeyUp(Input::Key::Escape));
  EXPECT_FALSE(Input::GetMouseButton(7));
  // Count is not a real key, and asking for it must give false.
  EXPECT_FALSE(Input::GetKey(Input::Key::Count));
  Input::SetButton(-1, true);  // ignored
}

}  // namespace
