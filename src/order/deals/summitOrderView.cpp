/*
 * Keeps a quantity and the total derived from it in step. The text field is the only store of the
 * quantity: button presses and edits both read it back, correct it and end in showQuantity, which
 * rewrites the field and the total label and publishes the total to the observers. The price has
 * to be set through setPer_price before the totals mean anything. Observers are kept with an owner
 * pointer that serves only as a key for removal.
 */
#include "order/deals/summitOrderView.h"

#include <algorithm>
#include <climits>

#include "foundation/values/VZMoney.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Notification.h"
#include "kit/text/Text.h"
#include "kit/views/Layer.h"
#include "lq/Convert.h"
#include "ui/controls/VZFeedViews.h"

namespace {

constexpr const char* kAllowed = "0123456789\n";

std::shared_ptr<kit::Label> caption(const std::shared_ptr<kit::View>& parent, const kit::Rect& frame,
                                    const std::string& text) {
  auto label = vzfeed::label(parent, frame, 14, 0x666666);
  label->setText(text);
  return label;
}

std::shared_ptr<kit::Label> value(const std::shared_ptr<kit::View>& parent, const kit::Rect& frame) {
  auto label = vzfeed::label(parent, frame, 14, 0x333333);
  label->setTextAlignment(kit::TextAlignment::Right);
  return label;
}

std::shared_ptr<kit::Button> stepButton(const std::string& picture) {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->setImage(vzscreenscale::scaledResource(picture), kit::ControlStateNormal);
  // The pressed picture is found by name: "minus" needs a "minus_hit" beside it.
  button->setImage(vzscreenscale::scaledResource(picture + "_hit"), kit::ControlStateHighlighted);
  return button;
}

}  // namespace

summitOrderView::~summitOrderView() {
  // The notification block set up in initWithFrame holds a raw `this`, so it must be gone before
  // the view is.
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void summitOrderView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  vzview::panel(*this);
  const double w = frame.size.width;
  auto me = self<kit::View>();

  caption(me, {15, 0, 60, 44}, "单价");
  orderPrice_ = value(me, {w - 15 - 100, 0, 100, 44});
  vzfeed::strip(me, {15, 44, w - 15, 0.5}, 0xDFDFDF);

  caption(me, {15, 45, 30, 44}, "数量");
  // The stepper takes 34 + 3 + 56 + 3 + 34 = 130 pt and a 15 pt margin, hence 145; at width 320 it
  // starts at 175. A change to one of these widths has to be carried into this number.
  const double minusX = w - 145;
  inventoryCountLabel_ = vzfeed::label(me, {45, 45, std::max(0.0, minusX - 5 - 45), 44}, 12, 0x999999);
  minusBtn_ = stepButton("minus");
  minusBtn_->setFrame({minusX, 45 + (44 - 33) / 2.0, 34, 33});
  addSubview(minusBtn_);
  orderCount_ = kit::make<kit::TextField>();
  orderCount_->initWithFrame({minusX + 34 + 3, 45 + (44 - 30) / 2.0, 56, 30});
  orderCount_->setFont(vzfont::appFont(14));
  orderCount_->setTextColor(colorWithHex(0x333333));
  orderCount_->setTextAlignment(kit::TextAlignment::Center);
  orderCount_->setKeyboardType(kit::KeyboardType::NumberPad);
  orderCount_->layer()->setCornerRadius(4);
  orderCount_->layer()->setBorderWidth(1);
  orderCount_->layer()->setBorderColor(colorWithHex(0xDFDFDF));
  orderCount_->setText("1");
  addSubview(orderCount_);
  plusBtn_ = stepButton("plus");
  plusBtn_->setFrame({minusX + 34 + 3 + 56 + 3, 45 + (44 - 33) / 2.0, 34, 33});
  addSubview(plusBtn_);
  vzfeed::strip(me, {15, 90, w - 15, 0.5}, 0xDFDFDF);

  caption(me, {15, 90, 60, 44}, "总价:");
  orderTotal_ = value(me, {w - 15 - 140, 90, 140, 44});

  // The buttons belong to this view, so blocks holding it strongly would keep both alive for good.
  auto weak = weakSelf<summitOrderView>();
  minusBtn_->addTarget(
      this,
      [weak] {
        if (auto v = weak.lock()) v->orderCountChange(v->minusBtn_);
      },
      kit::ControlEventTouchUpInside);
  plusBtn_->addTarget(
      this,
      [weak] {
        if (auto v = weak.lock()) v->orderCountChange(v->plusBtn_);
      },
      kit::ControlEventTouchUpInside);
  // Overwrites a maximum set earlier, so setMaxCount has to come after initWithFrame.
  maxCount_ = kDefaultMaxCount;
  // `me` is typed as kit::View, which is unrelated to the delegate interface, so only a dynamic
  // cast gets from one base to the other.
  orderCount_->setDelegate(std::dynamic_pointer_cast<kit::TextFieldDelegate>(me));
  kit::NotificationCenter::defaultCenter().addObserver(
      this, kit::kTextFieldTextDidChangeNotification,
      [this](const kit::Notification& n) { textFieldTextDidChangeOneCI(n); }, orderCount_.get());
  setFrame({frame.origin.x, frame.origin.y, w, kHeight});
}

