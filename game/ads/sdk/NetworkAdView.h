#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace ads {

// What a stand-in network shows full screen: its ad card, a countdown and a close button that
// appears once the ad may be closed. Built from the template at kTemplate.
class NetworkAdView final : public engine::Component {
 public:
  static constexpr const char* kTemplate = "AdNetwork/FullScreenAd";
  static constexpr const char* kBannerTemplate = "AdNetwork/Banner";
  static constexpr const char* kAgreeSprite = "button_green";  // a form's agree answer

  engine::WeakRef<engine::ui::Text> title, subtitle, mark;
  engine::WeakRef<engine::ui::Text> countdown;
  engine::WeakRef<engine::GameObject> closeButton;
  engine::WeakRef<engine::ui::Text> closeLabel;
  engine::WeakRef<engine::GameObject> declineButton;  // the form's second answer
  engine::WeakRef<engine::ui::Text> status;           // under a form's card: see SetStatus

  struct Content {
    std::string title, subtitle;
    std::string mark = "Ad";
    std::string closeLabel = "X";
    std::string declineLabel;  // a form with two answers: the close reports false for this one
  };
  // A new view over everything; nullptr when the template is missing (logged).
  static NetworkAdView* Open(const Content& content, double seconds, double closableAfter,
                             std::function<void(bool reachedEnd)> onClosed);

  // What the game is doing behind a form (the launch's loading), shown under the form's card,
  // over the form's dim where the player can read it; empty shows nothing. Kept for forms
  // opened later.
  static void SetStatus(std::string line);

  void Close();  // the close button
  void Decline();
  // The ad behind the view is gone: closing tells nobody.
  void Detach() { onClosed_ = nullptr; }
  bool closable() const { return elapsed_ >= closableAfter_; }

 protected:
  void Update() override;

 private:
  void DressAsForm(const std::string& declineLabel);
  void Refresh();
  double seconds_ = 0, closableAfter_ = 0, elapsed_ = 0;
  void Finish(bool reachedEnd);
  bool closed_ = false;
  bool form_ = false;
  std::function<void(bool)> onClosed_;
  static inline std::string status_;
};

}  // namespace ads
