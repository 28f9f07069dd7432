// The showcase in a real window under GL (Xvfb in CI): the frame is drawn, and the highlighted
// token's outline shows where that token is.
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "content/Assets.h"
#include "content/showcase/ShowcasePicker.h"
#include "content/showcase/ShowcaseScene.h"
#include "content/showcase/ShowcaseToken.h"
#include "content/showcase/ShowcaseTray.h"
#include "content/showcase/TokenArt.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TextAsset.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/UIManager.h"

#include "RenderTest.h"

namespace {

using content::ShowcaseToken;

class ShowcaseRender : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetAssetsDir(content::AssetsDir());
    engine::Random::Seed(77);
    engine::Input::Reset();
    engine::Audio::Init(true);
    std::string error;
    window_ = TestWindow(error);
    ASSERT_TRUE(window_) << error;
    engine_ = std::make_unique<engine::Engine>();
    physics_ = std::make_unique<engine::PhysicsWorld>();
    windowSystem_ = std::make_unique<engine::WindowSystem>(*window_);
    events_ = std::make_unique<engine::EventSystem>();
    sceneRenderer_ = std::make_unique<engine::SceneRenderer>();
    canvasRenderer_ = std::make_unique<engine::ui::CanvasRenderer>();
    engine_->AddSystem(physics_.get());
    engine_->AddSystem(windowSystem_.get());
    engine_->AddSystem(events_.get());
    windowSystem_->SetAfterRender([this](const engine::RenderContext& ctx) {
      if (wantCapture_) {
        capture_ = engine::CaptureGameView(ctx);
        wantCapture_ = false;
      }
    });
    content::ShowcaseScene::Register({});
    engine_->scenes().LoadScene(content::ShowcaseScene::kName);
  }

  void TearDown() override {
    if (engine_) {
      engine_->RemoveSystem(events_.get());
      engine_->RemoveSystem(windowSystem_.get());
      engine_->RemoveSystem(physics_.get());
    }
    canvasRenderer_.reset();
    sceneRenderer_.reset();
    events_.reset();
    windowSystem_.reset();
    engine_.reset();
    physics_.reset();
    content::TokenArt::Get().Clear();
    window_.reset();
    engine::Audio::Shutdown();
    engine::Input::Reset();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Tick(1.0f / 60.0f);
  }
  engine::Capture Grab() {
    wantCapture_ = true;
    Frames(1);
    return capture_;
  }

  // Presses and releases the pointer over a UI element found by name.
  void Click(const std::string& name) {
    engine::GameObject* go = engine_->scenes().Find(name);
    ASSERT_NE(go, nullptr) << name;
    const auto* canvas = go->GetComponentInParent<engine::ui::Canvas>();
    const glm::vec2 at = canvas->CanvasToScreen(go->GetComponent<engine::ui::RectTransform>()->worldRect().center());
    engine::Input::SetPointer(at, true);
    Frames(2);
    engine::Input::SetPointer(at, false);
    Frames(2);
  }

  // A heap token the pointer can reach near the middle of the view, and the point that hits it.
  ShowcaseToken* FindTarget(glm::vec2& point) {
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    for (float fy = 0.55f; fy <= 0.7f; fy += 0.03f)
      for (float fx = 0.35f; fx <= 0.65f; fx += 0.05f)
        if (ShowcaseToken* t = content::ShowcasePicker::TokenAt({w * fx, h * fy})) {
          // Its middle, so that the press stays on it while the heap still stirs.
          point = glm::vec2(engine::Camera::main()->WorldToScreenPoint(t->transform().position()));
          if (content::ShowcasePicker::TokenAt(point) == t) return t;
        }
    return nullptr;
  }

  // Screen rectangle (x0, y0 from the top, x1, y1) around a renderer's world box.
  static glm::vec4 ScreenRect(const engine::MeshRenderer& r) {
    const engine::Camera* cam = engine::Camera::main();
    const engine::Bounds b = r.bounds();
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 c = b.center + b.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
      const glm::vec3 s = cam->WorldToScreenPoint(c);
      lo = glm::min(lo, glm::vec2(s));
      hi = glm::max(hi, glm::vec2(s));
    }
    const float H = static_cast<float>(engine::Screen::height());
    return {lo.x, H - hi.y, hi.x, H - lo.y};
  }

  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::PhysicsWorld> physics_;
  std::unique_ptr<engine::WindowSystem> windowSystem_;
  std::unique_ptr<engine::EventSystem> events_;
  std::unique_ptr<engine::SceneRenderer> sceneRenderer_;
  std::unique_ptr<engine::ui::CanvasRenderer> canvasRenderer_;
  bool wantCapture_ = false;
  engine::Capture capture_;
};

bool IsOutline(const std::uint8_t* p) { return p[0] >= 250 && p[1] <= 4 && p[2] >= 250; }

