/*
 * Shows the orders of one kind as a paged table and reports taps on its rows and buttons to a
 * delegate. The kind, cellState_, is fixed before loading and decides the request, the empty text
 * and how a row is drawn. First and further pages go through the same request method, and their
 * rows end up in voucherArray_. rowState settles the state of an order both for drawing and for
 * taps, so the button on a row and the state told to the delegate agree. The list also reloads
 * itself on four notifications.
 */
#include "order/coupons/VZMyVouchersController.h"

#include <nlohmann/json.hpp>

#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZIndex.h"
#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZCells.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Clock.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/lists/TableView.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "order/coupons/VZMyCouponsListVC.h"
#include "pay/VZPayService.h"
#include "service/VZInterface.h"
#include "service/orders/VZCouponsItem.h"

using nlohmann::json;

namespace {

constexpr const char* kReuse = "cell";
// Each list whose view has loaded listens to all of these, whatever its kind. An order that
// changes state may have to leave one list and appear in another, so reloading just the list on
// screen would not do.
constexpr const char* kReloadNotifications[] = {"CancelGroupOrderSuccessName", "kRefundCounpusSuccessName",
                                                "kOrderResultBackToMyOrderListNotificationName",
                                                "EvalutionSuccessNotificationName"};

kit::Font rowFont() {
  return vzfont::appFont(13);
}

// The label is added with an empty frame; the caller has to place it afterwards.
std::shared_ptr<kit::Label> rowLabel(kit::View& parent, uint32_t color) {
  auto label = vzlabel::make({}, rowFont(), colorWithHex(color));
  label->setBackgroundColor(kit::Color::whiteColor());
  parent.addSubview(label);
  return label;
}

// A validity bound in local time, cut to its date.
std::string dateOf(const std::string& bound) {
  // The conversion to local time comes before the cut, since the shift can move a bound to another
  // day. Of a text like "2015-06-01 08:30:00" the first ten characters stay, "2015-06-01". A bound
  // that can't be converted gives an empty text.
  const std::string local = VZStringUtil::convertToUserDefaultTime(bound).value_or("");
  return kit::text::length(local) > 10 ? kit::text::prefix(local, 10) : local;
}

}  // namespace

// ---- The row ----

void VZMyVoucherCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  setBackgroundColor(kit::Color::clearColor());
  contentView()->setBackgroundColor(kit::Color::clearColor());
  const double w = kit::Screen::main().bounds().size.width;
  const auto grey = kit::Color::white(214.0 / 255);

  // The white box starts 12 points down in the clear cell, which leaves the gap between rows. All
  // frames below are relative to this box.
  bgView_ = vzview::filled({0, 12, w, kHeight - 12}, kit::Color::whiteColor());
  contentView()->addSubview(bgView_);

  order_idLabel_ = rowLabel(*bgView_, 0x666666);
  order_idLabel_->setFrame({9, 0, w - 18, 32});
  auto top = vzview::filled({9, 32, w - 9, 0.5}, grey);
  bgView_->addSubview(top);

  order_imageView_ = kit::make<kit::ImageView>();
  order_imageView_->initWithFrame({9, 41, 101, 83});
  order_imageView_->setContentMode(kit::ContentMode::ScaleAspectFill);
  order_imageView_->setClipsToBounds(true);
  order_imageView_->setBackgroundColor(colorWithHex(0xF2F2F2));
  bgView_->addSubview(order_imageView_);

  // The text column starts at 9 + 101 + 13 = 123, so on a screen 320 wide the name gets 188
  // points.
  const double x = order_imageView_->frame().maxX() + 13;
  order_nameLabel_ = rowLabel(*bgView_, 0x333333);
  order_nameLabel_->setFrame({x, 41, w - x - 9, 13});
  priceLabel_ = rowLabel(*bgView_, 0x999999);
  priceLabel_->setFrame({x, order_nameLabel_->frame().maxY() + 8, 120, 13});
  countLabel_ = rowLabel(*bgView_, 0x999999);
  countLabel_->setFrame({priceLabel_->frame().maxX(), priceLabel_->frame().origin.y, 80, 13});
  validityLabel_ = rowLabel(*bgView_, 0x999999);
  validityLabel_->setFont(kit::Font::system(11));
  validityLabel_->setFrame({x, priceLabel_->frame().maxY() + 8, w - x - 9, 11});

  state_button_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // Each frame builds on the one above: price at 62, validity at 83, button at 102 with its lower
  // edge at 129. A change to one height shifts all that follows, and kHeight less 12 must still
  // hold the button.
  state_button_->initWithFrame({order_imageView_->frame().maxX() + 32, validityLabel_->frame().maxY() + 8, 82, 27});
  state_button_->setBackgroundColor(kit::Color::clearColor());
  state_button_->titleLabel()->setFont(rowFont());
  state_button_->addTarget(this,
                           std::function<void()>(kit::guard(weakSelf<VZMyVoucherCell>(), [this] { payVoucher(); })),
                           kit::ControlEventTouchUpInside);
  bgView_->addSubview(state_button_);

  auto bottom = vzview::filled({0, kHeight - 12 - 0.5, w, 0.5}, grey);
  bgView_->addSubview(bottom);
}

