/*
 * Turns a chosen quantity of refundable codes and the ticked reasons into one refund request. The
 * price of a single code is worked out when the view loads and kept in refundUnitFen_, so the item
 * has to be set before that. Ticks arrive through the delegate call, the confirm button leads
 * through a warning to the request, and the quantity is read from its field only then. Amounts
 * stay whole fen until they are written into the request. Success returns to the coupon list if it
 * is on the navigation stack.
 */
#include "order/refunds/VZDrawbackController.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "kit/views/Layer.h"
#include "order/coupons/VZMyCouponsListVC.h"
#include "order/deals/summitOrderView.h"
#include "pay/VZPayService.h"
#include "service/orders/consumeItem.h"
#include "service/orders/myCouponsItem.h"
#include "ui/VZRoutes.h"
#include "ui/lists/VScrollView.h"
#include "ui/order/drawbackReason.h"
#include "umeng/MobClick.h"

using nlohmann::json;

namespace {

constexpr const char* kEnterPage = "进入退款页面";
constexpr const char* kLeavePage = "离开退款页面";
constexpr const char* kNoReason = "请选择退款原因";
constexpr const char* kUnderOneFen = "退款金额不足一分!";

// a / b in whole fen, rounded half away from zero; 0 without a positive divisor.
int64_t dividedRounded(int64_t a, int64_t b) {
  // A missing code count arrives here as 0, so this also prevents a division by zero.
  if (b <= 0) return 0;
  const int64_t q = a / b, r = a % b;
  // Twice the remainder is compared with the divisor to stay in integers: 1000 / 3 leaves 1, and 2
  // < 3 keeps 333; 1000 / 6 leaves 4, and 8 >= 6 lifts 166 to 167. The quotient is cut toward
  // zero, so a negative amount moves down instead: -5 / 2 gives -3.
  if (2 * (r < 0 ? -r : r) >= b) return a < 0 ? q - 1 : q + 1;
  return q;
}

// An amount in fen as "%f" prints it in yuan: six decimals, exact.
std::string sixDecimals(int64_t fen) {
  // The four zeros extend the two decimals of the yuan text: 666 fen, "6.66", becomes "6.660000".
  // No floating point is involved, so no digit can drift.
  return vzmoney::yuanText(fen) + "0000";
}

// The leading integer of the quantity field, as "integerValue" reads it.
int64_t quantityOf(const std::string& text) {
  // Skips leading spaces and stops at the first character that is no digit: " 12a" gives 12, while
  // an empty text or "-3" gives 0.
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  int64_t n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Stops before the next digit could overflow; the digits read so far are the result.
    if (n > (INT64_MAX - 9) / 10) break;
    n = n * 10 + (text[i] - '0');
  }
  return n;
}

}  // namespace

void VZDrawbackController::createModel() {
  // A repeated call keeps the existing service.
  if (payService_) return;
  payService_ = kit::make<VZPayService>();
  payService_->init();
}

int64_t VZDrawbackController::refundableCount() const {
  int64_t count = 0;
  if (!item_) return 0;
  // A null entry or a code without a state is not counted. refundEntries applies the same test, so
  // the limit shown and the codes sent follow one rule.
  for (const auto& code : item_->items_list)
    if (code && code->item_status.value_or(0) == 1) ++count;
  return count;
}

std::vector<std::string> VZDrawbackController::refundEntries(int64_t count) const {
  std::vector<std::string> entries;
  if (!item_) return entries;
  for (const auto& code : item_->items_list) {
    // Tested before a code is added, so a count of 0 or less yields no entries, and a count above
    // the number of refundable codes simply yields all of them.
    if (int64_t(entries.size()) >= count) break;
    if (!code || code->item_status.value_or(0) != 1) continue;
    // Type, root id and id, joined by underscores. A missing part stays empty but keeps its
    // separator: type "a" and id 7 without a root id give "a__7".
    entries.push_back(code->item_type.value_or("") + "_" + code->item_root_id.value_or("") + "_" +
                      (code->item_id ? std::to_string(*code->item_id) : std::string()));
  }
  return entries;
}

