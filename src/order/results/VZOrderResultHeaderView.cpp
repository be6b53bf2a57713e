/*
 * The header is laid out in full from the pay type alone and later filled from the booking, which
 * may lengthen the white block. The steps view is the fixed anchor: the tips, the block and the
 * banner strip are all placed from its bottom edge. Filling adds the extra height to both the
 * block and the header, while adding banners moves the block only. Banner taps travel from the
 * strip through this view to its delegate.
 */
#include "order/results/VZOrderResultHeaderView.h"

#include <limits>

#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZTimeParser.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZScreen.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "order/refunds/VZOrderProcessView.h"
#include "service/orders/VZSubscribeDetailItem.h"
#include "service/records/VZBannerItem.h"
#include "ui/controls/VZFeedViews.h"

using vzfeed::label;

namespace {

// Width of the text on a single line: the width is unbounded and the height held to one 15-point
// row.
double textWidth(const std::string& text, double size) {
  return VZStringUtil::getSizeWith(text, vzfont::appFont(size), {std::numeric_limits<double>::max(), 15}).width;
}

// Height the 13-point text needs when wrapped at `width`, with no limit on the number of lines.
double textHeight(const std::string& text, double width) {
  return VZStringUtil::getSizeWith(text, vzfont::appFont(13), {width, std::numeric_limits<double>::max()}).height;
}

// A caption and the value label right of it on one row of the information block.
std::shared_ptr<kit::Label> infoRow(const std::shared_ptr<kit::View>& block, const std::string& caption, double y,
                                    double height) {
  const double w = vzscreen::width();
  const double cw = textWidth(caption, 13);
  label(block, {15, y, cw, 15}, 13, 0x666666)->setText(caption);
  // The value starts 2 points after the measured caption and ends 15 points before the right edge:
  // 15 + cw + 2 + (w - cw - 32) = w - 15.
  return label(block, {15 + cw + 2, y, w - cw - 30 - 2, height}, 13, 0x666666);
}

}  // namespace

void VZOrderResultHeaderView::initWithFrame(const kit::Rect& frame, int64_t payType) {
  kit::View::initWithFrame(frame);
  // Must be set before the set-up, because the steps, the tips and `gap()` all depend on it.
  payType_ = payType;
  setUpHeaderView(frame);
}