void VZMyVoucherCell::dataWithObject(const std::shared_ptr<VZCouponsItem>& item, int64_t state) {
  if (!item) return;
  // The order is stored before the picture is asked for, because the picture handler compares
  // against it and payVoucher sends it.
  item_ = item;
  const auto& util = *VZStringUtil::shareInstance();
  // A reused row would otherwise show the picture of its former order until the new one arrives,
  // or for good if that fails.
  order_imageView_->setImage(nullptr);
  const std::string cover = VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("") +
                            item->coupons_cover.value_or("") + "_300_300";
  // The answer may come after the row has been given another order. The handler keeps the order it
  // was started for and drops the picture when item_ has moved on.
  imageWithUrlStr(order_imageView_, cover, nullptr, nullptr,
                  kit::guard(weakSelf<VZMyVoucherCell>(), [this, item](kit::ImagePtr image, std::optional<kit::Error>,
                                                                       lq::ImageCacheType, bool, const std::string&) {
                    if (image && item_ == item) order_imageView_->setImage(image);
                  }));
  order_idLabel_->setText("订单号：" + item->order_id.value_or(""));
  order_nameLabel_->setText(item->coupons_name.value_or(""));
  // Both bounds are needed: with one missing the whole text is left out, and the two values are
  // dereferenced only after this check.
  if (util.isNONil(item->valid_period_end) && util.isNONil(item->valid_period_begin))
    validityLabel_->setText("有效期：" + dateOf(*item->valid_period_begin) + "至" + dateOf(*item->valid_period_end));
  else
    validityLabel_->setText("");
  // A missing amount leaves the caption alone, while a missing price on the next line counts as 0.
  countLabel_->setText("数量：" + (item->used_instance_amount ? std::to_string(*item->used_instance_amount) : ""));
  priceLabel_->setText("总价：" + vzmoney::yuanText(item->order_price.value_or(0)) + "元");

  state_button_->setHidden(false);
  state_button_->setUserInteractionEnabled(false);
  // An end that cannot be read lies in the future.
  const auto end = item->valid_period_end ? VZStringUtil::stringToDate(*item->valid_period_end) : std::nullopt;
  // An end equal to the present moment already counts as ended. An order without an end stays
  // payable.
  const bool ended = end && *end <= kit::Clock::current().date();
  const int64_t evaluation = item->evaluation.value_or(0);
  const int64_t payStatus = item->pay_status.value_or(0);

  std::string title, image;
  bool tappable = false;
  // The cases only fill title, image and tappable, which are applied together after the switch. A
  // state without a case leaves an empty button that can't be tapped.
  switch (VZMyVouchersController::rowState(*item, state)) {
    case VZMyVouchersController::kUnconsumed:
      title = "已付款";
      break;
    case VZMyVouchersController::kUnpaid:
      // An unpaid order whose validity is over gets a plain text in place of the pay picture, so
      // its button no longer leads to payment.
      if (ended) {
        title = "已结束";
      } else {
        image = "3tag_payorder.png";
        tappable = true;
      }
      break;
    case VZMyVouchersController::kCompleted:
      // The button works while evaluation is 0 or missing; any other value shows the second
      // picture and turns the tap off.
      image = evaluation != 0 ? "3tagOrderListEvaed.png" : "3tagOrderListEva.png";
      tappable = evaluation == 0;
      break;
    case VZMyVouchersController::kRefund:
      // A pay status of 3 reads "退款中", 4 and above "已退款". Lower ones, and a missing status counted
      // as 0, read "已完成".
      title = payStatus == 3 ? "退款中" : payStatus >= 4 ? "已退款" : "已完成";
      break;
    case VZMyVouchersController::kCancelled:
      title = "已取消";
      break;
    default:
      break;
  }
  // Title and image are both set each time, one of them usually to nothing, so that a reused
  // button loses what its former state put there.
  state_button_->setTitle(title, kit::ControlStateNormal);
  state_button_->setTitleColor(kit::Color::blackColor(), kit::ControlStateNormal);
  state_button_->setImage(image.empty() ? nullptr : kit::Image::imageNamed(image), kit::ControlStateNormal);
  state_button_->setUserInteractionEnabled(tappable);
}

