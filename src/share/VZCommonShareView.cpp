#include "share/VZCommonShareView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Expects.h"
#include "share/ButtonView.h"
#include "share/ShareItemView.h"
#include "share/VZShareGrid.h"

namespace {
constexpr double kTitleHeight = 50, kRowHeight = 80, kCancelHeight = 50, kDuration = 0.3;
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
  button->setActivityView(std::static_pointer_cast<VZShareHiding>(self<VZCommonShareView>()));
  targets_.push_back(button);
}

void VZCommonShareView::setup() {
  const double width = bounds().size.width;
  const auto rows = static_cast<double>(vzsharegrid::rows(targets_.size(), static_cast<size_t>(perLine_)));
  const double gridHeight = kRowHeight * rows;
  contentView_ = kit::make<kit::View>();
  contentView_->initWithFrame(kit::Rect{0, bounds().size.height, width, kTitleHeight + gridHeight + kCancelHeight});
  contentView_->setBackgroundColor(colorWithHex(0xF5F5F5));
  addSubview(contentView_);

  titleLbl_ = kit::make<kit::Label>();
  titleLbl_->initWithFrame(kit::Rect{0, 0, width, kTitleHeight});
  titleLbl_->setText(title_);
  titleLbl_->setFont(vzfont::appFont(16));
  titleLbl_->setTextColor(colorWithHex(0x333333));
  titleLbl_->setTextAlignment(kit::TextAlignment::Center);
  contentView_->addSubview(titleLbl_);

  iconView_ = kit::make<kit::View>();
  iconView_->initWithFrame(kit::Rect{0, kTitleHeight, width, gridHeight});
  contentView_->addSubview(iconView_);

  cancelBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  cancelBtn_->setFrame(kit::Rect{0, kTitleHeight + gridHeight, width, kCancelHeight});
  cancelBtn_->setTitle("取消", kit::ControlStateNormal);
  cancelBtn_->setTitle("取消", kit::ControlStateHighlighted);
  cancelBtn_->setTitleColor(kit::Color::redColor(), kit::ControlStateNormal);
  cancelBtn_->titleLabel()->setFont(vzfont::appFont(16));
  std::weak_ptr<VZCommonShareView> weak = self<VZCommonShareView>();
  cancelBtn_->addTarget(
      this,
      [weak] {
        if (auto panel = weak.lock()) panel->hideWithAnimation(true);
      },
      kit::ControlEventTouchUpInside);
  auto line = kit::make<kit::View>();
  line->initWithFrame(kit::Rect{0, 0, width, 1});
  line->setBackgroundColor(colorWithHex(0xDFDFDF));
  cancelBtn_->addSubview(line);
  contentView_->addSubview(cancelBtn_);
}

void VZCommonShareView::setupIconsView() {
  auto referView = referView_.lock();
  const double width = referView ? referView->frame().size.width : bounds().size.width;
  for (size_t i = 0; i < targets_.size(); ++i) {
    targets_[i]->removeFromSuperview();
    targets_[i]->setFrame(vzsharegrid::targetFrame(i, static_cast<size_t>(perLine_), width, kRowHeight));
    iconView_->addSubview(targets_[i]);
  }
}

void VZCommonShareView::showWithAnimation(bool animated) {
  if (showing_) return;
  LQ_EXPECTS(perLine_ >= 2);
  auto refer = referView_.lock();
  if (!refer) return;  // nothing to cover
  setFrame(refer->bounds());
  refer->addSubview(self<VZCommonShareView>());
  refer->bringSubviewToFront(self<VZCommonShareView>());
  if (contentView_) contentView_->removeFromSuperview();
  setup();
  setupIconsView();
  auto panel = contentView_;
  const double height = bounds().size.height;
  auto slideIn = [panel, height] {
    auto frame = panel->frame();
    frame.origin.y = height - frame.size.height;
    panel->setFrame(frame);
  };
  if (animated) {
    kit::View::animateWithDuration(kDuration, slideIn);
  } else {
    slideIn();
  }
  showing_ = true;
}

void VZCommonShareView::hideWithAnimation(bool animated) {
  showing_ = false;
  auto panel = contentView_;
  const double height = bounds().size.height;
  auto slideOut = [panel, height] {
    if (!panel) return;
    auto frame = panel->frame();
    frame.origin.y = height;
    panel->setFrame(frame);
  };
  std::weak_ptr<VZCommonShareView> weak = self<VZCommonShareView>();
  auto remove = [weak](bool) {
    if (auto view = weak.lock(); view && !view->showing_) view->removeFromSuperview();
  };
  if (animated) {
    kit::View::animateWithDuration(kDuration, slideOut, remove);
  } else {
    slideOut();
    remove(true);
  }
}
