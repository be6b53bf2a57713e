/*
 * Fills the card with one of two contents, chosen by setType: a web view for the deal's page, or
 * captioned rows for an order. The web view only exists after setType(0), so that has to come
 * before setDetailSring, which otherwise stores the text without loading anything. The order rows
 * start with empty values, which are to be filled through the kept labels.
 */
#include "ui/deal/VZVoucherDetail.h"

#include "foundation/views/CreateWidget.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Label.h"
#include "kit/lists/ScrollView.h"
#include "kit/web/WebView.h"
#include "service/VZInterface.h"

namespace {

// Every kind of data the web view can detect: telephone numbers, links, addresses, events.
constexpr unsigned kAllDataDetectors = ~0u;

}  // namespace

void VZVoucherDetail::initWithFrame(const kit::Rect& frame) {
  VZCustomView::initWithFrame(frame);
  title_Label()->setText("团购券详情");
}

// Adds its views on top of those from an earlier call, since nothing is removed first.
void VZVoucherDetail::setType(int64_t type) {
  type_ = type;
  if (type == 0)
    setNormalDetail();
  else if (type == 1)
    setMyVoucherDetail();
}

void VZVoucherDetail::setNormalDetail() {
  detailWeb_ = kit::make<kit::WebView>();
  // Only the web view gets a height here; the card's own frame stays as it was, unlike in
  // setMyVoucherDetail.
  detailWeb_->initWithFrame({0, 36, frame().size.width, 150});
  detailWeb_->setBackgroundColor(kit::Color::whiteColor());
  detailWeb_->scrollView()->setScrollEnabled(false);
  detailWeb_->scrollView()->setScrollsToTop(false);
  detailWeb_->setScalesPageToFit(true);
  detailWeb_->setDataDetectorTypes(kAllDataDetectors);
  addSubview(detailWeb_);
}

void VZVoucherDetail::setMyVoucherDetail() {
  const double w = frame().size.width;
  // Captions are not kept, as their text is fixed; `value` below returns its label so that it can
  // be stored and filled later.
  auto caption = [this](const kit::Rect& frame, const char* text, std::optional<kit::Color> colour = std::nullopt) {
    auto l = CreateWidget::createLabelWith(frame, 15, std::nullopt, colour);
    l->setText(text);
    addSubview(l);
  };
  auto value = [this](const kit::Rect& frame, double size, kit::TextAlignment alignment) {
    auto l = CreateWidget::createLabelWith(frame, size, std::nullopt, std::nullopt);
    l->setTextAlignment(alignment);
    addSubview(l);
    return l;
  };
  const auto right = kit::TextAlignment::Right;
  // The red band behind the last line.
  auto band = vzview::filled({0, 190, w, 35}, kit::Color::redColor());
  // Added before the labels so that the row at 190 is drawn over it.
  addSubview(band);
  caption({15, 40, 60, 30}, "订单号:");
  orderNumber_ = value({70, 40, w - 70, 30}, 15, kit::TextAlignment::Left);
  orderDetail_ = value({10, 70, w - 110, 30}, 14, kit::TextAlignment::Left);
  orderDetail_->setNumberOfLines(1);
  // The right-aligned values all end 5 from the card's edge, here w - 105 + 100.
  order_price_ = value({w - 105, 70, 100, 30}, 15, right);
  caption({15, 100, 60, 30}, "数量:");
  order_quantity_ = value({w - 65, 100, 60, 30}, 15, right);
  caption({15, 130, 60, 30}, "总价:");
  order_sum_ = value({w - 145, 130, 140, 30}, 15, right);
  caption({15, 160, 60, 30}, "-优惠:");
  order_Promotion_ = value({w - 145, 160, 140, 30}, 15, right);
  caption({15, 190, 100, 30}, "订单金额:", kit::Color::whiteColor());
  order_total_ = value({w - 145, 190, 140, 30}, 15, right);
  order_total_->setTextColor(kit::Color::whiteColor());
  auto f = frame();
  // 225 is the bottom of the band, 190 + 35; a new row has to move both.
  setFrame({f.origin.x, f.origin.y, w, 225});
}

void VZVoucherDetail::setDetailSring(const std::string& text) {
  detailSring_ = text;
  if (!detailWeb_) return;
  const std::string base = VZInterface::sharedInstance()->getAPIWithKey("onLineCouponsDetailUrl").value_or("");
  // The id goes straight after the base, so the configured address must end where the id belongs
  // and have its query already begun for "&type=1" to join it.
  detailWeb_->loadRequest(kit::URLRequest::requestWithURL(base + text + "&type=1"));
}
