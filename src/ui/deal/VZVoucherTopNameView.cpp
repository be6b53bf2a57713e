/*
 * Creates the name header's views once and restacks them for each deal. fillTopName works from top
 * to bottom: the name's height places the refund row, that row places the optional red-packet and
 * limit row, and the last visible row sets the view's height. The frame's width must be set before
 * the fill, and a parent should read the height only after it.
 */
#include "ui/deal/VZVoucherTopNameView.h"

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/CreateWidget.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "service/orders/VZCouponsItem.h"

namespace {

// Also used by fillTopName to find the bottom of the refund row, so labels and row spacing stay in
// step.
constexpr double kMarkTextHeight = 15;

std::shared_ptr<kit::ImageView> mark(double x, double y, const char* picture, bool hidden) {
  auto v = vzview::picture({x, y, VZVoucherTopNameView::kMarkSize, VZVoucherTopNameView::kMarkSize},
                           kit::Image::imageNamed(picture));
  v->setHidden(hidden);
  return v;
}

std::shared_ptr<kit::Label> markText(double x, double y, double width, const char* text, bool hidden) {
  auto l = CreateWidget::createLabelWith({x, y, width, kMarkTextHeight}, 12, std::nullopt, colorWithHex(0x65C07A));
  l->setText(text);
  l->setHidden(hidden);
  return l;
}

// Without an x the view keeps its column; the size is never changed.
void moveTo(kit::View& v, std::optional<double> x, double y) {
  auto f = v.frame();
  v.setFrame({x.value_or(f.origin.x), y, f.size.width, f.size.height});
}

void setHeight(kit::View& v, double h) {
  auto f = v.frame();
  v.setFrame({f.origin.x, f.origin.y, f.size.width, h});
}

}  // namespace

void VZVoucherTopNameView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  const double w = frame.size.width;
  setBackgroundColor(kit::Color::whiteColor());
  voucher_name_ =
      CreateWidget::createLabelWith({15, 5, w - 30, 20}, 16, kit::Color::whiteColor(), colorWithHex(0x3C3C3C));
  voucher_name_->setNumberOfLines(0);
  voucher_name_->setLineBreakMode(kit::LineBreakMode::WordWrap);
  addSubview(voucher_name_);
  const double markY = voucher_name_->frame().maxY() + 9;
  refound1_ = mark(15, markY, "voucher_mark@2x", false);
  support_refound_whenever_ = markText(refound1_->frame().maxX() + 3, markY - 2, 90, "支持随时退款", false);
  refound2_ = mark(w - 140, markY, "voucher_mark@2x", false);
  support_refound_outofdate_ = markText(refound2_->frame().maxX() + 3, markY - 2, 90, "支持过期退款", false);
  const double rowY = support_refound_whenever_->frame().maxY() + 5;
  seleimage_ = mark(15, rowY, "support_red@2x", true);
  support_red_ = markText(seleimage_->frame().maxX() + 3, rowY, 116, "支持店铺红包", true);
  timeImage_ = mark(w - 140, rowY, "count_limt@2x", true);
  limit_count_ = markText(timeImage_->frame().maxX() + 3, rowY, 116, "", true);
  // The explicit element type lets pictures and labels go through one loop as plain views.
  for (const std::shared_ptr<kit::View>& v : std::initializer_list<std::shared_ptr<kit::View>>{
           refound1_, support_refound_whenever_, refound2_, support_refound_outofdate_, seleimage_, support_red_,
           timeImage_, limit_count_})
    addSubview(v);
  // The name ends at 25 and the refund marks run from 34 to 47, which leaves 15 below them; the
  // optional row is still hidden.
  setHeight(*this, 62);
}

void VZVoucherTopNameView::fillTopName(const std::shared_ptr<VZCouponsItem>& item) {
  item_ = item;
  // The stored deal is cleared, but texts, marks and height stay as they were.
  if (!item) return;
  const double w = frame().size.width;
  const auto& util = *VZStringUtil::shareInstance();
  if (util.isNONil(item->coupons_name)) {
    voucher_name_->setText(*item->coupons_name);
    const auto nf = voucher_name_->frame();
    // Measured at 17, a point more than the label's 16 at creation, so the height tends to leave
    // some room.
    const double h = VZStringUtil::getLabelHeight(*item->coupons_name, vzfont::appFont(17), nf.size.width);
    setHeight(*voucher_name_, h);
    // With a name 40 high the marks go to 5 + 40 + 9 = 54 and their texts to 53.
    const double markY = nf.origin.y + h + 9;
    moveTo(*refound1_, std::nullopt, markY);
    moveTo(*refound2_, std::nullopt, markY);
    moveTo(*support_refound_whenever_, std::nullopt, markY - 1);
    moveTo(*support_refound_outofdate_, std::nullopt, markY - 1);
  }
  // Read back from the label, so it holds whether or not the name has just moved it: a text at 53
  // gives 53 + 15 + 5 = 73.
  const double row = support_refound_whenever_->frame().origin.y + kMarkTextHeight + 5;
  const bool red = item->support_red_packet == 1;
  // Any limit that is present counts, 0 included.
  const bool limit = item->buy_num_limit.has_value();
  seleimage_->setHidden(!red);
  support_red_->setHidden(!red);
  timeImage_->setHidden(!limit);
  limit_count_->setHidden(!limit);
  if (limit) limit_count_->setText("每人限购" + std::to_string(*item->buy_num_limit) + "份");
  if (red) {
    moveTo(*seleimage_, std::nullopt, row);
    moveTo(*support_red_, std::nullopt, row - 1);
    if (limit) {
      // The x is set again because an earlier fill with a limit alone may have moved this pair to
      // the left column.
      moveTo(*timeImage_, w - 140, row);
      moveTo(*limit_count_, w - 140 + kMarkSize + 3, row - 1);
    }
    setHeight(*this, seleimage_->frame().origin.y + kMarkSize + 10);
  } else if (limit) {
    // Without the red packet the limit takes over the left column; its text starts right at the
    // mark's edge, 15 + 13.
    moveTo(*timeImage_, 15, row);
    moveTo(*limit_count_, 28, row - 1);
    setHeight(*this, timeImage_->frame().origin.y + kMarkSize + 10);
  } else {
    // No optional row: marks at 54 give a height of 54 + 13 + 10 = 77.
    setHeight(*this, refound2_->frame().origin.y + kMarkSize + 10);
  }
}
