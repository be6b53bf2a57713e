/*
 * Lays out the top block of a bought voucher at fixed coordinates and fills it from an order
 * record. initWithFrame makes the labels and pictures once; dataWithObject then changes only
 * texts, the cover, visibility and the block's height, so it has to come after initWithFrame. The
 * tap area is a separate step for the caller, and its tap ends in the callback held in
 * enterVocherShotBlock_.
 */
#include "deal/VZMyVoucheTop.h"

#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/CreateWidget.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "service/VZInterface.h"
#include "service/orders/VZCouponsItem.h"

namespace {

// Receipt line n, counted from 0, starts at 165 + 24 * n, so the five lines start at 165, 189,
// 213, 237 and 261. Both the built and the filled height follow from these values.
constexpr double kReceiptTop = 165;
constexpr double kReceiptStep = 24;
constexpr double kReceiptHeight = 12;
constexpr double kBottomGap = 22;

std::shared_ptr<kit::ImageView> picture(const kit::Rect& frame, const std::string& name) {
  return vzview::picture(frame, kit::Image::imageNamed(name));
}

// The local wall-clock time of a server date, as far as it converts; the text itself otherwise.
std::string localTime(const std::string& text) {
  return VZStringUtil::convertToUserDefaultTime(text).value_or(text);
}

// Cuts a text to its first units: with 10, a date and time of 19 units keeps the leading 10, and a
// text of 10 units or fewer comes back whole.
std::string firstUnits(const std::string& text, int64_t units) {
  return kit::text::length(text) > units ? kit::text::prefix(text, units) : text;
}

}  // namespace

void VZMyVoucheTop::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::whiteColor());
  const double w = frame.size.width;
  const auto white = kit::Color::whiteColor();
  voucherImageView_ = kit::make<kit::ImageView>();
  voucherImageView_->initWithFrame({10, 13, 101, 83});
  voucherImageView_->setBackgroundColor(white);
  // Aspect fill lets a picture overflow the 101 by 83 frame; clipping cuts off the excess.
  voucherImageView_->setClipsToBounds(true);
  voucherImageView_->setContentMode(kit::ContentMode::ScaleAspectFill);
  addSubview(voucherImageView_);
  orderTitleLabel_ = CreateWidget::createLabelWith({124, 10, w - 129, 30}, 13, white, colorWithHex(0x333333));
  orderTitleLabel_->setNumberOfLines(2);
  addSubview(orderTitleLabel_);
  addSubview(picture({127, 50, 13, 17}, "3tag_money@2x"));
  orderPriceLabel_ = CreateWidget::createLabelWith({148, 48, 85, 21}, 21, white, colorWithHex(0xFF4770));
  addSubview(orderPriceLabel_);
  orderCountLabel_ = CreateWidget::createLabelWith({233, 53, 70, 11}, 11, std::nullopt, colorWithHex(0x999999));
  addSubview(orderCountLabel_);
  validityLabel_ = CreateWidget::createLabelWith({124, 84, w - 124, 11}, 11, white, colorWithHex(0x999999));
  addSubview(validityLabel_);
  addSubview(picture({15, 106, w - 30, 1}, "3tagbaseLine@2x"));
  const struct {
    double x;
    const char* text;
  } promises[] = {{16, "支持随时退款"}, {166, "支持过期退款"}};
  for (const auto& p : promises) {
    auto icon = picture({p.x, 116, 18, 18}, "3tag_voucherpro@2x");
    icon->setBackgroundColor(white);
    addSubview(icon);
    auto text = CreateWidget::createLabelWith({p.x + 23, 119, 100, 11}, 11, std::nullopt, colorWithHex(0x65C07A));
    text->setText(p.text);
    addSubview(text);
  }
  addSubview(picture({15, 144, w - 30, 0.5}, "3tagbaseLine@2x"));
  int line = 0;
  // The loop writes through the members' addresses, so the order in this list is the order on
  // screen. The paid amount must stay last, because the height below is taken from its bottom
  // edge.
  for (auto* receipt : {&orderID_label_, &buyTimeLabel_, &countLabel_, &original_Price_, &realPayLabel_}) {
    *receipt = CreateWidget::createLabelWith({15, kReceiptTop + kReceiptStep * line++, 280, kReceiptHeight}, 12,
                                             std::nullopt, colorWithHex(0x999999));
    addSubview(*receipt);
  }
  // The height passed in is dropped: with all five lines the block ends at 261 + 12 + 22 = 295.
  setFrame({frame.origin.x, frame.origin.y, w, realPayLabel_->frame().maxY() + kBottomGap});
}

