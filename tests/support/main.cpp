#include <gtest/gtest.h>

#include "support/GlobalState.h"

namespace {

// Every test starts from the same process-wide state and leaves none behind.
class FreshGlobalState : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { ResetGlobalState(); }
  void OnTestEnd(const ::testing::TestInfo&) override { ResetGlobalState(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshGlobalState);
  return RUN_ALL_TESTS();
}