void VZDrawbackController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  view()->setBackgroundColor(colorWithHex(0xEBEBEB));
  createModel();
  setTitle("申请退款");
  const double width = view()->bounds().size.width;
  const bool seventhOrLater = vzsystem::isSystem7OrLater();
  // The top inset is set by hand below; an automatic adjustment would come on top of it.
  if (seventhOrLater) setAutomaticallyAdjustsScrollViewInsets(false);

  auto scroll = kit::make<VScrollView>();
  scroll->initWithFrame(view()->bounds());
  scroll->setBackgroundColor(kit::Color::clearColor());
  scroll->setShowsVerticalScrollIndicator(false);
  scroll->setShowsHorizontalScrollIndicator(false);
  scroll->setDelaysContentTouches(false);
  scroll->setContentInset({seventhOrLater ? 64.0 : 44.0, 0, 0, 0});
  view()->addSubview(scroll);
  baseScroView_ = scroll;

  // Without codes or without refundable codes the block shows 0 and 0.00 throughout.
  const int64_t total = item_ ? item_->total_items_num.value_or(0) : 0;
  const int64_t refundable = total > 0 ? refundableCount() : 0;
  // The paid price is spread over all codes of the order, not just the refundable ones: 1000 fen
  // for 3 codes is 333 each, even if only one is left. A positive refundable count implies an
  // item, so it is dereferenced without another test.
  refundUnitFen_ = refundable > 0 ? dividedRounded(item_->pay_price.value_or(0), total) : 0;
  const int64_t unitOrderFen = refundable > 0 ? dividedRounded(item_->order_price.value_or(0), total) : 0;

  topView_ = kit::make<summitOrderView>();
  topView_->initWithFrame({0, 9, width, summitOrderView::kHeight});
  topView_->setMaxCount(uint64_t(refundable));
  topView_->orderCount()->setText(refundable > 0 ? "1" : "0");
  topView_->setPer_price(vzmoney::yuanText(refundUnitFen_));
  if (refundable == 0) topView_->orderTotal()->setText("￥0.00");
  topView_->orderPrice()->setText(vzmoney::yuanText(unitOrderFen));
  baseScroView_->addSubview(topView_);

  refundTip_ = vzlabel::make({7, topView_->frame().maxY() + 8, width - 14, 30}, 12, 0x999999);
  refundTip_->setNumberOfLines(2);
  refundTip_->setText("注：以上费用将在3-10个工作日内退回到原支付账户中，暂不收取手续费");
  // 30 pt high, or as high as its two lines need with the font at hand.
  const double tipHeight = refundTip_->sizeThatFits({width - 14, 100}).height;
  if (tipHeight > 30) {
    auto f = refundTip_->frame();
    // Between 30 and 40 pt the label takes its measured height; 52 would be cut to 40. This has to
    // precede the reason title, whose position is taken from the bottom of this frame.
    f.size.height = std::min(tipHeight, 40.0);
    refundTip_->setFrame(f);
  }
  baseScroView_->addSubview(refundTip_);

  auto reasonTitle = vzlabel::make({7, refundTip_->frame().maxY() + 8, width - 14, 16}, 13, 0x999999);
  reasonTitle->setText("退款原因");
  baseScroView_->addSubview(reasonTitle);

  backReason_ = kit::make<drawbackReason>();
  backReason_->initWithFrame({0, reasonTitle->frame().maxY() + 8, width, 0});
  backReason_->setReasonArray({"买多了/买错了", "计划有变没时间消费", "预约不到", "其他原因"});
  // Handed over as a weak reference: this screen owns the list, and a strong one back would keep
  // both alive.
  backReason_->setDelegate(weakSelf<VZDrawbackController>());
  backReason_->setSupportMultiple(true);
  baseScroView_->addSubview(backReason_);

  confirmButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  confirmButton_->initWithFrame({12, backReason_->frame().maxY() + 20, width - 24, 44});
  confirmButton_->setBackgroundColor(colorWithHex(0xFF4770));
  confirmButton_->setTitle(std::string("确认退款"), kit::ControlStateNormal);
  confirmButton_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  confirmButton_->titleLabel()->setFont(vzfont::appFont(15));
  confirmButton_->layer()->setCornerRadius(5);
  confirmButton_->addTarget(
      this, std::function<void()>(kit::guard(weakSelf<VZDrawbackController>(), [this] { backAlert(); })),
      kit::ControlEventTouchUpInside);
  baseScroView_->addSubview(confirmButton_);
  baseScroView_->setContentSize({width, confirmButton_->frame().maxY() + 9});

  // "完成" over the keyboard of the quantity field.
  toolView_ = vzview::filled({0, 0, width, 30}, colorWithHex(0xF8F8F8));
  auto done = kit::Button::buttonWithType(kit::ButtonType::Custom);
  done->initWithFrame({width - 50, 0, 50, 30});
  done->setTitle(std::string("完成"), kit::ControlStateNormal);
  done->setTitleColor(colorWithHex(0x000000), kit::ControlStateNormal);
  done->titleLabel()->setFont(vzfont::appFont(15));
  // The action gets only a weak handle on the screen, because the screen itself owns the bar that
  // holds this button.
  done->addTarget(toolView_.get(),
                  std::function<void()>(kit::guard(weakSelf<VZDrawbackController>(), [this] { dismissKeyBoard(); })),
                  kit::ControlEventTouchUpInside);
  toolView_->addSubview(done);
  topView_->orderCount()->setInputAccessoryView(toolView_);
}

