/*
 * Stacks a row for each consumption code under the card's title and routes a tap from the row's
 * handler to the card's delegate. The delegate is looked up at tap time, so it may be set after
 * the rows are built.
 */
#include "deal/myCouponsView.h"

#include "deal/codeView.h"
#include "kit/controls/Label.h"
#include "service/orders/consumeItem.h"
#include "ui/controls/customDelegate.h"

void myCouponsView::initWithFrame(const kit::Rect& frame) {
  VZCustomView::initWithFrame(frame);
  title_Label()->setText("团购券");
  setBackgroundColor(kit::Color::whiteColor());
}

void myCouponsView::codeWithData(const std::vector<std::shared_ptr<consumeItem>>& codes) {
  coupons_ = codes;
  const double w = frame().size.width;
  for (size_t i = 0; i < codes.size(); ++i) {
    auto row = kit::make<codeView>();
    // Rows start under the 33-point title strip: the third one (i = 2) sits at 33 + 80 = 113.
    row->initWithFrame({0, 33 + kRowHeight * static_cast<double>(i), w, kRowHeight});
    const bool unused = codes[i] && codes[i]->item_status == 1;
    // The card keeps the rows and their handlers, so a strong capture would be a cycle.
    std::weak_ptr<myCouponsView> weak = weakSelf<myCouponsView>();
    row->dataWithObject(codes[i], [unused, weak](const std::string& secret) {
      auto self = weak.lock();
      if (!unused || !self) return;
      if (auto d = self->delegate()) d->clickQRCodeActinWith(secret);
    });
    addSubview(row);
    rows_.push_back(row);
  }
  auto f = frame();
  setFrame({f.origin.x, f.origin.y, w, 33 + kRowHeight * static_cast<double>(codes.size())});
}
