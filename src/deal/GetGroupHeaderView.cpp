/*
 * Builds a section header with two labels on a white band and a clear control that takes the taps.
 * dataForHeader fills the labels, stores the section in the control's tag and in currentSection_,
 * and asks for a new layout; layoutSubviews then places the band by that section. A tap turns the
 * tag back into the section for the delegate, which is held weakly, so a tap after it is gone does
 * nothing.
 */
#include "deal/GetGroupHeaderView.h"

#include "deal/GroupHeaderDelegate.h"
#include "foundation/views/CreateWidget.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Control.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "service/records/VZShopProfileItem.h"
#include "ui/controls/VZFeedViews.h"

namespace {

// Section 3 is stored as tag 903 and read back as 3.
constexpr int64_t kHeaderTagBase = 900;

}  // namespace

void GetGroupHeaderView::initWithReuseIdentifier(const std::string& reuseIdentifier) {
  (void)reuseIdentifier;
  kit::View::initWithFrame({});
  contentView_ = vzview::filled({}, colorWithHex(0xF2F2F2));
  contentView_->setUserInteractionEnabled(true);
  addSubview(contentView_);
  bg_ = vzview::filled({}, kit::Color::whiteColor());
  contentView_->addSubview(bg_);
  line_ = vzfeed::strip(bg_, {}, 0xCDCDCD);
  titleLabel_ = CreateWidget::createLabelWith({}, 16.5, std::nullopt, colorWithHex(0x3C3C3C));
  titleLabel_->setLineBreakMode(kit::LineBreakMode::TruncateTail);
  bg_->addSubview(titleLabel_);
  distanceLabel_ = CreateWidget::createLabelWith({}, 10, std::nullopt, colorWithHex(0x999999));
  distanceLabel_->setTextAlignment(kit::TextAlignment::Right);
  bg_->addSubview(distanceLabel_);
  headerCtl_ = kit::make<kit::Control>();
  headerCtl_->initWithFrame({});
  headerCtl_->setBackgroundColor(kit::Color::clearColor());
  headerCtl_->addTarget(this,
                        std::function<void()>(kit::guard(weakSelf<GetGroupHeaderView>(), [this] { headerClick(); })),
                        kit::ControlEventTouchUpInside);
  // Added after the band, so it lies in front of the labels and gets the touches.
  contentView_->addSubview(headerCtl_);
}

void GetGroupHeaderView::layoutSubviews() {
  const double w = bounds().size.width;
  contentView_->setFrame(bounds());
  // In section 0 the band spans 0 to 34; in later sections it spans 10 to 44.
  bg_->setFrame({0, currentSection_ == 0 ? 0.0 : 10.0, w, kBandHeight});
  line_->setFrame({10, 33.5, w - 10, 0.5});
  titleLabel_->setFrame({10, 0, w - 70, kBandHeight});
  distanceLabel_->setFrame({w - 65, 0, 60, kBandHeight});
  headerCtl_->setFrame({0, 0, w, kBandHeight});
}

void GetGroupHeaderView::dataForHeader(const std::shared_ptr<VZShopProfileItem>& shop, int64_t section) {
  // "%@" of a missing value would print "(null)"; on screen it stays empty.
  titleLabel_->setText(shop ? shop->store_name.value_or("") : "");
  distanceLabel_->setText(shop ? shop->distance.value_or("") : "");
  headerCtl_->setTag(section + kHeaderTagBase);
  currentSection_ = section;
  // The band's top depends on currentSection_, so a header reused for another section has to be
  // laid out again even if its size is unchanged.
  setNeedsLayout();
}

void GetGroupHeaderView::headerClick() {
  if (auto d = delegate()) d->didselectedHeaderInSection(headerCtl_->tag() - kHeaderTagBase);
}
