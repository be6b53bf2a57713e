/*
 * Builds a section footer around one button whose tag carries the section number. footStatus
 * writes the tag and the selected state; a tap reads the tag back and hands the section to the
 * delegate. The tap leaves the selected state alone, so the page has to call footStatus again once
 * it has folded or unfolded the deals.
 */
#include "deal/GetGroupFooterView.h"

#include "deal/GroupFooterDelegate.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "ui/controls/VZFeedViews.h"

namespace {

// Section 2 is stored as tag 302 and read back as 2.
constexpr int64_t kFooterTagBase = 300;

}  // namespace

// Must run before layoutSubviews and footStatus, which use these subviews without a null check.
void GetGroupFooterView::initWithReuseIdentifier(const std::string& reuseIdentifier) {
  (void)reuseIdentifier;
  kit::View::initWithFrame({});
  contentView_ = vzview::filled({}, kit::Color::whiteColor());
  addSubview(contentView_);
  button_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button_->setTitle("全部团购", kit::ControlStateNormal);
  button_->setTitle("收起全部", kit::ControlStateSelected);
  button_->setTitleColor(colorWithHex(0x999999), kit::ControlStateNormal);
  button_->titleLabel()->setFont(vzfont::appFont(15));
  button_->setImage(kit::Image::imageNamed("3tag_showall.png"), kit::ControlStateNormal);
  button_->setImage(kit::Image::imageNamed("3tag_hideall.png"), kit::ControlStateSelected);
  button_->setImageEdgeInsets({14, 165, 14, 0});
  button_->addTarget(this,
                     std::function<void()>(kit::guard(weakSelf<GetGroupFooterView>(), [this] { showAllGroup(); })),
                     kit::ControlEventTouchUpInside);
  contentView_->addSubview(button_);
  line_ = vzfeed::strip(button_, {}, 0xCDCDCD);
}

void GetGroupFooterView::layoutSubviews() {
  const double w = bounds().size.width;
  contentView_->setFrame(bounds());
  button_->setFrame({-10, 0, w + 10, kHeight});
  // Placed in the button's coordinates: 34.5 plus 0.5 ends exactly at kHeight.
  line_->setFrame({0, 34.5, w + 10, 0.5});
}

void GetGroupFooterView::footStatus(bool showAll, int64_t section) {
  button_->setSelected(showAll);
  button_->setTag(section + kFooterTagBase);
}

void GetGroupFooterView::showAllGroup() {
  if (auto d = delegate()) d->didselectedFooterInSection(button_->tag() - kFooterTagBase);
}
