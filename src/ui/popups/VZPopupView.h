#pragma once

#include <functional>
#include <memory>

#include "kit/controls/ImageView.h"
#include "kit/graphics/Image.h"
#include "kit/views/View.h"

// A modal popup over the whole screen: a dimmed, blurred picture of the screen sinks back into a
// card while the caller's content slides up into the middle. It has no close control of its own;
// the caller keeps it and calls show and hide (it can be shown again).
class VZPopupView : public kit::View {
 public:
  static constexpr double kPerspective = -0.0007;

  // A new popup, not on screen yet; clears the key window's background colour. A YES flag makes
  // the content holder 200 points shorter than the screen, NO 160.
  static std::shared_ptr<VZPopupView> popupWithView(const std::shared_ptr<kit::View>& view, bool isChangeHeight);

  void show();
  void hide();
  // A picture of the view at the size of the picture view, at the screen's scale.
  kit::ImagePtr imageWithView(kit::View& view);

  const std::shared_ptr<kit::View>& blackView() const { return blackView_; }
  const std::shared_ptr<kit::ImageView>& renderImage() const { return renderImage_; }
  const std::shared_ptr<kit::View>& backgroundShadowView() const { return backgroundShadowView_; }
  const std::shared_ptr<kit::View>& modalView() const { return modalView_; }

 private:
  // The content card glides to that vertical centre.
  void slideContentTo(double centreY);
  // The screen picture tips back while the shade goes to `shade`, then lies flat again while
  // `settle` places it; `done` runs once that has ended.
  void tiltAndSettle(double shade, std::function<void(VZPopupView&)> settle, std::function<void(VZPopupView&)> done);

  static std::shared_ptr<kit::View> rootView();
  static kit::Rect screenRect(const std::shared_ptr<kit::View>& root);

  std::shared_ptr<kit::View> blackView_;
  std::shared_ptr<kit::ImageView> renderImage_;
  std::shared_ptr<kit::View> backgroundShadowView_;
  std::shared_ptr<kit::View> modalView_;
};
