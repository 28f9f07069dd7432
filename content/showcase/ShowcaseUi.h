#pragma once

namespace content {

struct ShowcaseOptions;

// The showcase's canvas: a title, a toast button, and (for measuring) a full-view panel.
class ShowcaseUi {
 public:
  static void Build(const ShowcaseOptions& options);
};

}  // namespace content
