#pragma once

namespace engine {
class Window;
}

// The browser test's view of the game, built only into the test page (kelvora_test_state in
// JavaScript). It reads what a player sees and where it is on the page: it never acts.
namespace test_hooks {

void Attach(const engine::Window& window);

}  // namespace test_hooks