void VZMyVoucherCell::payVoucher() {
  // The cell sends only the order. The list adds the state in payOrder and passes both on to its
  // own delegate.
  if (auto d = delegate()) d->payOrder(item_);
}

// ---- The list ----

VZMyVouchersController::~VZMyVouchersController() {
  // The notification centre knows the observer by this pointer, so the entries must go before the
  // object does.
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZMyVouchersController::initWithVoucherCellState(int64_t state) {
  VZTableBaseVC::initWithShowBackButton(true, true, true);
  // Has to run before the first load, because getServiceParames and emptyText choose by this
  // value.
  cellState_ = state;
}

void VZMyVouchersController::createModel() {
  if (payService_) return;
  payService_ = kit::make<VZPayService>();
  payService_->init();
}

void VZMyVouchersController::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  createModel();
  for (const char* name : kReloadNotifications)
    kit::NotificationCenter::defaultCenter().addObserver(
        this, name, kit::guard(weakSelf<VZMyVouchersController>(), [this](const kit::Notification&) { loadData(); }));
  tableView()->setBackgroundColor(kit::Color::clearColor());
  // From system 7 on the list lies under the bars and the tab header, so its rows start 101 points
  // down, 64 for the bars and 37 for the tabs. The refresh header is raised by 64 alone.
  if (vzsystem::isSystem7OrLater()) {
    if (auto h = header()) {
      auto f = h->frame();
      f.origin.y -= 64;
      h->setFrame(f);
    }
    tableView()->setContentInset({101, 0, 35, 0});
  }
  tableView()->setRowHeight(VZMyVoucherCell::kHeight);
  startRefresh();
}

void VZMyVouchersController::startRefresh() {
  if (header()) header()->beginRefreshing();
}

void VZMyVouchersController::scrollToTop() {
  // The offset is the top inset from viewDidLoad with its sign changed; with 0 the first rows
  // would stop beneath the tab header.
  tableView()->setContentOffset({0, -101}, true);
}

// These values number the states differently from mix_status in rowState: "1" asks for unpaid
// orders here, while a mix_status of 1 means unconsumed. An unknown kind sends no filter.
json VZMyVouchersController::getServiceParames() const {
  switch (cellState_) {
    case kAll:
      return {{"order_status", "-1"}};
    case kUnconsumed:
      return {{"order_status", "4"}};
    case kUnpaid:
      return {{"order_status", "1"}};
    case kCompleted:
      return {{"order_status", "5"}};
    case kRefund:
      return {{"order_status", "6"}};
    default:
      return json::object();
  }
}

std::string VZMyVouchersController::emptyText(int64_t listKind) {
  switch (listKind) {
    case kAll:
    case kUnconsumed:
      return "还没有任何团购记录~";
    case kUnpaid:
      return "还没有任何未付款记录~";
    case kCompleted:
      return "还没有任何完成记录~";
    case kRefund:
      return "还没有任何退款记录~";
    default:
      return "";
  }
}

int64_t VZMyVouchersController::rowState(const VZCouponsItem& item, int64_t listKind) {
  // Only the list of all orders looks at the order itself; in the others the kind of the list is
  // the state. With mix_status 5 an order counts as kRefund in the full list, but as kUnpaid in
  // the unpaid one. A missing or unknown number gives kAll, for which a row has no button text.
  if (listKind != kAll) return listKind;
  if (!item.mix_status) return kAll;
  switch (*item.mix_status) {
    case 0:
      return kCancelled;
    case 1:
      return kUnconsumed;
    case 2:
      return kUnpaid;
    case 3:
      return kCompleted;
    case 4:
    case 5:
      return kRefund;
    default:
      return kAll;
  }
}