void VZOrderResultHeaderView::setUpHeaderView(const kit::Rect& frame) {
  const double w = vzscreen::width();
  auto self = this->self<kit::View>();
  const std::string success = "恭喜您，订单提交成功!";
  const double sw = textWidth(success, 14);
  // Centres icon and text as one group; 64 is the 44-point icon plus the 20-point space. With a
  // width of 320 and a text of 150 the icon starts at 53 and the text ends at 267, which leaves 53
  // on both sides.
  auto icon = vzfeed::child<kit::ImageView>(self, {(w - (sw + 64)) / 2, 24, 44, 44});
  icon->setImage(kit::Image::imageNamed("evalutionSuccess"));
  icon->setBackgroundColor(kit::Color::clearColor());
  const kit::Rect i = icon->frame();
  successTipsLabel_ = label(self, {i.maxX() + 20, i.minY() + 15, w - 15 - (i.maxX() + 20), 15}, 14, 0x333333);
  successTipsLabel_->setText(success);

  const bool online = payType_ == 0;
  std::vector<std::string> steps =
      online ? std::vector<std::string>{"提交订单", "在线支付", "商家确认", "美甲服务", "评价晒单"}
             : std::vector<std::string>{"提交订单", "美甲服务", "评价晒单"};
  orderProcessView_ = kit::make<VZOrderProcessView>();
  orderProcessView_->initWithFrame({0, i.maxY() + 5, w, 66}, int64_t(steps.size()), 0, steps);
  addSubview(orderProcessView_);
  // The icon ends at 68, so the steps start at 73 and end at 139. The positions below are counted
  // from here.
  const double stepsBottom = orderProcessView_->frame().maxY();

  struct Tip {
    const char* text;
    bool icon;
  };
  const std::vector<Tip> tips = online ? std::vector<Tip>{{"商家确认订单后，消费密码方可验证使用", true},
                                                          {"商家拒绝订单后，支付定金将退还到您的账户，", true},
                                                          {"消费密码失效", false}}
                                       : std::vector<Tip>{{"预约成功，请按时到美甲店进行美甲服务", true}};
  for (size_t k = 0; k < tips.size(); ++k) {
    auto tip = kit::Button::buttonWithType(kit::ButtonType::Custom);
    // Tips are 25 points apart. Online they start at 159, 184 and 209 and the last ends at 224,
    // while the block starts at 139 + 106 = 245. The single tip of the other variant ends at 174
    // and its block starts at 195. Either way 21 points stay free, so a change in the number of
    // tips needs a matching `gap()`.
    tip->setFrame({30, stepsBottom + 20 + 25 * double(k), w - 60, 15});
    tip->setTitle(tips[k].text, kit::ControlStateNormal);
    tip->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
    tip->titleLabel()->setFont(vzfont::appFont(11));
    tip->setContentHorizontalAlignment(kit::ControlContentHorizontalAlignment::Left);
    tip->setTitleEdgeInsets({0, 6, 0, 0});
    if (tips[k].icon) {
      tip->setImage(kit::Image::imageNamed("pay_success_tips"), kit::ControlStateNormal);
      // The button is w - 60 wide, so this right inset leaves the icon a 30-point strip at the
      // left.
      tip->setImageEdgeInsets({0, 0, 0, w - 90});
    } else {
      // This line continues the sentence of the tip above it, so it has no icon and is indented
      // instead.
      tip->setContentEdgeInsets({0, 15, 0, 0});
    }
    addSubview(tip);
    tipButtons_.push_back(tip);
  }

  orderInfoBackView_ = vzfeed::child<kit::View>(self, {0, stepsBottom + gap(), w, 100});
  orderInfoBackView_->setBackgroundColor(kit::Color::whiteColor());
  orderInfoBackView_->setTag(kInfoTag);
  auto laceTop = vzfeed::child<kit::ImageView>(orderInfoBackView_, {0, 0, w, 3});
  laceTop->setImage(kit::Image::imageNamed("orderResultLaceTop"));
  // Starts 5 points above the block's bottom edge and is 10 high, so the lace hangs over the edge
  // by 5.
  auto laceBottom = vzfeed::child<kit::ImageView>(orderInfoBackView_, {0, 100 - 5, w, 10});
  laceBottom->setImage(kit::Image::imageNamed("orderResultLaceBottom"));
  // The tag is how the fill finds this lace again to move it when the block grows.
  laceBottom->setTag(kLaceTag);

  orderNameAndPhoneLabel_ = label(orderInfoBackView_, {15, 16, w - 30, 16}, 14, 0x333333);
  orderNameAndPhoneLabel_->setLineBreakMode(kit::LineBreakMode::TruncateMiddle);
  // Each row is placed from the one before: the name ends at 32, the time at 59 and the address at
  // 86, inside the initial height of 100.
  orderTimeLabel_ = infoRow(orderInfoBackView_, "预约时间：", orderNameAndPhoneLabel_->frame().maxY() + 12, 15);
  orderAddressLabel_ = infoRow(orderInfoBackView_, "服务地址：", orderTimeLabel_->frame().maxY() + 12, 15);
  orderAddressLabel_->setNumberOfLines(2);
  orderAddressLabel_->setLineBreakMode(kit::LineBreakMode::TruncateTail);
  orderAddressLabel_->setBackgroundColor(kit::Color::clearColor());

  kit::Rect f = frame;
  // The height passed in is replaced by what the content needs: 245 + 100 + 20 = 365 online, 195 +
  // 100 + 20 = 315 otherwise.
  f.size.height = orderInfoBackView_->frame().maxY() + 20;
  setFrame(f);
}

