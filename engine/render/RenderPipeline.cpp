#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

struct Entry {
  int order;
  std::string name;
  RenderPipeline::Pass pass;
};

bool sceneHidden = false;
bool bareDraw = false;

std::vector<Entry>& Passes() {
  static std::vector<Entry> passes;  // the frame's pass list, shared by the renderer and the UI
  return passes;
}

}  // namespace

void RenderPipeline::AddPass(int order, std::string name, Pass pass) {
  RemovePass(name);
  auto& passes = Passes();
  auto at = std::upper_bound(passes.begin(), passes.end(), order, [](int o, const Entry& e) { return o < e.order; });
  passes.insert(at, Entry{order, std::move(name), std::move(pass)});
}

void RenderPipeline::RemovePass(const std::string& name) {
  std::erase_if(Passes(), [&](const Entry& e) { return e.name == name; });
}

bool RenderPipeline::HasPass(const std::string& name) {
  return std::any_of(Passes().begin(), Passes().end(), [&](const Entry& e) { return e.name == name; });
}

void RenderPipeline::Render(const RenderContext& context) {
  // A pass may add or remove passes; run over a copy of this frame's list.
  const std::vector<Entry> passes = Passes();
  sceneHidden = false;
  for (const Entry& e : passes)
    if (e.pass) e.pass(context);
}

void RenderPipeline::Clear() { Passes().clear(); }

void RenderPipeline::HideScene() { sceneHidden = true; }
bool RenderPipeline::SceneHidden() { return sceneHidden; }

void RenderPipeline::SetBareDraw(bool bare) { bareDraw = bare; }
bool RenderPipeline::BareDraw() { return bareDraw; }

}  // namespace engine
