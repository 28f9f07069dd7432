#pragma once
#include <fstream>
#include <sstream>
#include <string>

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

// The text of a file under tests/fixtures ("analysis/levels.json"); a missing one fails the test.
inline std::string FixtureText(const std::string& relative) {
  std::ifstream in(std::string(KELVORA_TEST_FIXTURES) + "/" + relative);
  EXPECT_TRUE(in) << relative;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