void VZOrderResultHeaderView::assigmentOrderResultHeaderViewWith(const std::shared_ptr<VZSubscribeDetailItem>& item,
                                                                 bool isOrderToHome) {
  static const VZSubscribeDetailItem kNone;
  const VZSubscribeDetailItem& o = item ? *item : kNone;
  const auto& util = *VZStringUtil::shareInstance();
  const auto text = [&](const std::optional<std::string>& t) { return util.isNONil(t) ? *t : std::string(); };
  orderNameAndPhoneLabel_->setText(text(o.servedName()) + "  " + text(o.servedMobile()));
  orderTimeLabel_->setText(VZTimeParser::shareInstance()->parserSubscribeTime(o.subscribe_time));
  // The step after "提交订单" is done once the booking was paid online (a free booking too).
  if (payType_ == 0)
    orderProcessView_->setSelectedIndex(o.payed_price.value_or(0) > 0 || util.isNONil(o.pay_party_str) ? 1 : 0);

  const std::string address = text(isOrderToHome ? o.subscribe_address : o.store_address);
  kit::Rect a = orderAddressLabel_->frame();
  const double h = textHeight(address, a.size.width);
  // From 27 points on the text counts as two lines and gets 30, the most the label shows; longer
  // text is cut at its end. A measured 46 becomes 30, while 16 stays 16.
  a.size.height = h >= 27 ? 30 : h;
  orderAddressLabel_->setFrame(a);
  orderAddressLabel_->setText(address);
  // The initial block already has room for one 15-point line, so only the second line adds height.
  double growth = h >= 27 ? 15 : 0;

  if (util.isNONil(o.user_description)) {
    // The remark row exists only once a booking has a remark. It is created and counted into the
    // growth a single time; a later fill just replaces its text.
    if (!orderRemarkLabel_) {
      // Hangs below the address, so the address must have its final height by now.
      orderRemarkLabel_ = infoRow(orderInfoBackView_, "备注信息：", a.maxY() + 12, 15);
      orderRemarkLabel_->setNumberOfLines(2);
      orderRemarkLabel_->setLineBreakMode(kit::LineBreakMode::TruncateTail);
      orderRemarkLabel_->setBackgroundColor(kit::Color::clearColor());
      kit::Rect r = orderRemarkLabel_->frame();
      const double rh = textHeight(*o.user_description, r.size.width);
      r.size.height = rh >= 27 ? 30 : rh;
      orderRemarkLabel_->setFrame(r);
      // The space above, the row itself and the space below. A two-line remark adds 12 + 30 + 5 =
      // 47, and together with a two-line address the block grows by 62, from 100 to 162.
      growth += 12 + r.size.height + 5;
    }
    orderRemarkLabel_->setText(*o.user_description);
  }

  if (growth == 0) return;
  kit::Rect block = orderInfoBackView_->frame();
  block.size.height += growth;
  orderInfoBackView_->setFrame(block);
  if (auto lace = orderInfoBackView_->viewWithTag(kLaceTag)) {
    kit::Rect l = lace->frame();
    // Restores the 5-point overlap at the new bottom edge; in a block of 162 the lace starts at
    // 157.
    l.origin.y = block.size.height - 5;
    lace->setFrame(l);
  }
  kit::Rect f = frame();
  // The header grows by the same amount as the block, which keeps the 20 points below it.
  f.size.height += growth;
  setFrame(f);
}

void VZOrderResultHeaderView::addCycleActivityView(const std::vector<std::shared_ptr<VZBannerItem>>& banners) {
  std::vector<std::shared_ptr<kit::Object>> items;
  // With two or more banners the last is repeated in front and the first at the end, so A, B, C
  // becomes C, A, B, C, A. A single banner gets no copies and does not play by itself, and the
  // size check also keeps `front` and `back` off an empty list.
  const bool autoPlay = banners.size() >= 2;
  if (autoPlay) items.push_back(banners.back());
  items.insert(items.end(), banners.begin(), banners.end());
  if (autoPlay) items.push_back(banners.front());
  // A second call replaces the strip instead of stacking another on top.
  if (focusImageView_) focusImageView_->removeFromSuperview();
  focusImageView_ = kit::make<SGFocusImageFrame>();
  // Taken from the steps, not from the block's current position, so repeated calls do not push the
  // block further down. Online the strip starts at 245 and the block moves to 325.
  const double top = orderProcessView_->frame().maxY() + gap();
  focusImageView_->initWithFrame({0, top, vzscreen::width(), kBannerHeight},
                                 std::dynamic_pointer_cast<SGFocusImageFrameDelegate>(self<VZOrderResultHeaderView>()),
                                 items, autoPlay);
  addSubview(focusImageView_);
  kit::Rect block = orderInfoBackView_->frame();
  block.origin.y = focusImageView_->frame().maxY();
  orderInfoBackView_->setFrame(block);
}

void VZOrderResultHeaderView::foucusImageFrame(SGFocusImageFrame&, long index) {
  // The delegate is held weakly; once it is gone, taps are dropped.
  if (auto d = delegate()) d->clickCycleActivityWithIndex(index);
}
