#pragma once
#include <string>

namespace content {

struct ShowcaseOptions {
  int objectCount = 100;
  bool autoplay = false;    // plays itself (screenshots, unattended runs)
  bool fullCanvas = false;  // a panel over the whole view, for measuring the UI's cost
};

// The showcase scene: tokens drop into a box and settle; the pointer highlights, moves and picks
// them into a tray; a button shows a toast; Escape goes back through the panel stack.
class ShowcaseScene {
 public:
  static constexpr const char* kName = "Showcase";
  // Registers the scene builder under kName with these options.
  static void Register(const ShowcaseOptions& options);
};

}  // namespace content