void VZMyVoucheTop::dataWithObject(const std::shared_ptr<VZCouponsItem>& item, int64_t state) {
  if (!item) return;
  const auto& util = *VZStringUtil::shareInstance();
  const std::string cover = VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("") +
                            item->coupons_cover.value_or("") + "_300_300";
  auto weak = weakSelf<VZMyVoucheTop>();
  // The callback captures a bare this, so it goes through kit::guard with a weak handle instead of
  // keeping the view alive during the download. A null image leaves the image view as it was.
  imageWithUrlStr(voucherImageView_, cover, nullptr, nullptr,
                  kit::guard(weak, [this](kit::ImagePtr image, std::optional<kit::Error>, lq::ImageCacheType, bool,
                                          const std::string&) {
                    if (image) voucherImageView_->setImage(image);
                  }));
  orderTitleLabel_->setText(item->coupons_name.value_or(""));
  const std::string amount = vzmoney::yuanText(item->order_price.value_or(0));
  orderPriceLabel_->setText(amount);
  const std::string count = item->total_items_num ? std::to_string(*item->total_items_num) : "";
  orderCountLabel_->setText("数量：" + count);
  // Both ends must be present before they are dereferenced; if either is missing, the label keeps
  // its previous text.
  if (util.isNONil(item->valid_period_end) && util.isNONil(item->valid_period_begin))
    validityLabel_->setText("有效期：" + firstUnits(localTime(*item->valid_period_begin), 10) + "至" +
                            firstUnits(localTime(*item->valid_period_end), 10));
  orderID_label_->setText("订单编号：" + item->order_id.value_or(""));
  // The presence check has to stand first, because the length check dereferences the text.
  if (util.isNONil(item->create_time) && kit::text::length(*item->create_time) > 14)
    buyTimeLabel_->setText("下单时间：" + localTime(*item->create_time));
  countLabel_->setText("      数量：" + count);
  original_Price_->setText("      总价：" + amount + "元");
  // These two states hide the paid line, and the block then ends under the total: 237 + 12 + 22 =
  // 271 instead of 295. The height is worked out anew on each call, so it grows back when the
  // state changes.
  const bool unpaid = state == kUnpaid || state == kCancelled;
  realPayLabel_->setHidden(unpaid);
  if (!unpaid) realPayLabel_->setText("      实付：" + vzmoney::yuanText(item->payed_price.value_or(0)) + "元");
  const double bottom = (unpaid ? original_Price_ : realPayLabel_)->frame().maxY() + kBottomGap;
  auto f = frame();
  setFrame({f.origin.x, f.origin.y, f.size.width, bottom});
}

// Call this after initWithFrame, so that the button lies above the labels and pictures. The left
// inset of s - 35 pushes the arrow towards the right edge of the screen.
void VZMyVoucheTop::addButtonEnterVoucherShot() {
  const double s = kit::Screen::main().bounds().size.width;
  enterButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  enterButton_->initWithFrame({0, 0, s, 110});
  enterButton_->setBackgroundColor(kit::Color::clearColor());
  enterButton_->setImage(vzscreenscale::scaledResource("3tagMeRightArrow"), kit::ControlStateNormal);
  enterButton_->setImageEdgeInsets({5, s - 35, 0, 0});
  enterButton_->addTarget(this,
                          std::function<void()>(kit::guard(weakSelf<VZMyVoucheTop>(), [this] { enterVoucher(); })),
                          kit::ControlEventTouchUpInside);
  addSubview(enterButton_);
}

void VZMyVoucheTop::enterVoucher() {
  if (enterVocherShotBlock_) enterVocherShotBlock_();
}
