#include <fstream>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "content/panels/PanelKit.h"
#include "content/panels/Panels.h"
#include "engine/core/TextAsset.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ShapePainter.h"
#include "game/core/UIBase.h"
#include "game/core/UIManager.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

namespace content {
namespace {

const char* const kArtLicenceFile = "licenses/fluent-emoji-3d.txt";

// The licence name and copyright lines of the shipped licence file, so the panel always shows
// what ships. A missing file says so instead.
std::vector<std::string> ArtLicenceLines() {
  std::ifstream in(engine::AssetsDir() / kArtLicenceFile);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (line == "MIT License" || line.rfind("Copyright", 0) == 0) lines.push_back(line);
  if (lines.empty()) {
    spdlog::error("credits: no licence lines in {}", (engine::AssetsDir() / kArtLicenceFile).string());
    lines.push_back("Licence file missing: " + std::string(kArtLicenceFile));
  }
  return lines;
}

// Lays labels top-down inside the box, one row per line.
struct Column {
  Transform* box;
  float y;
  void Line(const std::string& name, const std::string& text, float size, glm::vec4 color, float gapAfter) {
    ui::Text* label = panels::MakeLabel(name, box, text, size, color, {820, size * 1.35f});
    panels::RectOf(&label->gameObject()).anchoredPosition = {0, y - size * 0.675f};
    y -= size * 1.35f + gapAfter;
  }
};

// A dimmed screen with a box: who made the art, under which licence, where the full text is,
// and a close button. The back key closes it too.
GameObject* BuildCreditsPanel(Transform* parent) {
  GameObject* root = panels::DimmedRoot("CreditsPanel", parent);
  auto* group = root->GetComponent<ui::CanvasGroup>();
  auto* panel = root->AddComponent<UIBase>();

  ui::Image* box = panels::MakeImage("bg", &root->transform(), "panel", {920, 1140});
  Transform* b = &box->transform();
  Column col{b, 520};
  col.Line("title", "Credits", 80, panels::kHeadingColor, 36);
  col.Line("artHeading", "Emoji art", 52, panels::kHeadingColor, 12);
  col.Line("art", "Fluent Emoji (3D style) by Microsoft,", 40, panels::kBodyColor, 4);
  col.Line("package", "from the npm package", 40, panels::kBodyColor, 4);
  col.Line("packageName", "@lobehub/fluent-emoji-3d 1.1.0", 40, panels::kBodyColor, 4);
  col.Line("packager", "by LobeHub", 40, panels::kBodyColor, 36);
  col.Line("licenceHeading", "Licence", 52, panels::kHeadingColor, 12);
  int i = 0;
  for (const std::string& line : ArtLicenceLines())
    col.Line("licence" + std::to_string(i++), line, 40, panels::kBodyColor, 4);
  col.Line("fullText", "Full text: assets/" + std::string(kArtLicenceFile), 32, panels::kBodyColor, 0);

  ui::Button* close = panels::MakeButton("CloseButton", b, "Close", {420, 150}, "button_green");
  panels::RectOf(&close->gameObject()).anchoredPosition = {0, -440};
  close->onClick.AddListener([] { UIManager::Instance().HidePanel(UIType::CREDITS); });

  panel->bgform = b;
  panel->canvasGroup = group;
  panel->canBackKey = true;
  return root;
}

}  // namespace

void RegisterCreditsPanel() { UIManager::RegisterPanel(UIType::CREDITS, BuildCreditsPanel); }

}  // namespace content
