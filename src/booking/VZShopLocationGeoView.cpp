/*
 * Lays out a search bar once, from the frame it is given, and borrows two switches of the shared
 * keyboard manager while it is on screen. The layout is plain arithmetic on that frame, with no
 * later relayout here. The switches are saved and restored in willMoveToWindow(), which relies on
 * being called both on entering and on leaving a window.
 */
#include "booking/VZShopLocationGeoView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/TextField.h"
#include "kit/graphics/Image.h"
#include "kit/system/Device.h"
#include "lq/views/KeyboardManager.h"

void VZShopLocationGeoView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::whiteColor());
  const double width = frame.size.width, height = frame.size.height;
  box_ = kit::make<kit::View>();
  box_->initWithFrame({15, (height - 30) / 2, width - 30, 30});
  box_->layer()->setCornerRadius(15);
  box_->setBackgroundColor(colorWithHex(0xEAEAEA));
  addSubview(box_);

  auto icon = kit::make<kit::ImageView>();
  icon->initWithFrame({5, (30 - 13) / 2.0, 25, 13});
  icon->setContentMode(kit::ContentMode::ScaleAspectFit);
  icon->setImage(kit::Image::imageNamed("3_1tagSearchIcon"));
  box_->addSubview(icon);

  detailTextField_ = kit::make<kit::TextField>();
  // The field starts 5 points after the icon's right edge (5 + 25) and ends 5 points before the
  // box's.
  detailTextField_->initWithFrame({35, 0, width - 30 - 40, 30});
  detailTextField_->setBorderStyle(kit::TextBorderStyle::None);
  detailTextField_->setPlaceholder("请搜索您所在的小区、大厦或街道名称");
  detailTextField_->setClearButtonMode(kit::TextFieldViewMode::Always);
  detailTextField_->setFont(vzfont::appFont(14));
  detailTextField_->traits().enablesReturnKeyAutomatically = true;
  detailTextField_->setReturnKeyType(kit::ReturnKeyType::Done);
  box_->addSubview(detailTextField_);

  auto line = kit::make<kit::View>();
  line->initWithFrame({0, height - 0.5, kit::Screen::main().bounds().size.width, 0.5});
  line->setBackgroundColor(colorWithHex(0xDFDFDF));
  addSubview(line);
}

void VZShopLocationGeoView::willMoveToWindow(kit::Window* newWindow) {
  kit::View::willMoveToWindow(newWindow);
  auto manager = lq::KeyboardManager::sharedManager();
  // `keptToolbar_` doubles as the mark that the switches are borrowed. Without that test a move
  // straight from one window to another would save the bar's own `false` values as the ones to
  // restore.
  if (newWindow && !keptToolbar_) {
    keptToolbar_ = manager->enableAutoToolbar();
    keptResign_ = manager->shouldResignOnTouchOutside();
    manager->setEnableAutoToolbar(false);
    manager->setShouldResignOnTouchOutside(false);
  } else if (!newWindow && keptToolbar_) {
    manager->setEnableAutoToolbar(*keptToolbar_);
    manager->setShouldResignOnTouchOutside(keptResign_.value_or(true));
    // Emptying both lets the next entry into a window save the switches afresh.
    keptToolbar_.reset();
    keptResign_.reset();
  }
}
