/*
 * Places a search bar on the navigation bar when the view loads, then shows and hides it as the
 * screen comes and goes. The navigation bar is shared with the other screens of the stack, so the
 * hiding in viewWillDisappear is what keeps the search bar off them. Editing brings up the cancel
 * button first and styles it once editing has begun.
 */
#include "ui/base/VZBaseSearchCtl.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/graphics/Image.h"
#include "kit/system/Device.h"
#include "kit/text/Font.h"
#include "ui/VZRoutes.h"

void VZBaseSearchCtl::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  // Where the bar's container starts on the navigation bar, and how much narrower the bar is.
  const bool eightOrLater = kit::Device::current().systemVersionNumber() >= 8;
  const double kTopViewLeft = eightOrLater ? 45 : 35;
  const double kBarWidthReduction = eightOrLater ? 8 : 3;
  auto nav = navigationController();
  // Without a navigation controller the view's width stands in, and the container is not put on a
  // bar. With a 320-point bar on system 8 the container is 275 wide, the search bar 267 and the
  // field 220.
  double barWidth = nav ? nav->navigationBar()->bounds().width() : view()->bounds().width();
  topView_ = vzview::filled({kTopViewLeft, 0, barWidth - kTopViewLeft, 44}, kit::Color::clearColor());
  if (nav) nav->navigationBar()->addSubview(topView_);
  // A bar assigned by a subclass skips this block, so its delegate and colours remain the
  // subclass's business.
  if (!searchBar_) {
    searchBar_ = kit::make<kit::SearchBar>();
    searchBar_->initWithFrame({0, 0, topView_->bounds().width() - kBarWidthReduction, 44});
    searchBar_->setDelegate(weakSelf<VZBaseSearchCtl>());
    searchBar_->setBarStyle(kit::BarStyle::Default);
    searchBar_->setBarTintColor(kit::Color::clearColor());
    searchBar_->setBackgroundColor(kit::Color::clearColor());
    searchBar_->setTintColor(colorWithHex(0xFF4770));
    searchBar_->setAutocapitalizationType(kit::TextAutocapitalizationType::None);
    searchBar_->setAutocorrectionType(kit::TextAutocorrectionType::No);
    if (auto background = searchBar_->backgroundView()) background->removeFromSuperview();
  }
  auto field = searchBar_->searchField();
  field->setFont(kit::Font::named("FZLanTingHeiS-EL-GB", 13));
  field->layer()->setCornerRadius(14);
  field->setClipsToBounds(true);
  field->setBackgroundColor(colorWithHex(0xEAEAEA));
  field->setFrame({-5, 8, topView_->bounds().width() - 55, 30});
  auto icon = kit::make<kit::ImageView>();
  icon->initWithImage(kit::Image::imageNamed("3_1tagSearchIcon@2x"));
  field->setLeftView(icon);
  field->setEnablesReturnKeyAutomatically(false);
  searchBar_->setImage(kit::Image::imageNamed("clear_x@2x"), kit::SearchBarIcon::Clear, kit::ControlStateNormal);
  topView_->addSubview(searchBar_);
}

void VZBaseSearchCtl::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  VZRoutes::hidesTabBar(true, false);
  if (topView_) topView_->setHidden(false);
  if (searchBar_) searchBar_->setHidden(false);
}

void VZBaseSearchCtl::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  if (searchBar_) {
    // Ends the editing before hiding, so the keyboard does not stay up for a bar that is out of
    // sight.
    searchBar_->resignFirstResponder();
    searchBar_->setHidden(true);
  }
  if (topView_) topView_->setHidden(true);
}

bool VZBaseSearchCtl::searchBarShouldBeginEditing(kit::SearchBar& bar) {
  bar.setShowsCancelButton(true, true);
  return true;
}

void VZBaseSearchCtl::searchBarCancelButtonClicked(kit::SearchBar& bar) {
  bar.resignFirstResponder();
}

void VZBaseSearchCtl::searchBarTextDidBeginEditing(kit::SearchBar& bar) {
  // The button is looked up here and not at load, because searchBarShouldBeginEditing is what asks
  // for it to be shown.
  if (auto cancel = bar.cancelButton()) {
    cancel->titleLabel()->setFont(kit::Font::named("FZLanTingHeiS-EL-GB", 15));
    cancel->setTitleColor(colorWithHex(0x333333), kit::ControlStateNormal);
  }
}
