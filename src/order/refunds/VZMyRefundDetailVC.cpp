/*
 * Shows the refund of one booking order as a single column of blocks. Loading the view starts a
 * request, and its success builds the column from the order handed in beforehand; the answer's own
 * content is not used. Each block is placed from the bottom edge of the one before, so the
 * building order is also the layout order. Taps on the goods and shop blocks come back here and
 * push further pages.
 */
#include "order/refunds/VZMyRefundDetailVC.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZScreen.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/system/Device.h"
#include "lq/Convert.h"
#include "order/VZOrderGoodsDetailShotVC.h"
#include "order/refunds/VZNailInfoView.h"
#include "pay/VZPayService.h"
#include "service/orders/VZSubscribeDetailItem.h"
#include "service/orders/VZSubscribeOrderInfo.h"
#include "service/orders/VZSubscribeOrderPayInfo.h"
#include "service/records/VZImageItem.h"
#include "ui/VZRoutes.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/lists/VZCustomCellView.h"
#include "ui/routes/VZShopRoutes.h"
#include "ui/shop/VZShopInfoView.h"
#include "umeng/MobClick.h"

using nlohmann::json;

namespace {

// Shared by the shop block and the goods block.
constexpr double kBlockHeight = 94;
constexpr int64_t kHairline = 0xDFDFDF;
constexpr const char* kNote = "注：以上费用将在3-10个工作日内退回到原支付账户中，暂不收取手续费";

std::shared_ptr<kit::Label> greyLabel(const kit::Rect& frame, const std::string& text, double size) {
  auto label = vzlabel::clear(frame, size, 0x999999);
  label->setText(text);
  return label;
}

// Hairlines across a block at its top and at its own height.
void edgeLines(const std::shared_ptr<kit::View>& block) {
  const double w = block->frame().size.width;
  vzfeed::strip(block, {0, 0, w, 0.5}, kHairline);
  // The second line starts at the block's full height, for example y = 94 in a block of 94, so it
  // lies just past the lower edge and would vanish if the block clipped its children. The block
  // needs its final frame before this call, as the strips are measured from it.
  vzfeed::strip(block, {0, block->frame().size.height, w, 0.5}, kHairline);
}

// The text is dereferenced only after isNONil accepts it; otherwise an empty string stands in, so
// callers can append the result directly.
std::string blankAsEmpty(const std::optional<std::string>& text) {
  return VZStringUtil::shareInstance()->isNONil(text) ? *text : std::string();
}

}  // namespace

std::string VZMyRefundDetailVC::refundStateText(const VZSubscribeOrderInfo& order) {
  // An order without its info part counts as state 0 and therefore gets the empty text.
  const int64_t status = order.order_info ? order.order_info->status : 0;
  if (status == 5) return "退款中";
  if (status == 6) return "退款完成";
  return "";
}

void VZMyRefundDetailVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  // A service that is already there is kept, and it has to exist before the request in the next
  // step.
  if (!payService_) payService_ = kit::make<VZPayService>();
  getMyOrderDetail();
}

VZBaseVC::PageAppearance VZMyRefundDetailVC::pageAppearance() const {
  return {"进入预约退款详情页面", "离开预约退款详情页面"};
}

void VZMyRefundDetailVC::getMyOrderDetail() {
  // Without an order there is nothing to show, and nothing to ask for.
  if (!userOrderItem_) return;
  const auto& id = userOrderItem_->subscribe_id;
  // A missing booking id is sent as an empty string, so the key is present either way. The success
  // handler holds the page weakly, and the failure handler does nothing.
  payService_->getMyOrderDetail(
      json{{"subscribe_id", id ? std::to_string(*id) : std::string()}},
      kit::guard(weakSelf<VZMyRefundDetailVC>(),
                 [this](const std::string&, const std::shared_ptr<VZSubscribeDetailItem>&) { beginLoadView(); }),
      [](const std::optional<kit::Error>&, const json&) {});
}

