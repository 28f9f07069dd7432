// Connecting to the display early borrows the compose-table variable for a moment; whatever the
// player had set (or not) is what programs the game starts inherit afterwards.
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/Window.h"

namespace {

std::optional<std::string> ComposeFile() {
  const char* v = std::getenv("XCOMPOSEFILE");
  return v ? std::optional<std::string>(v) : std::nullopt;
}

TEST(WindowConnect, LeavesTheComposeTableVariableAsThePlayerHadIt) {
  const std::optional<std::string> before = ComposeFile();
  for (const std::optional<std::string>& had : {std::optional<std::string>("/home/p/.XCompose"),
                                                std::optional<std::string>(), std::optional<std::string>("")}) {
    if (had)
      setenv("XCOMPOSEFILE", had->c_str(), 1);
    else
      unsetenv("XCOMPOSEFILE");
    engine::Window::Connect();
    EXPECT_EQ(ComposeFile(), had) << (had ? *had : "unset");
  }
  if (before)
    setenv("XCOMPOSEFILE", before->c_str(), 1);
  else
    unsetenv("XCOMPOSEFILE");
  // The window still opens after an early connection.
  std::string error;
  engine::WindowOptions wo;
  wo.visible = false;
  EXPECT_TRUE(engine::Window::Create(wo, &error)) << error;
}

}  // namespace
