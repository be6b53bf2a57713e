/*
 * Builds a card with one tappable row per deal and passes a tapped row's index to a weakly held
 * delegate. The index travels as a view tag: setOtherArray adds kRowTag to it and tapSelf takes it
 * off again.
 */
#include "deal/VZOtherVoucher.h"

#include "deal/otherCell.h"
#include "foundation/values/VZMoney.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/views/TapGestureRecognizer.h"
#include "service/orders/VZCouponsItem.h"
#include "ui/controls/UICustomLineLabel.h"
#include "ui/controls/customDelegate.h"

namespace {

// An absent amount leaves the bare currency sign.
std::string yuan(const std::optional<int64_t>& fen) {
  return "￥" + (fen ? vzmoney::shortYuanText(*fen) : std::string());
}

}  // namespace

void VZOtherVoucher::initWithFrame(const kit::Rect& frame) {
  VZCustomView::initWithFrame(frame);
  title_Label()->setText("TA们家的其他团购券");
  // Taps on the card outside its rows land here and report nothing.
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, [](kit::GestureRecognizer&) {});
  addGestureRecognizer(tap);
}

void VZOtherVoucher::setOtherArray(const std::optional<std::vector<std::shared_ptr<VZCouponsItem>>>& deals) {
  if (!deals) return;
  otherArray_ = *deals;
  const double w = frame().size.width;
  for (size_t i = 0; i < otherArray_.size(); ++i) {
    const auto& deal = otherArray_[i];
    auto row = kit::make<otherCell>();
    // Rows start 40 points down, and the card's final height counts the same 40.
    row->initWithFrame({0, otherCell::kHeight * double(i) + 40, w, otherCell::kHeight});
    const int64_t tag = kRowTag + int64_t(i);
    row->setTag(tag);
    // A null deal still gets a blank row, so row numbers keep matching the positions in
    // otherArray_.
    if (deal) {
      row->otherNameLabel()->setText(deal->coupons_name.value_or(""));
      row->price_orgin()->setText(yuan(deal->market_price));
      row->setPriceNow(yuan(deal->real_price));
    }
    auto tap = kit::make<kit::TapGestureRecognizer>();
    tap->initWithTarget(this,
                        kit::guard(weakSelf<VZOtherVoucher>(), [this, tag](kit::GestureRecognizer&) { tapSelf(tag); }));
    row->addGestureRecognizer(tap);
    addSubview(row);
  }
  auto f = frame();
  setFrame({f.origin.x, f.origin.y, w, otherCell::kHeight * double(otherArray_.size()) + 40});
}

// Tag 6002 reports index 2; nothing happens once the delegate is gone.
void VZOtherVoucher::tapSelf(int64_t tag) {
  if (auto d = delegate()) d->didSelectOtherVoucher(tag - kRowTag);
}
