/*
 * Runs the life of a bottom share sheet. Targets are collected first; showWithAnimation then
 * covers the reference view, drops the former panel, builds a new one below the bottom edge and
 * slides it up. Closing goes through hideWithAnimation, which slides the panel down and detaches
 * the sheet when the slide is done. The flag showing_ links the two: it blocks a second showing
 * and tells a late completion whether the sheet was shown again meanwhile.
 */
#include "ui/share/VZActivityView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Expects.h"
#include "kit/views/SwipeGestureRecognizer.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/Window.h"
#include "ui/share/ButtonView.h"
#include "ui/share/VZShareSheetParts.h"
#include "umeng/MobClick.h"
#include "wechat/WXApi.h"

namespace {
constexpr double kTitleHeight = 52, kRowHeight = 82, kCancelHeight = 50;
}  // namespace

void VZActivityView::initWithTitle(const std::string& title, std::shared_ptr<kit::View> referView) {
  initWithFrame(referView ? referView->bounds() : kit::Rect{});
  title_ = title;
  perLine_ = 3;
  // Held weakly: once that view is gone, showWithAnimation returns without doing anything.
  if (referView) referView_ = referView;
  setBackgroundColor(kit::Color::clearColor());
  std::weak_ptr<VZActivityView> weak = self<VZActivityView>();
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, [weak](kit::GestureRecognizer&) {
    if (auto sheet = weak.lock()) sheet->hide();
  });
  addGestureRecognizer(tap);
  auto swipe = kit::make<kit::SwipeGestureRecognizer>();
  swipe->initWithTarget(this, [weak](kit::GestureRecognizer&) {
    if (auto sheet = weak.lock()) sheet->swipeHandler();
  });
  swipe->setDirection(kit::SwipeDirectionDown);
  addGestureRecognizer(swipe);
}

void VZActivityView::setBgColor(kit::Color color) {
  bgColor_ = color;
  // A panel already built is recoloured at once; otherwise setupSubviewWithTitle picks the colour
  // up, or #F5F5F5 when none was set.
  if (contentView_) contentView_->setBackgroundColor(color);
}

void VZActivityView::setNumberOfButtonPerLine(int n) {
  LQ_EXPECTS(n >= 2);
  perLine_ = n;
}

void VZActivityView::addButtonView(const std::shared_ptr<ButtonView>& entry) {
  if (!entry) return;
  // The tile holds the sheet weakly, so the strong reference in entries_ makes no cycle.
  entry->setActivityView(std::static_pointer_cast<VZShareHiding>(self<VZActivityView>()));
  entries_.push_back(entry);
}

double VZActivityView::panelHeight() const {
  // Four targets at three a line need two rows, so the panel is 52 + 2 * 82 + 50 = 266 points
  // high.
  const auto rows = vzsharegrid::rows(entries_.size(), perLine_);
  return kTitleHeight + kRowHeight * static_cast<double>(rows) + kCancelHeight;
}

void VZActivityView::setupSubviewWithTitle(const std::string& title) {
  const double width = bounds().size.width;
  // The panel's top starts at the sheet's bottom edge, out of sight, ready for the slide up.
  contentView_ = vzview::filled(kit::Rect{0, bounds().size.height, width, panelHeight()},
                                bgColor_.value_or(colorWithHex(0xF5F5F5)));
  addSubview(contentView_);

  titleLabel_ = vzsharesheet::titleLabel(width, kTitleHeight, title);
  contentView_->addSubview(titleLabel_);

  iconView_ = kit::make<kit::View>();
  // The zero height is provisional: setupIconsView sizes this view and the cancel button from the
  // number of rows.
  iconView_->initWithFrame(kit::Rect{0, kTitleHeight, width, 0});
  contentView_->addSubview(iconView_);

  std::weak_ptr<VZActivityView> weak = self<VZActivityView>();
  cancelButton_ = vzsharesheet::cancelButton(kit::Rect{0, 0, width, 0}, 0.5, this, [weak] {
    if (auto sheet = weak.lock()) sheet->hideWithAnimation(true);
  });
  cancelButton_->setBackgroundColor(kit::Color::whiteColor());
  cancelButton_->setTitleColor(kit::Color::redColor(), kit::ControlStateHighlighted);
  contentView_->addSubview(cancelButton_);
}

void VZActivityView::setupIconsView() {
  const double width = bounds().size.width;
  const double gridHeight = kRowHeight * static_cast<double>(vzsharegrid::rows(entries_.size(), perLine_));
  iconView_->setFrame(kit::Rect{0, kTitleHeight, width, gridHeight});
  cancelButton_->setFrame(kit::Rect{0, kTitleHeight + gridHeight, width, kCancelHeight});
  auto referView = referView_.lock();
  // The gaps follow the reference view's width. At 375 points and three a line the gap is (375 -
  // 54 - 210) / 2 = 55.5, which puts the tiles at x = 27, 152.5 and 278.
  const double referWidth = referView ? referView->frame().size.width : width;
  vzsharesheet::placeTargets(entries_, *iconView_, perLine_, referWidth, kRowHeight);
}

void VZActivityView::showWithAnimation(bool animated) {
  if (showing_) return;
  auto refer = referView_.lock();
  if (!refer) return;  // nothing to cover
  // The reference view may have changed size since the sheet was made, and the panel is measured
  // from these bounds.
  setFrame(refer->bounds());
  refer->addSubview(self<VZActivityView>());
  refer->bringSubviewToFront(self<VZActivityView>());
  // Only the panel is rebuilt. The tiles in entries_ live on, and placeTargets moves them from the
  // old icon view to the new one.
  if (contentView_) contentView_->removeFromSuperview();
  setupSubviewWithTitle(title_);
  setupIconsView();
  const auto& panel = contentView_;
  vzsharesheet::slidePanel(panel, bounds().size.height - panel->frame().size.height, animated,
                           [this] { setBackgroundColor(kit::Color::blackColor().withAlpha(0.6)); });
  showing_ = true;
}

void VZActivityView::hideWithAnimation(bool animated) {
  // Cleared before the slide, so that a showing asked for while the panel still moves is let
  // through.
  showing_ = false;
  std::weak_ptr<VZActivityView> weak = self<VZActivityView>();
  vzsharesheet::slidePanel(
      contentView_, bounds().size.height, animated, [this] { setBackgroundColor(kit::Color::clearColor()); },
      [weak](bool) {
        // A sheet shown again during the slide has showing_ set and must stay on its reference
        // view.
        if (auto view = weak.lock(); view && !view->showing_) view->removeFromSuperview();
      });
}

void VZActivityView::swipeHandler() {
  if (useGesturer_) hide();
}

std::shared_ptr<VZActivityView> VZActivityView::shareSheet() {
  auto sheet = kit::make<VZActivityView>();
  sheet->initWithTitle("选择分享方式", kit::Window::keyWindow());
  sheet->setBgColor(kit::Color::whiteColor());
  sheet->setNumberOfButtonPerLine(3);
  return sheet;
}

std::shared_ptr<VZActivityView> VZActivityView::weChatSheet(std::function<void()> missing,
                                                            std::function<void(bool isFriend)> share) {
  auto sheet = shareSheet();
  // Each handler keeps its own copies of the two callbacks, as it runs long after this function
  // returned. The event name is kept as a bare pointer, which holds because string literals are
  // passed below.
  auto entry = [missing, share](const char* text, const char* image, const char* event, bool isFriend) {
    auto button = kit::make<ButtonView>();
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
