/*
 * Shows a help picture made for the exact screen size and reports the gesture that should close
 * it. show() picks the picture from the help type, sizes the view to the screen and hands over to
 * setImage(), which rebuilds the content and its recognizers. A tap or a sideways swipe goes to
 * the delegate with the help type. The view doesn't remove itself, so closing is left to the
 * delegate.
 */
#include "ui/popups/VZHelpView.h"

#include "foundation/images/UIImage+Extend.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/stores/Bundle.h"
#include "kit/system/Device.h"
#include "kit/views/SwipeGestureRecognizer.h"
#include "kit/views/TapGestureRecognizer.h"
#include "service/session/GlobalDataModel.h"

// Both pixel dimensions must match exactly: "scan_help" on a 750 by 1334 screen gives
// "scan_help_6@2x". Another size, or the same one with width and height swapped, gives an empty
// name and so no picture.
std::string VZHelpView::fileNameForName(const std::string& name) {
  const kit::Size px = kit::Screen::main().pixelSize();
  const auto is = [&](double w, double h) { return px.width == w && px.height == h; };
  if (is(640, 960)) return name + "_4@2x";
  if (is(640, 1136)) return name + "_5@2x";
  if (is(750, 1334)) return name + "_6@2x";
  if (is(1242, 2208)) return name + "_6+@3x";
  return {};
}

kit::ImagePtr VZHelpView::getImageWithName(const std::string& name) {
  const std::string file = fileNameForName(name);
  if (file.empty()) return nullptr;
  return resourceImage(file, "png");
}

void VZHelpView::show() {
  // Stays null for another help type or an unlisted screen size. The view is then still set up,
  // clear and full-screen, and its gestures can close it.
  kit::ImagePtr picture;
  if (helptype_ == Balance) picture = getImageWithName("balance_help");
  if (helptype_ == Scan) picture = getImageWithName("scan_help");
  // Must come before setImage(), which sizes the picture from this frame.
  setFrame(kit::Screen::main().bounds());
  setImage(picture);
}

void VZHelpView::setImage(const kit::ImagePtr& image) {
  // Works on a copy of the list, because removing a view changes the view's own list during the
  // loop. Clearing the old content lets setImage() be called again without stacking pictures.
  auto old = subviews();
  for (auto& v : old) v->removeFromSuperview();
  auto picture = vzview::picture(frame(), image);
  picture->setBackgroundColor(kit::Color::clearColor());
  // Without this the picture would not receive the touches that its recognizers wait for.
  picture->setUserInteractionEnabled(true);

  auto weak = weakSelf<VZHelpView>();
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, [weak](kit::GestureRecognizer& g) {
    if (auto self = weak.lock()) self->oneFingerTaps(g);
  });
  tap->setNumberOfTapsRequired(1);
  tap->setNumberOfTouchesRequired(1);
  picture->addGestureRecognizer(tap);
  // Each direction gets its own recognizer, and both lead to the same handler.
  for (unsigned direction : {kit::SwipeDirectionRight, kit::SwipeDirectionLeft}) {
    auto swipe = kit::make<kit::SwipeGestureRecognizer>();
    swipe->initWithTarget(this, [weak](kit::GestureRecognizer&) {
      if (auto self = weak.lock()) self->swipeGesture();
    });
    swipe->setDirection(direction);
    picture->addGestureRecognizer(swipe);
  }
  addSubview(picture);
  setBackgroundColor(kit::Color::clearColor());
}

void VZHelpView::oneFingerTaps(kit::GestureRecognizer& tap) {
  // The model is archived before the delegate hears of the tap. A swipe skips this step and
  // reports no position.
  GlobalDataModel::sharedInstance()->archive();
  const kit::Point at = tap.locationInView(this);
  if (auto d = delegate()) d->closeHelpView(at, helptype_);
}

void VZHelpView::swipeGesture() {
  if (auto d = delegate()) d->closeHelpView(helptype_);
}
