#pragma once
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

// A fresh engine per test, stepped by hand at 60 frames a second.
class EngineTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  EngineTest() { engine::Random::Seed(1234); }
  void Frame(float dt = kFrame) { engine_.Tick(dt); }
  void Advance(double seconds) { engine_.Advance(seconds, kFrame); }
  engine::Engine engine_;
};