VZBaseVC::PageAppearance VZDrawbackController::pageAppearance() const {
  return {kEnterPage, kLeavePage, TabBarOnAppear::Hidden};
}

// The text itself is the key, so equal reasons count once, and unticking an absent one changes
// nothing. Ticking A and C, then A off and on again, leaves C, A.
bool VZDrawbackController::selectDrawBackReason(const std::string& reason, bool selected) {
  const auto at = std::find(reasonArray_.begin(), reasonArray_.end(), reason);
  if (selected && at == reasonArray_.end()) reasonArray_.push_back(reason);
  if (!selected && at != reasonArray_.end()) reasonArray_.erase(at);
  return true;
}

void VZDrawbackController::dismissKeyBoard() {
  if (topView_) topView_->orderCount()->resignFirstResponder();
}

// Nothing is sent from here: without a reason it ends in a tip, and otherwise only the alert's
// second button goes on to confirmDrawBack.
void VZDrawbackController::backAlert() {
  if (reasonArray_.empty()) {
    showErrorTip(*this, kNoReason);
    return;
  }
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle("", "退款一旦提交，团购券将不能恢复", {}, std::nullopt, {});
  alert->setTransitionStyle(kit::Alert::kTransitionBounce);
  alert->addButtonWithTitle("取消", kit::AlertActionStyle::Cancel);
  alert->addButtonWithTitle("确定", kit::AlertActionStyle::Default,
                            kit::guard(weakSelf<VZDrawbackController>(), [this] { confirmDrawBack(); }));
  alert->show();
}

// Public and reachable without the alert, so it checks the reasons again. The loading view comes
// after the last check, so that no early return leaves it on screen.
void VZDrawbackController::confirmDrawBack() {
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  json parameters = json::object();
  // A blank order id leaves the key out of the request altogether.
  if (item_ && VZStringUtil::shareInstance()->isNONil(item_->order_id)) parameters["order_id"] = *item_->order_id;
  // Read now rather than when the alert opened, so the request follows the field's present text.
  const int64_t count = quantityOf(topView_ ? topView_->orderCount()->text() : "");
  const auto entries = refundEntries(count);
  std::string list;
  // The comma goes before each entry except the first, as the list is still empty then; the
  // reasons below are joined in the same way.
  for (const auto& entry : entries) list += (list.empty() ? "" : ",") + entry;
  parameters["items_list"] = list;
  if (reasonArray_.empty()) {
    showErrorTip(*this, kNoReason);
    return;
  }
  std::string reasons;
  for (const auto& reason : reasonArray_) reasons += (reasons.empty() ? "" : ",") + reason;
  parameters["reason"] = reasons;
  int64_t amount = 0;
  // An overflowing product counts as 0 and so ends in the tip below instead of being sent.
  // Normally 2 codes at 333 fen make 666, the rounded unit multiplied, not a share of the total
  // rounded anew.
  if (__builtin_mul_overflow(count, refundUnitFen_, &amount)) amount = 0;
  // Nothing below one fen, and never a request without codes.
  if (amount < 1 || entries.empty()) {
    showErrorTip(*this, kUnderOneFen);
    return;
  }
  parameters["coupons_price"] = sixDecimals(amount);

  showLoadingView(*this, std::string("处理中"));
  payService_->refundOrder(parameters,
                           kit::guard(weakSelf<VZDrawbackController>(),
                                      [this](const std::string&, const json&) {
                                        showErrorTip(*this, "退款申请已提交");
                                        if (auto nav = navigationController()) {
                                          // Searches from the bottom of the stack and takes the
                                          // first coupon list. The notification goes out before
                                          // the pop; with no such page on the stack neither
                                          // happens and this screen stays.
                                          for (const auto& screen : nav->viewControllers()) {
                                            if (!std::dynamic_pointer_cast<VZMyCouponsListVC>(screen)) continue;
                                            kit::NotificationCenter::defaultCenter().post(kRefundSuccess);
                                            nav->popToViewController(screen, true);
                                            break;
                                          }
                                        }
                                        hidLoadingView(*this);
                                      }),
                           kit::guard(weakSelf<VZDrawbackController>(), [this](const std::optional<kit::Error>& error,
                                                                               const json& response) {
                             hidLoadingView(*this);
                             auto nav = navigationController();
                             // The error is shown only while a screen of this type is the visible
                             // one, so a late failure does not raise a message over another page.
                             if (nav && std::dynamic_pointer_cast<VZDrawbackController>(nav->visibleViewController()))
                               showNetWrokError(error, response);
                           }));
}