void VZMyRefundDetailVC::beginLoadView() {
  // codeLabel_ doubles as the mark that the page is built, so a second answer adds no second set
  // of views.
  if (codeLabel_ || !userOrderItem_) return;  // built once
  const VZSubscribeOrderInfo& order = *userOrderItem_;
  const double width = vzscreen::width();
  const auto me = weakSelf<VZMyRefundDetailVC>();
  setTitle("退款详情");

  // The code, as wide as it measures: a long code is never cut.
  const std::string code = "消费密码：" + blankAsEmpty(order.consume_secret);
  const double codeWidth =
      VZStringUtil::getSizeWith(code, vzfont::appFont(13), {std::numeric_limits<double>::max(), 20}).width;
  // Every later position follows from this one. Starting at 74, the code ends at 94, the shop
  // block runs from 99 to 193, the goods from 193 to 287, the heading from 297 to 317, the amount
  // from 322 to 366, and the note begins at 376.
  const double codeTop = vzsystem::isSystem7OrLater() ? 74 : 10;
  codeLabel_ = greyLabel({15, codeTop, codeWidth, 20}, code, 10);
  view()->addSubview(codeLabel_);

  shopInfoView_ = kit::make<VZShopInfoView>();
  shopInfoView_->initWithFrame({0, codeLabel_->frame().maxY() + 5, width, kBlockHeight}, refundStateText(order),
                               userOrderItem_);
  shopInfoView_->setDelegate(me);
  shopInfoView_->setBackgroundColor(kit::Color::whiteColor());
  view()->addSubview(shopInfoView_);

  // Only the first picture is used; an empty list, a null first entry or a blank id leaves the id
  // empty.
  std::string imageId;
  if (!order.goods_image_list_with_meta.empty() && order.goods_image_list_with_meta.front())
    imageId = blankAsEmpty(order.goods_image_list_with_meta.front()->imageid);
  nailInfoView_ = kit::make<VZNailInfoView>();
  nailInfoView_->initWithFrame({0, shopInfoView_->frame().maxY(), width, kBlockHeight}, imageId,
                               order.goods_title.value_or(""), vzmoney::yuanText(order.goods_price.value_or(0)),
                               vzmoney::yuanText(order.goods_original_price.value_or(0)), true);
  nailInfoView_->setBackgroundColor(kit::Color::whiteColor());
  // The button exists only after initWithFrame of the goods block, so its target cannot be added
  // earlier. The action keeps just a weak handle on the page, which owns the block.
  nailInfoView_->backButton()->addTarget(this, std::function<void()>(kit::guard(me, [this] { enterGoodsShot(); })),
                                         kit::ControlEventTouchUpInside);
  edgeLines(nailInfoView_);
  view()->addSubview(nailInfoView_);

  refundInfoLabel_ = greyLabel({15, nailInfoView_->frame().maxY() + 10, 100, 20}, "退款信息", 13);
  view()->addSubview(refundInfoLabel_);

  // A missing info part or amount is shown as zero fen.
  const int64_t refunded = order.order_info ? order.order_info->total_pay.value_or(0) : 0;
  refundMoneyView_ = kit::make<VZCustomCellView>();
  refundMoneyView_->initWithFrameNameRightStr({0, refundInfoLabel_->frame().maxY() + 5, width, 44}, "退款金额",
                                              "￥" + vzmoney::yuanText(refunded));
  refundMoneyView_->contentLabel()->setTextColor(colorWithHex(0xFF4770));
  refundMoneyView_->setBackgroundColor(kit::Color::whiteColor());
  edgeLines(refundMoneyView_);
  view()->addSubview(refundMoneyView_);

  const double noteWidth = width - 30;
  // Measured at the label's own size of 13 and its own width, with the height left open, so the
  // result is the height of the wrapped text. The label must also allow any number of lines, or
  // the note would stay on one.
  const double noteHeight =
      VZStringUtil::getSizeWith(kNote, vzfont::appFont(13), {noteWidth, std::numeric_limits<double>::max()}).height;
  noteLabel_ = greyLabel({15, refundMoneyView_->frame().maxY() + 10, noteWidth, noteHeight}, kNote, 13);
  noteLabel_->setNumberOfLines(0);
  view()->addSubview(noteLabel_);
}

void VZMyRefundDetailVC::enterGoodsShot() {
  // Without an order no page is pushed; clickRefundOfEnterStore starts with the same test.
  if (!userOrderItem_) return;
  const auto& info = userOrderItem_->order_info;
  auto shot = kit::make<VZOrderGoodsDetailShotVC>();
  shot->initWithShowBackButton(true);
  shot->setOrderID(info && info->order_id ? *info->order_id : std::string("(null)"));
  pushVC(shot);
}

bool VZMyRefundDetailVC::clickRefundOfEnterStore() {
  if (!userOrderItem_) return false;
  const auto& id = userOrderItem_->store_id;
  pushVC(VZRoutes::store(lq::convert::describe(id)));
  // True reports that a page was pushed; false is returned only when there is no order.
  return true;
}
