/*
 * Builds a sheet that slides up from the bottom of a reference view, and a ready-made WeChat
 * version of it. initWithTitle must run first, because it creates the backdrop, panel and cancel
 * button that the other methods work on. Changes to the entries or the column count go through
 * layoutEntries, which recomputes the panel's frame. showing_ links the parts: layoutEntries reads
 * it to place the panel on or off screen, and the end of a hide reads it before detaching the
 * view.
 */
#include "share/VZActivityView.h"

#include <algorithm>

#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/Window.h"
#include "share/ButtonView.h"
#include "umeng/MobClick.h"
#include "wechat/WXApi.h"

namespace {
constexpr double kTitleHeight = 40, kRowHeight = 90, kCancelHeight = 44, kDuration = 0.25;
}

void VZActivityView::initWithTitle(const std::string& title, std::shared_ptr<kit::View> referView) {
  const kit::Rect area = referView ? referView->bounds() : kit::Rect{};
  initWithFrame(area);
  referView_ = referView;
  backdrop_ = kit::make<kit::View>();
  backdrop_->initWithFrame(bounds());
  backdrop_->setBackgroundColor(kit::Color{0, 0, 0, 0.4});
  auto tap = kit::make<kit::TapGestureRecognizer>();
  // The handlers are held by subviews of this view, so a strong pointer in them would form a cycle
  // and keep the sheet alive.
  std::weak_ptr<VZActivityView> weak = self<VZActivityView>();
  tap->initWithTarget(this, [weak](kit::GestureRecognizer&) {
    if (auto sheet = weak.lock()) sheet->hide();
  });
  backdrop_->addGestureRecognizer(tap);
  addSubview(backdrop_);
  sheet_ = kit::make<kit::View>();
  sheet_->initWithFrame(kit::Rect{0, area.size.height, area.size.width, kTitleHeight + kCancelHeight});
  sheet_->setBackgroundColor(kit::Color{1, 1, 1, 1});
  addSubview(sheet_);
  titleLabel_ = kit::make<kit::Label>();
  titleLabel_->initWithFrame(kit::Rect{0, 0, area.size.width, kTitleHeight});
  titleLabel_->setText(title);
  titleLabel_->setTextAlignment(kit::TextAlignment::Center);
  sheet_->addSubview(titleLabel_);
  cancelButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  cancelButton_->setTitle("取消", kit::ControlStateNormal);
  cancelButton_->addTarget(
      this,
      [weak] {
        if (auto sheet = weak.lock()) sheet->hide();
      },
      kit::ControlEventTouchUpInside);
  sheet_->addSubview(cancelButton_);
  // Gives the cancel button its first frame; with no entries the panel is 40 + 44 = 84 points
  // high.
  layoutEntries();
}

void VZActivityView::setBgColor(kit::Color color) {
  if (sheet_) sheet_->setBackgroundColor(color);
}

void VZActivityView::setNumberOfButtonPerLine(int n) {
  // At least 1, since layoutEntries divides by it.
  perLine_ = std::max(1, n);
  layoutEntries();
}

void VZActivityView::addButtonView(const std::shared_ptr<ButtonView>& entry) {
  if (!entry) return;
  entry->setActivityView(self<VZActivityView>());
  entries_.push_back(entry);
  if (sheet_) sheet_->addSubview(entry);
  layoutEntries();
}

// Centres each entry in its cell and keeps its size, so an entry needs its size before it is
// added. With a width of 300 and 3 per line, a 60-point entry at index 4 lands in column 1, row 1:
// x = 100 + 20 = 120, y = 40 + 90 = 130.
void VZActivityView::layoutEntries() {
  if (!sheet_) return;
  const double width = bounds().size.width;
  const double cell = width / perLine_;
  // Rounds up: 4 entries at 3 per line give (4 + 2) / 3 = 2 rows, and a panel of 40 + 180 + 44 =
  // 264 points.
  const size_t rows = (entries_.size() + perLine_ - 1) / perLine_;
  for (size_t i = 0; i < entries_.size(); ++i) {
    auto frame = entries_[i]->frame();
    frame.origin = kit::Point{cell * static_cast<double>(i % perLine_) + (cell - frame.size.width) / 2,
                              kTitleHeight + kRowHeight * static_cast<double>(i / perLine_)};
    entries_[i]->setFrame(frame);
  }
  const double height = kTitleHeight + kRowHeight * static_cast<double>(rows) + kCancelHeight;
  cancelButton_->setFrame(kit::Rect{0, height - kCancelHeight, width, kCancelHeight});
  auto frame = sheet_->frame();
  frame.size.height = height;
  frame.origin.y = showing_ ? bounds().size.height - height : bounds().size.height;
  sheet_->setFrame(frame);
}

void VZActivityView::show() {
  auto refer = referView_.lock();
  if (!refer) return;
  if (superview() != refer) refer->addSubview(self<VZActivityView>());
  refer->bringSubviewToFront(self<VZActivityView>());
  // Set before the animation, so that a layout during the slide uses the on-screen position and a
  // hide still finishing leaves the view attached.
  showing_ = true;
  setHidden(false);
  auto sheet = sheet_;
  const double top = bounds().size.height - sheet->frame().size.height;
  backdrop_->setAlpha(0);
  kit::View::animateWithDuration(kDuration, [this, sheet, top] {
    auto frame = sheet->frame();
    frame.origin.y = top;
    sheet->setFrame(frame);
    backdrop_->setAlpha(1);
  });
}

void VZActivityView::hide() {
  if (!showing_) return;
  showing_ = false;
  auto sheet = sheet_;
  const double bottom = bounds().size.height;
  std::weak_ptr<VZActivityView> weak = self<VZActivityView>();
  kit::View::animateWithDuration(
      kDuration,
      [this, sheet, bottom] {
        auto frame = sheet->frame();
        frame.origin.y = bottom;
        sheet->setFrame(frame);
        backdrop_->setAlpha(0);
      },
      [weak](bool) {
        // A show during the 0.25-second slide-out sets showing_ again, and the view must then stay
        // in place.
        if (auto view = weak.lock(); view && !view->showing_) view->removeFromSuperview();
      });
}

std::shared_ptr<VZActivityView> VZActivityView::weChatSheet(std::function<void()> missing,
                                                            std::function<void(bool isFriend)> share) {
  auto sheet = kit::make<VZActivityView>();
  sheet->initWithTitle("选择分享方式", kit::Window::keyWindow());
  sheet->setBgColor(kit::Color::whiteColor());
  sheet->setNumberOfButtonPerLine(3);
  auto entry = [missing, share](const char* text, const char* image, const char* event, bool isFriend) {
    auto button = kit::make<ButtonView>();
    // The installed check runs at each tap, not when the sheet is built. The event name is kept as
    // a bare pointer, so it has to be a string literal or outlive the button.
    button->initWithText(text, kit::Image::imageNamed(image), [missing, share, event, isFriend](ButtonView&) {
      if (!WXApi::isWXAppInstalled()) {
        if (missing) missing();
        return;
      }
      MobClick::event(event);
      if (share) share(isFriend);
    });
    return button;
  };
  sheet->addButtonView(entry("微信朋友圈", "wxMomentsIcon", "friend share", true));
  sheet->addButtonView(entry("微信好友", "wxIcon", "weixin share", false));
  return sheet;
}