// The total is the price text itself, not multiplied by the field's quantity, and it is published
// unformatted: "59.90" goes out as "59.90", while showQuantity publishes the short form.
void summitOrderView::setPer_price(const std::string& price) {
  per_price_ = price;
  orderPrice_->setText("￥" + price);
  orderTotal_->setText("￥" + price);
  publish(price);
}

void summitOrderView::addTotalStringObserver(const void* owner, TotalObserver observer) {
  observers_.emplace_back(owner, std::move(observer));
}

void summitOrderView::removeTotalStringObserver(const void* owner) {
  std::erase_if(observers_, [owner](const auto& entry) { return entry.first == owner; });
}

void summitOrderView::publish(std::string total) {
  // The new value is stored before the observers run, so totalString() already agrees with what
  // they are told.
  auto old = std::move(totalString_);
  totalString_ = std::move(total);
  // A copy: an observer may stop observing while it hears of the change.
  const auto observers = observers_;
  for (const auto& [owner, observer] : observers) {
    if (observer) observer(totalString_, old);
  }
}

int64_t summitOrderView::quantityOf(const std::string& text) {
  // An overlong entry is cut to the int range: "99999999999" becomes 2147483647.
  return std::clamp<int64_t>(lq::convert::integerValue(text), INT_MIN, INT_MAX);
}

void summitOrderView::showQuantity(int64_t n) {
  // Counting in whole fen keeps the product exact: a price of "59.9" is 5990 fen, times 2 is
  // 11980, published as "119.8". A price that can't be read counts as 0.
  int64_t fen = 0;
  // A product past int64_t (a nonsense price) clamps rather than wraps.
  if (__builtin_mul_overflow(vzmoney::fenFromText(per_price_).value_or(0), n, &fen)) fen = INT64_MAX;
  orderTotal_->setText("￥" + vzmoney::yuanText(fen));
  // Writing the number back also tidies the typed text: "05" becomes "5".
  orderCount_->setText(std::to_string(n));
  publish(vzmoney::shortYuanText(fen));
}

void summitOrderView::orderCountChange(const std::shared_ptr<kit::Button>& sender) {
  int64_t n = quantityOf(orderCount_->text());
  // Every sender other than the minus button counts as plus.
  if (sender == minusBtn_) {
    if (n > 0) --n;
  } else if (static_cast<uint64_t>(n) < maxCount_) {
    // With a maximum of 100, 99 becomes 100 and 100 stays. The unsigned cast turns a negative
    // quantity into a huge one, so it is not raised either.
    ++n;
  }
  showQuantity(n);
}

bool summitOrderView::shouldChangeCharactersInRange(kit::TextField& field, kit::Range range,
                                                    const std::string& replacement) {
  (void)range;
  // Saved before the verdict below, since textFieldTextDidChangeOneCI needs the earlier text once
  // the edit has gone through.
  lastText_ = field.text();
  // The replacement is taken or refused as a whole: "12" passes, "1a" does not, and the empty text
  // of a deletion has nothing to refuse.
  return replacement.find_first_not_of(kAllowed) == std::string::npos;
}

void summitOrderView::textFieldTextDidChangeOneCI(const kit::Notification& notification) {
  (void)notification;
  int64_t n = quantityOf(orderCount_->text());
  // With a maximum of 100, typing a 0 after "12" gives 120, which goes back to 12. A negative
  // number casts to a huge one and falls back too.
  if (static_cast<uint64_t>(n) > maxCount_) n = quantityOf(lastText_);
  showQuantity(n);
}