TEST_F(ShowcaseRender, HighlightOutlineRingsThePressedToken) {
  // A colour nothing else in the scene has, so the ring can be told apart from the toys.
  engine::OutlineSettings::Get().color = {1.0f, 0.0f, 1.0f, 1.0f};
  Frames(150);  // the drop settles
  const engine::Capture before = Grab();
  ASSERT_EQ(before.width, engine::Screen::width());
  ASSERT_EQ(before.height, engine::Screen::height());

  // Not blank: many colours, the background among them.
  std::set<std::uint32_t> colours;
  for (int y = 0; y < before.height; y += 7)
    for (int x = 0; x < before.width; x += 7) {
      const std::uint8_t* p = before.At(x, y);
      colours.insert(static_cast<std::uint32_t>(p[0] >> 3) << 10 | static_cast<std::uint32_t>(p[1] >> 3) << 5 |
                     (p[2] >> 3));
    }
  EXPECT_GT(colours.size(), 200u);

  glm::vec2 point;
  ShowcaseToken* target = FindTarget(point);
  ASSERT_NE(target, nullptr) << "no token under the middle of the view";
  engine::Input::SetPointer(point, true);
  Frames(12);
  ASSERT_TRUE(target->highlighted);
  EXPECT_EQ(target->gameObject().layer(), engine::kLayerHighlight);
  const engine::Capture after = Grab();

  const glm::vec4 rect = ScreenRect(*target->gameObject().GetComponent<engine::MeshRenderer>());
  const float pad = 3.0f * static_cast<float>(after.height) / 960.0f + 4.0f;
  int inside = 0, outside = 0, before_count = 0;
  for (int y = 0; y < after.height; ++y)
    for (int x = 0; x < after.width; ++x) {
      if (IsOutline(before.At(x, y))) ++before_count;
      if (!IsOutline(after.At(x, y))) continue;
      const bool in = x >= rect.x - pad && x <= rect.z + pad && y >= rect.y - pad && y <= rect.w + pad;
      (in ? inside : outside)++;
    }
  EXPECT_EQ(before_count, 0) << "no outline before the press";
  // A ring of about 3 pixels around a token at least 40 pixels across.
  EXPECT_GT(inside, 150) << "outline pixels around the token";
  EXPECT_EQ(outside, 0) << "outline pixels away from the token";

  // Releasing over it sends it to the tray.
  engine::Input::SetPointer(point, false);
  Frames(45);
  EXPECT_FALSE(target->inHeap);
  EXPECT_FALSE(target->highlighted);
  engine::OutlineSettings::Get() = {};
}

TEST_F(ShowcaseRender, CreditsPanelShowsTheShippedLicenceAndClosesByButtonOrBackKey) {
  Frames(30);
  UIManager& ui = UIManager::Instance();
  auto inHeap = [this] {
    const auto tokens = engine_->scenes().Find("Heap")->GetComponentsInChildren<ShowcaseToken>();
    return std::count_if(tokens.begin(), tokens.end(), [](const ShowcaseToken* t) { return t->inHeap; });
  };
  const auto heapBefore = inHeap();
  Click("CreditsButton");
  ASSERT_TRUE(ui.IsActive(UIType::CREDITS));
  std::set<std::string> shown;
  for (const auto* text : ui.GetPanel(UIType::CREDITS)->gameObject().GetComponentsInChildren<engine::ui::Text>())
    shown.insert(text->text);
  // The lines of the licence file that ships beside the art.
  for (const char* line : {"MIT License", "Copyright (c) 2023 LobeHub", "Copyright (c) Microsoft Corporation",
                           "@lobehub/fluent-emoji-3d 1.1.0"})
    EXPECT_TRUE(shown.count(line)) << line;

  // A press on the panel reaches neither the tokens nor the buttons behind it.
  Click("artHeading");
  EXPECT_TRUE(ui.IsActive(UIType::CREDITS));
  EXPECT_FALSE(ui.IsActive(UIType::TIP));
  EXPECT_EQ(inHeap(), heapBefore);

  engine::Input::PressKey(engine::Input::Key::Escape);
  Frames(1);
  engine::Input::ReleaseKey(engine::Input::Key::Escape);
  Frames(30);  // the closing animation
  EXPECT_FALSE(ui.IsActive(UIType::CREDITS)) << "the back key closes it";
  EXPECT_TRUE(ui.panelStack.empty());

  Click("CreditsButton");
  ASSERT_TRUE(ui.IsActive(UIType::CREDITS));
  Frames(30);  // the opening animation, so the button sits where it is drawn
  Click("CloseButton");
  Frames(30);
  EXPECT_FALSE(ui.IsActive(UIType::CREDITS)) << "its button closes it";
  EXPECT_TRUE(ui.panelStack.empty());
}

}  // namespace
