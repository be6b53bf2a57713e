/*
 * Dresses the navigation item when the view loads, according to the flag stored at creation, and
 * gives screens a way back and a place to react to rotation. A subclass that wants a title has to
 * set it after this viewDidLoad, which ends by blanking it. Changing the flag after loading leaves
 * the bar as it is.
 */
#include "ui/base/BaseVC.h"

#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/core/Guard.h"
#include "kit/graphics/Color.h"
#include "kit/graphics/Image.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/views/View.h"

namespace {
constexpr double kBackButtonSide = 22;
}  // namespace

void BaseVC::initWithShowBackButton(bool isShowBackButton) {
  // Stored before the initialiser runs, so that an override of initWithNibName can already read
  // it.
  isShowBackButton_ = isShowBackButton;
  initWithNibName("", "");
}

void BaseVC::initWithNibName(const std::string& nibName, const std::string& bundle) {
  kit::ViewController::initWithNibName(nibName, bundle);
}

void BaseVC::viewDidLoad() {
  kit::ViewController::viewDidLoad();
  view()->setBackgroundColor(kit::Color::whiteColor());
  auto item = navigationItem();
  if (isShowBackButton_) {
    auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
    button->setFrame({0, 0, kBackButtonSide, kBackButtonSide});
    button->setImage(kit::Image::imageNamed("3tagBackNromal@2x"), kit::ControlStateNormal);
    button->setImage(kit::Image::imageNamed("3tagBackHit@2x"), kit::ControlStateHighlighted);
    // The action gets a weak reference: the screen owns the button through its navigation item,
    // and a strong one would close an ownership cycle.
    button->addTarget(this, std::function<void()>(kit::guard(weakSelf<BaseVC>(), [this] { goBack(); })),
                      kit::ControlEventTouchUpInside);
    auto barItem = kit::make<kit::BarButtonItem>();
    barItem->initWithCustomView(button);
    item->setLeftBarButtonItem(barItem);
  } else {
    item->setLeftBarButtonItem(nullptr);
    item->setHidesBackButton(true);
  }
  // Set on the shared appearance object, so it reaches beyond this screen's own items.
  kit::BarButtonItem::appearance().backButtonTitlePositionAdjustment = {0, -60};
  item->setTitle("");
}

void BaseVC::viewWillAppear(bool animated) {
  kit::ViewController::viewWillAppear(animated);
}

void BaseVC::viewDidAppear(bool animated) {
  kit::ViewController::viewDidAppear(animated);
}

void BaseVC::viewWillDisappear(bool animated) {
  kit::ViewController::viewWillDisappear(animated);
}

void BaseVC::didReceiveMemoryWarning() {
  kit::ViewController::didReceiveMemoryWarning();
}

void BaseVC::goBack() {
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void BaseVC::rotate(int64_t orientation, bool /*animation*/) {
  // Stored first, so that reAdjustLayout can read the new orientation.
  currrentInterfaceOrientation_ = orientation;
  reAdjustLayout();
}

std::shared_ptr<kit::ImageView> BaseVC::findHairlineImageViewUnder(const std::shared_ptr<kit::View>& view) {
  if (!view) return nullptr;
  // The limit is inclusive and has no lower bound: heights of 0.5 and 1 match, and so does an
  // image view not yet laid out, at 0.
  if (auto imageView = std::dynamic_pointer_cast<kit::ImageView>(view);
      imageView && view->bounds().size.height <= 1.0) {
    return imageView;
  }
  for (const auto& sub : view->subviews()) {
    if (auto found = findHairlineImageViewUnder(sub)) return found;
  }
  return nullptr;
}