int64_t VZMyVouchersController::getVoucherState(const std::shared_ptr<VZCouponsItem>& item) const {
  return item ? rowState(*item, cellState_) : cellState_;
}

void VZMyVouchersController::didSelectedItemIndex(int64_t index) {
  // Choosing the current index again does nothing, which spares a second load of the same rows.
  if (index == currentIndex_) return;
  showEmptyView(std::nullopt, false);
  currentIndex_ = index;
  if (footer()) footer()->setHidden(false);
  loadData();
}

void VZMyVouchersController::loadData() {
  VZTableBaseVC::loadData();
  // When this check fails the method ends before the request, so neither handler of request will
  // run.
  if (!checkNetWorkForFirstPage()) return;
  request(false);
}

void VZMyVouchersController::loadMoreData() {
  VZTableBaseVC::loadMoreData();
  request(true);
}

void VZMyVouchersController::showErrorIfOnTop(const std::optional<kit::Error>& error, const json& response) {
  // The list lives inside its page: the page's stack decides.
  auto owner = parentVC();
  auto nav = owner ? owner->navigationController() : navigationController();
  // An error is shown only while the page with the tabs is on top of the stack. If another screen
  // has been pushed over it, the failure passes without a message.
  if (nav && std::dynamic_pointer_cast<VZMyCouponsListVC>(nav->topViewController())) showNetWrokError(error, response);
}

void VZMyVouchersController::request(bool loadMore) {
  createModel();
  auto weak = weakSelf<VZMyVouchersController>();
  payService_->getOrderList(
      getServiceParames(), loadMore,
      kit::guard(weak,
                 [this, loadMore](const std::string&, const VZPayService::CouponsList& rows) {
                   // The empty text goes by the kind of the list, and loadMore is handed over
                   // negated, so true stands for a first page.
                   pageLoaded(voucherArray_, rows, !loadMore, emptyText(cellState_));
                   hidLoadingView(*this);
                 }),
      // A failed page keeps the rows and the page counter; the footer can ask for it again.
      kit::guard(weak, [this, loadMore](const std::optional<kit::Error>& error, const json& response) {
        // The loading view is hidden here as in the success handler, and before the check that may
        // suppress the error, so it goes away in either case.
        hidLoadingView(*this);
        showErrorIfOnTop(error, response);
        tableView()->reloadData();
        loadDataFailWithHeader(!loadMore);
      }));
}

void VZMyVouchersController::payOrder(const std::shared_ptr<VZCouponsItem>& item) {
  // The state is worked out at the tap from the order itself, so in the full list an unpaid order
  // arrives as kUnpaid and not as kAll.
  if (auto d = delegate()) d->onVouchersPayClick(item, getVoucherState(item));
}

int64_t VZMyVouchersController::numberOfRowsInSection(kit::TableView&, int64_t) {
  return int64_t(voucherArray_.size());
}

std::shared_ptr<kit::TableViewCell> VZMyVouchersController::cellForRowAtIndexPath(kit::TableView& table,
                                                                                  const kit::IndexPath& ip) {
  auto cell =
      vzcells::reusable<VZMyVoucherCell>(table, kReuse, kit::TableViewCellStyle::Default, [&](VZMyVoucherCell& made) {
        made.setSelectionStyle(kit::TableViewCellSelectionStyle::None);
        // Without this delegate a tap on the row's button would end in payVoucher.
        made.setDelegate(weakSelf<VZMyVouchersController>());
      });
  // The kind of the list is passed, not the state of the order; dataWithObject calls rowState
  // itself.
  if (vzindex::within(voucherArray_, ip.row)) cell->dataWithObject(voucherArray_[size_t(ip.row)], cellState_);
  return cell;
}

void VZMyVouchersController::willDisplayCell(kit::TableView&, kit::TableViewCell& cell, const kit::IndexPath&) {
  // The cell must be clear when it is shown, or the 12 points above the white box would no longer
  // look like a gap.
  cell.setBackgroundColor(kit::Color::clearColor());
}

void VZMyVouchersController::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  // An index outside voucherArray_ is ignored. Unlike the button, the row answers a tap in every
  // state.
  if (ip.row < 0 || size_t(ip.row) >= voucherArray_.size()) return;
  const auto& item = voucherArray_[size_t(ip.row)];
  if (auto d = delegate()) d->onVouchersIndexSelected(item, getVoucherState(item));
}
