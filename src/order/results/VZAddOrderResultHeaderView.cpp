/*
 * Builds the head of a payment result page and later fills in the customer and booking time. Setup
 * creates all the subviews and sets the fixed texts; the configure call only writes to two labels
 * made there, so it must come after initWithFrame. Positions come from the screen width and
 * measured text, not from the frame passed in.
 */
#include "order/results/VZAddOrderResultHeaderView.h"

#include <limits>

#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZTimeParser.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZScreen.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/stores/Bundle.h"
#include "kit/system/Device.h"
#include "service/orders/VZSubscribeDetailItem.h"
#include "ui/controls/VZFeedViews.h"

using vzfeed::label;

namespace {

// The width is left unbounded so the text is measured on a single line instead of being wrapped.
double textWidth(const std::string& text, double size) {
  return VZStringUtil::getSizeWith(text, vzfont::appFont(size), {std::numeric_limits<double>::max(), 15}).width;
}

// A picture read from its file in the bundle, not through the image cache.
kit::ImagePtr bundlePicture(const std::string& file) {
  // A file that is not in the bundle gives a null picture.
  auto path = kit::Bundle::main().pathForResource(file, "png");
  return path ? kit::Image::imageWithContentsOfFile(*path) : nullptr;
}

}  // namespace

std::string VZAddOrderResultHeaderView::successImageFile() {
  return std::string("evalutionSuccess") + vzscreenscale::suffix();
}

void VZAddOrderResultHeaderView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setUpHeaderView(frame);
}

void VZAddOrderResultHeaderView::setUpHeaderView(const kit::Rect&) {
  const double w = vzscreen::width();
  auto self = this->self<kit::View>();
  const std::string success = "支付成功!";
  const double sw = textWidth(success, 14);
  // Mark, gap and text are centred as one group of 44 + 20 + sw. With w = 375 and sw = 70 the
  // group is 134 wide and starts at 120.5.
  successImageView_ = vzfeed::child<kit::ImageView>(self, {(w - (sw + 64)) / 2, 40, 44, 44});
  successImageView_->setBackgroundColor(kit::Color::clearColor());
  successImageView_->setImage(bundlePicture(successImageFile()));
  // The label is 5 points wider than the measured text. Its middle, 55 + 7 = 62, matches that of
  // the mark, 40 + 22.
  successTipsLabel_ = label(self, {successImageView_->frame().maxX() + 20, 55, sw + 5, 14}, 14, 0x333333);
  successTipsLabel_->setText(success);

  orderInfoBackView_ = vzfeed::child<kit::View>(self, {0, 124, w, 75});
  orderInfoBackView_->setBackgroundColor(kit::Color::whiteColor());
  vzfeed::child<kit::ImageView>(orderInfoBackView_, {0, 0, w, 3})->setImage(bundlePicture("orderResultLaceTop@2x"));
  // The lower lace starts 5 points above the bottom edge of the band and hangs 5 points below it.
  vzfeed::child<kit::ImageView>(orderInfoBackView_, {0, 75 - 5, w, 10})
      ->setImage(bundlePicture("orderResultLaceBottom@2x"));
  orderNameAndPhoneLabel_ = label(orderInfoBackView_, {15, 16, w - 30, 16}, 14, 0x333333);
  // Cutting in the middle keeps the start of the name and the end of the phone number visible.
  orderNameAndPhoneLabel_->setLineBreakMode(kit::LineBreakMode::TruncateMiddle);
  const std::string caption = "预约时间：";
  const double tw = textWidth(caption, 13);
  const double y = orderNameAndPhoneLabel_->frame().maxY() + 12;
  label(orderInfoBackView_, {15, y, tw, 15}, 13, 0x666666)->setText(caption);
  // The caption's left margin, its width and a gap of 2 come before this label, which therefore
  // ends 15 points from the right edge.
  orderTimeLabel_ = label(orderInfoBackView_, {15 + tw + 2, y, w - tw - 30 - 2, 15}, 13, 0x666666);
}

void VZAddOrderResultHeaderView::configAddOrderHeaderViewWith(const std::shared_ptr<VZSubscribeDetailItem>& item) {
  // A null item is read as a default-constructed one, so the code below needs no further null
  // checks.
  static const VZSubscribeDetailItem kNone;
  const VZSubscribeDetailItem& o = item ? *item : kNone;
  const auto& util = *VZStringUtil::shareInstance();
  // The optional is dereferenced only after isNONil has accepted it; otherwise the text is empty.
  const auto text = [&](const std::optional<std::string>& t) { return util.isNONil(t) ? *t : std::string(); };
  orderNameAndPhoneLabel_->setText(text(o.username) + "  " + text(o.mobile_phone));
  orderTimeLabel_->setText(VZTimeParser::shareInstance()->parserSubscribeTime(o.subscribe_time));
}
