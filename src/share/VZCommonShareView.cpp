/*
 * Shows a panel of share targets that is built anew for each showing instead of being updated in
 * place. Adding a target only records it; showWithAnimation then fits the view to its reference,
 * and setup and setupIconsView build the panel and place the targets. Add the targets and set the
 * column count before showing, since neither changes a panel already built. hideWithAnimation
 * slides the panel out, and the view detaches once that ends unless it was shown again.
 */
#include "share/VZCommonShareView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Expects.h"
#include "share/ShareItemView.h"
#include "ui/share/ButtonView.h"
#include "ui/share/VZShareSheetParts.h"

namespace {
constexpr double kTitleHeight = 50, kRowHeight = 80, kCancelHeight = 50;
}

void VZCommonShareView::initWithTitle(const std::string& title, std::shared_ptr<kit::View> referView) {
  initWithFrame(referView ? referView->bounds() : kit::Rect{});
  setBackgroundColor(kit::Color::blackColor().withAlpha(0.6));
  title_ = title;
  if (referView) referView_ = referView;
}

void VZCommonShareView::addShareItemView(const std::shared_ptr<ShareItemView>& item) {
  if (!item) return;
  item->setShareView(self<VZCommonShareView>());
  targets_.push_back(item);
}

void VZCommonShareView::addButtonView(const std::shared_ptr<ButtonView>& button) {
  if (!button) return;
  // The button reaches the panel through the VZShareHiding interface, whose hide runs the animated
  // hide here.
  button->setActivityView(std::static_pointer_cast<VZShareHiding>(self<VZCommonShareView>()));
  targets_.push_back(button);
}

void VZCommonShareView::setup() {
  const double width = bounds().size.width;
  const auto rows = static_cast<double>(vzsharegrid::rows(targets_.size(), static_cast<size_t>(perLine_)));
  const double gridHeight = kRowHeight * rows;
  // Two rows make 50 + 160 + 50 = 260 points; the panel starts right below the bottom edge, ready
  // to slide in.
  contentView_ = kit::make<kit::View>();
  contentView_->initWithFrame(kit::Rect{0, bounds().size.height, width, kTitleHeight + gridHeight + kCancelHeight});
  contentView_->setBackgroundColor(colorWithHex(0xF5F5F5));
  addSubview(contentView_);

  titleLbl_ = vzsharesheet::titleLabel(width, kTitleHeight, title_);
  contentView_->addSubview(titleLbl_);

  iconView_ = kit::make<kit::View>();
  iconView_->initWithFrame(kit::Rect{0, kTitleHeight, width, gridHeight});
  contentView_->addSubview(iconView_);

  std::weak_ptr<VZCommonShareView> weak = self<VZCommonShareView>();
  cancelBtn_ =
      vzsharesheet::cancelButton(kit::Rect{0, kTitleHeight + gridHeight, width, kCancelHeight}, 1, this, [weak] {
        if (auto panel = weak.lock()) panel->hideWithAnimation(true);
      });
  contentView_->addSubview(cancelBtn_);
}

void VZCommonShareView::setupIconsView() {
  auto referView = referView_.lock();
  const double width = referView ? referView->frame().size.width : bounds().size.width;
  vzsharesheet::placeTargets(targets_, *iconView_, static_cast<size_t>(perLine_), width, kRowHeight);
}

void VZCommonShareView::showWithAnimation(bool animated) {
  if (showing_) return;
  LQ_EXPECTS(perLine_ >= 2);
  auto refer = referView_.lock();
  if (!refer) return;  // nothing to cover
  // Must precede setup, which takes its measures from bounds(); the reference view may have been
  // resized since initWithTitle.
  setFrame(refer->bounds());
  refer->addSubview(self<VZCommonShareView>());
  refer->bringSubviewToFront(self<VZCommonShareView>());
  if (contentView_) contentView_->removeFromSuperview();
  setup();
  // Has to follow setup, because it dereferences the iconView_ created there.
  setupIconsView();
  const auto& panel = contentView_;
  vzsharesheet::slidePanel(panel, bounds().size.height - panel->frame().size.height, animated, nullptr);
  showing_ = true;
}

void VZCommonShareView::hideWithAnimation(bool animated) {
  // Cleared before the slide, because the callback removes the view only when it reads false.
  showing_ = false;
  std::weak_ptr<VZCommonShareView> weak = self<VZCommonShareView>();
  vzsharesheet::slidePanel(contentView_, bounds().size.height, animated, nullptr, [weak](bool) {
    if (auto view = weak.lock(); view && !view->showing_) view->removeFromSuperview();
  });
}
