/*
 * Collects a booking on one form, checks it and sends it as an order, then leads on to payment or
 * to the booking's result. orderType_ steers nearly every step: 1 is a booking at the shop, 2 one
 * at home that can be edited, 3 one at home whose details were fixed beforehand. Each type keeps
 * its own form object, so switching does not lose what was entered, and the check merges the
 * current one into the goods' form. The commit parameters are read from that merged form, so the
 * check has to pass before the commit.
 */
#include "order/commit/VZCommitOrderVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/NSDate+Extend.h"
#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZTimeParser.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreen.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/core/DateFormatter.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/lists/ScrollView.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "lq/Convert.h"
#include "pay/VZPayService.h"
#include "service/VZAnswer.h"
#include "service/VZInterface.h"
#include "service/orders/AffirExtinfo.h"
#include "service/orders/VZOrderTypeInfoObject.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/orders/VZSubscribeOrderPayInfo.h"
#include "service/orders/VZTimeChoice.h"
#include "service/records/VZCommonAddressItem.h"
#include "service/records/VZMantleStoreItem.h"
#include "service/records/VZRedPacketItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "shop/VZShopService.h"
#include "ui/VZRoutes.h"
#include "ui/booking/VZSelectTimeOfHomeView.h"
#include "ui/controls/VZBasetTextView.h"
#include "ui/order/VZCommitOrderInfoCell.h"
#include "ui/order/VZOrderUserRemarksCell.h"
#include "ui/pay/payView.h"
#include "ui/routes/VZOrderRoutes.h"
#include "ui/routes/VZPayRoutes.h"
#include "umeng/MobClick.h"

using json = nlohmann::json;

namespace {

constexpr const char* kUnused = "未使用";
constexpr const char* kAddressNotification = "OperationCommonAddressSuccessNotification";
// The scrolling form fills the space between these two: on a view 568 high that is 568 - 64 - 53 =
// 451 points.
constexpr double kNavigationBottom = 64;
constexpr double kPayBarHeight = 53;

bool hasText(const std::optional<std::string>& text) {
  return VZStringUtil::shareInstance()->isNONil(text);
}

bool hasContact(const std::shared_ptr<VZCommonAddressItem>& address) {
  // An address without a contact name counts as not chosen, because the booking takes its name
  // from there.
  return address && hasText(address->contact_name);
}

// A coordinate text of an address as a double (0 when it is not a number).
double coordinate(const std::optional<std::string>& text) {
  if (!text) return 0;
  try {
    size_t used = 0;
    // stod reads a leading number and ignores what follows, so "31.2x" gives 31.2. Text with no
    // number, or one out of range, throws and ends as 0.
    const double value = std::stod(*text, &used);
    return used > 0 ? value : 0;
  } catch (...) {
    return 0;
  }
}

std::shared_ptr<AffirExtinfo> newForm() {
  return kit::make<AffirExtinfo>();
}

}  // namespace

VZCommitOrderVC::~VZCommitOrderVC() {
  // Pairs with the observer added at the end of viewDidLoad.
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZCommitOrderVC::createModels() {
  // Services and the two forms survive a repeated call; the business hours, the row texts, the
  // goods' form and the request counter below start afresh each time.
  if (!payService_) payService_ = kit::make<VZPayService>();
  if (!shopService_) shopService_ = kit::make<VZShopService>();
  if (!userService_) userService_ = kit::make<VZUserService>();
  if (!weekBusyArray_) weekBusyArray_ = std::make_unique<json>(json::array());
  businessHourArray_.clear();
  if (!affirExtinfoOfStore_) affirExtinfoOfStore_ = newForm();
  if (!affirExtinfoOfEnableEdit_) affirExtinfoOfEnableEdit_ = newForm();
  strOfRedCell_ = kUnused;
  strOfStoreRedCell_ = kUnused;
  strOfPayCell_ = "￥" + vzmoney::yuanText(priceFen());
  // The goods may come with a form from elsewhere; a new one keeps old entries out of this order.
  if (goodsItem_) goodsItem_->affirExtinfo = newForm();
  numberOfGetBusyWeekTimes_ = 0;
}

void VZCommitOrderVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("提交订单");
  // The models come first: the requests and the prefilling below write to the services, forms and
  // counter set up there.
  createModels();
  const auto store = goodsItem_ ? goodsItem_->store_info : nullptr;
  // The week's busy times are fetched ahead for a shop of this type, so that the time picker has
  // data when it is needed.
  if (store && store->store_type == 1) getStoreBusyWeekTimeData();
  setAutomaticallyAdjustsScrollViewInsets(false);

  // This type continues a booking prepared on another page. Its fields are copied one by one into
  // a form of this page's own, so later changes here, such as the remarks, do not write back into
  // the shared object.
  if (orderType_ == 3) {
    auto pending = VZOrderTypeInfoObject::defaultOrderObject();
    selectAddressItem_ = pending->addressItemOfToHome;
    affirExtinfoOfUnenableEdit_ = newForm();
    if (const auto& form = pending->affirExtinfo) {
      affirExtinfoOfUnenableEdit_->username = form->username;
      affirExtinfoOfUnenableEdit_->mobile_phone = form->mobile_phone;
      affirExtinfoOfUnenableEdit_->user_description = form->user_description;
      affirExtinfoOfUnenableEdit_->subscribe_time = form->subscribe_time;
      affirExtinfoOfUnenableEdit_->guest_username = form->guest_username;
      affirExtinfoOfUnenableEdit_->guest_mobilephone = form->guest_mobilephone;
    }
  }
  // A shop that serves just at home has no name and number rows to prefill. For the others the
  // name and number of the last order are offered, and the account's own mobile stands in when no
  // number was kept.
  if (!store || store->is_subscribe != 2) {
    auto gdm = GlobalDataModel::sharedInstance();
    affirExtinfoOfStore_->username = gdm->last_orderName();
    affirExtinfoOfStore_->mobile_phone =
        hasText(gdm->last_PayNumber()) ? gdm->last_PayNumber() : gdm->user_moible_phone();
  }

  // The views.
  const auto grey = colorWithHex(0xF2F2F2);
  const double width = vzscreen::width();
  const double height = view()->bounds().size.height;
  view()->setBackgroundColor(grey);
  commitOrderBackView_ = vzview::filled({0, 0, width, 60}, grey);

  payTypeTableView_ = kit::make<kit::TableView>();
  // The table does not scroll, so its height is set by hand for the type the page opens with.
  payTypeTableView_->initWithFrame({0, 0, width, orderType_ == 2 ? 176.0 : 220.0}, kit::TableViewStyle::Grouped);
  payTypeTableView_->setDataSource(weakSelf<VZCommitOrderVC>());
  payTypeTableView_->setDelegate(weakSelf<VZCommitOrderVC>());
  payTypeTableView_->setShowsVerticalScrollIndicator(false);
  payTypeTableView_->setShowsHorizontalScrollIndicator(false);
  payTypeTableView_->setScrollEnabled(false);
  payTypeTableView_->setSeparatorColor(colorWithHex(0xE5E5E5));
  payTypeTableView_->setSeparatorInset({0, 1, 0, 1});
  payTypeTableView_->setBackgroundColor(grey);
  // The views are nested as footers: the grey strip under the payment table, and the payment table
  // under the form. Neither table scrolls, so backScrollView_ moves them as one.
  payTypeTableView_->setTableFooterView(commitOrderBackView_);
  payTypeTableView_->reloadData();
  // The selected first row matches orderPayType_ 0, which is set below.
  payTypeTableView_->selectRowAtIndexPath(kit::IndexPath{0, 0}, false, kit::TableViewScrollPosition::None);

  backScrollView_ = kit::make<kit::ScrollView>();
  backScrollView_->initWithFrame({0, kNavigationBottom, width, height - kNavigationBottom - kPayBarHeight});
  backScrollView_->setBackgroundColor(grey);
  view()->addSubview(backScrollView_);

  commitOrderTableView_ = kit::make<kit::TableView>();
  commitOrderTableView_->initWithFrame({0, 0, width, height}, kit::TableViewStyle::Grouped);
  commitOrderTableView_->setDataSource(weakSelf<VZCommitOrderVC>());
  commitOrderTableView_->setDelegate(weakSelf<VZCommitOrderVC>());
  commitOrderTableView_->setShowsVerticalScrollIndicator(false);
  commitOrderTableView_->setShowsHorizontalScrollIndicator(false);
  commitOrderTableView_->setScrollEnabled(false);
  commitOrderTableView_->setSeparatorColor(colorWithHex(0xDFDFDF));
  commitOrderTableView_->setBackgroundColor(grey);
  commitOrderTableView_->setTableFooterView(payTypeTableView_);
  backScrollView_->addSubview(commitOrderTableView_);
  commitOrderTableView_->reloadData();
  // The form's content height can be read once the rows are loaded, and with no height given that
  // is the one used.
  resizeTables(std::nullopt);

  orderPayType_ = 0;
  payBottomView_ = kit::make<payView>();
  // The button's action holds the page weakly, since the page owns the bar.
  payBottomView_->initWithFrame({0, height - kPayBarHeight, width, kPayBarHeight}, "提交订单",
                                kit::guard(weakSelf<VZCommitOrderVC>(), [this] { commitOrderAction(); }));
  payBottomView_->totalLabel()->setText("￥" + vzmoney::yuanText(priceFen()));
  view()->addSubview(payBottomView_);
  textFieldDidChange();
  // Set before getDelayDays is called, so that a late or missing answer leaves no delay rather
  // than an unset number.
  delayDays_ = 0;

  // A shop that serves just at the shop needs no address, and type 3 already brought its own,
  // which the default one would overwrite.
  if ((!store || store->is_subscribe != 1) && orderType_ != 3) getDefaultCommonAddressInfo();
  if (store && store->is_common_store == 1) getDelayDays();
  getRecommendRedInfo();
  getPlatformRedList();
  getStoreRedList();
  kit::NotificationCenter::defaultCenter().addObserver(
      this, kAddressNotification, kit::guard(weakSelf<VZCommitOrderVC>(), [this](const kit::Notification& note) {
        // A notification that carries no JSON object is ignored.
        if (const auto* info = note.objectAs<json>()) operationCommonAddressSuccess(*info);
      }));
  checkIfShowsuranceSwitch();
}

VZBaseVC::PageAppearance VZCommitOrderVC::pageAppearance() const {
  return {"", "", TabBarOnAppear::HiddenAtOnce};
}

void VZCommitOrderVC::viewDidAppear(bool animated) {
  VZBaseVC::viewDidAppear(animated);
  VZRoutes::hidesTabBar(true, false);
}

void VZCommitOrderVC::resizeTables(std::optional<double> formHeight) {
  const double width = vzscreen::width();
  const double height = formHeight.value_or(commitOrderTableView_->contentSize().height);
  kit::Rect frame = commitOrderTableView_->frame();
  // The table is made as tall as its content and the scroll view gets the same size, so all
  // scrolling happens in the outer view. A height passed in replaces the measured one.
  frame.size = {width, height};
  commitOrderTableView_->setFrame(frame);
  commitOrderTableView_->layoutIfNeeded();
  backScrollView_->setContentSize({width, height});
}

// Identifiers sent with the requests.

std::string VZCommitOrderVC::storeIdText() const {
  const auto store = goodsItem_ ? goodsItem_->store_info : nullptr;
  return lq::convert::describe(store ? store->store_id : std::nullopt);
}

std::string VZCommitOrderVC::goodsIdText() const {
  return lq::convert::describe(goodsItem_ ? goodsItem_->goods_id : std::nullopt);
}

int64_t VZCommitOrderVC::priceFen() const {
  // Amounts are kept in fen as whole numbers and turned into yuan where they are shown or sent.
  // Without goods or a price it is 0.
  return goodsItem_ ? goodsItem_->discount_price.value_or(0) : 0;
}

// Loading requests.

void VZCommitOrderVC::getDelayDays() {
  // Loaded quietly: with no network, or after a failure, delayDays_ stays 0 and no message
  // appears.
  if (!checkNetWork()) return;
  userService_->checkAuthImage(nullptr,
                               kit::guard(weakSelf<VZCommitOrderVC>(),
                                          [this](const std::string&, const json& response) {
                                            const json& value = vzanswer::member(
                                                vzanswer::member(vzanswer::member(response, "content"), "subscribe"),
                                                "subscribe_time_control");
                                            // The value is turned into text and then into a
                                            // number, so the answer may carry it in either form.
                                            // The pickers and the check of a fixed time use the
                                            // result.
                                            delayDays_ = lq::convert::integerValue(lq::convert::describe(value));
                                          }),
                               nullptr);
}

void VZCommitOrderVC::getDefaultCommonAddressInfo() {
  if (!checkNetWork()) return;
  const auto& userId = GlobalDataModel::sharedInstance()->userId();
  userService_->getDefaultCommonAddressWith(
      json{{"user_id", userId ? json(*userId) : json()}},
      kit::guard(weakSelf<VZCommitOrderVC>(),
                 [this](const std::string&, const std::shared_ptr<VZCommonAddressItem>& item) {
                   // An answer without an address clears the current choice as well. The address
                   // row is redrawn for type 2, since the answer may arrive after a switch to the
                   // shop.
                   selectAddressItem_ = item;
                   if (orderType_ == 2) reloadRow(1, 0, kit::TableViewRowAnimation::Fade);
                   textFieldDidChange();
                 }),
      nullptr);
}

void VZCommitOrderVC::getRecommendRedInfo() {
  json parameters = json::object();
  const auto store = goodsItem_ ? goodsItem_->store_info : nullptr;
  // The goods' own shop id wins over the one in the shop record; with neither the key is left out,
  // while a missing goods id is sent as null.
  if (goodsItem_ && goodsItem_->store_id) {
    parameters["store_id"] = *goodsItem_->store_id;
  } else if (store && store->store_id) {
    parameters["store_id"] = *store->store_id;
  }
  parameters["goods_id"] = goodsItem_ && goodsItem_->goods_id ? json(*goodsItem_->goods_id) : json();
  payService_->getRecommendedRedPacket(
      parameters,
      kit::guard(weakSelf<VZCommitOrderVC>(),
                 [this](const std::string&, const std::shared_ptr<VZRedPacketItem>& red) {
                   // Type 1 fills the platform's slot and type 0 the shop's. A packet without a
                   // value empties its slot, and an answer without a packet leaves both as they
                   // are; the amounts are recounted in each case.
                   if (red && red->red_type == 1) {
                     platformRedItem_ = red->red_value ? red : nullptr;
                   } else if (red && red->red_type == 0) {
                     storeRedItem_ = red->red_value ? red : nullptr;
                   }
                   countRedValueAndPayValue();
                 }),
      nullptr);
}

void VZCommitOrderVC::getStoreBusyWeekTimeData() {
  // Counted before the request is sent, because both the silent test here and the failure branch
  // below compare the number of requests made so far.
  ++numberOfGetBusyWeekTimes_;
  // The first request is the load's silent one; after a refused time the answer opens the picker.
  const bool silent = numberOfGetBusyWeekTimes_ == 1 && !isOrderFailByTime_;
  if (!silent) showLoadingView(*this, std::string("正在获取时间数据"));
  const auto store = goodsItem_ ? goodsItem_->store_info : nullptr;
  json parameters = {{"store_id", store && store->store_id ? json(*store->store_id) : json()}};
  shopService_->getTimePlanWeek(
      parameters,
      kit::guard(weakSelf<VZCommitOrderVC>(),
                 [this, silent](const std::string&, const json& content) {
                   *weekBusyArray_ = json::array();
                   // Old hours are dropped before the answer is read, so an answer without the
                   // plan or the hours leaves them empty and not outdated.
                   businessHourArray_.clear();
                   if (content.is_object()) {
                     if (auto it = content.find("week_busy_plan"); it != content.end() && it->is_array())
                       *weekBusyArray_ = *it;
                     if (auto it = content.find("service_time"); it != content.end())
                       businessHourArray_ = lq::convert::integersOf(*it);
                   }
                   if (!silent) {
                     hidLoadingView(*this);
                     // The at-home picker writes the at-home time: never while the form is at the shop.
                     if (orderType_ != 1) showSelectTimeOfHomeViewWith(false, false);
                   }
                 }),
      kit::guard(weakSelf<VZCommitOrderVC>(), [this](const std::optional<kit::Error>&, const json&) {
        hidLoadingView(*this);
        // From the fourth request on, a failure still opens the picker, without data, so the user
        // is not kept from choosing a time. For a shop whose times were fetched at load, that is
        // the third request after it.
        if (numberOfGetBusyWeekTimes_ >= 4 && orderType_ != 1) showSelectTimeOfHomeViewWith(true, false);
      }));
}

void VZCommitOrderVC::showSelectTimeOfHomeViewWith(bool withoutData, bool isEntityStore) {
  auto picker = kit::make<VZSelectTimeOfHomeView>();
  const kit::Rect frame = kit::Screen::main().bounds();
  if (isEntityStore) {
    // Hours that cannot be read are passed as an empty list, so the picker opens in any case.
    const auto* hours = getEntityStoreBussinessTime();
    picker->initWithFrame(frame, nullptr, hours ? *hours : std::vector<int64_t>{}, delayDays_);
  } else if (withoutData) {
    picker->initWithFrame(frame, nullptr, {}, delayDays_);
  } else {
    // The picker gets a bare pointer to the plan this page owns. New answers overwrite that array
    // in place and do not replace it.
    picker->initWithFrame(frame, weekBusyArray_.get(), businessHourArray_, delayDays_);
  }
  picker->setDelegate(weakSelf<VZCommitOrderVC>());
  picker->show();
}

std::optional<std::vector<int64_t>> VZCommitOrderVC::bussinessTimeOf(const std::optional<std::string>& start,
                                                                     const std::optional<std::string>& end) {
  int64_t minute = 0;
  // The minutes are asked for at the start only; the end counts as its full hour.
  auto first = vztimechoice::hourOf(start, &minute);
  auto last = vztimechoice::hourOf(end);
  if (!first || !last) return std::nullopt;
  int64_t startHour = *first;
  // A start within an hour moves to the next full one. Start hour 9 with minute 30 becomes 10, and
  // with the last hour 21 the result is {20, 42}: hours doubled into half-hour steps.
  if (minute != 0) ++startHour;
  // Rounding can reach 24, as with 23:30, or pass the end, as with 10:30 to 10:50; then no
  // bookable span is left.
  if (startHour >= 24 || startHour > *last) return std::nullopt;
  return std::vector<int64_t>{startHour * 2, *last * 2};
}

const std::vector<int64_t>* VZCommitOrderVC::getEntityStoreBussinessTime() {
  // Read once and kept: two numbers mean a valid span. The caller gets a pointer into this member,
  // or null when the shop has no readable hours, and then the next call tries again.
  if (bussinessTimeArrayOfEntity_.size() == 2) return &bussinessTimeArrayOfEntity_;
  bussinessTimeArrayOfEntity_.clear();
  const auto store = goodsItem_ ? goodsItem_->store_info : nullptr;
  const auto extinfo = store ? store->extinfo : nullptr;
  if (!extinfo) return nullptr;
  auto hours = bussinessTimeOf(extinfo->subscribe_starttime_home, extinfo->subscribe_endtime_home);
  if (!hours) return nullptr;
  bussinessTimeArrayOfEntity_ = *hours;
  return &bussinessTimeArrayOfEntity_;
}

// Switching the order type.

void VZCommitOrderVC::selectComeHome() {
  // The fields are read while the at-shop rows are still on the table, before the type changes and
  // the section is reloaded. Later they would be other rows or gone.
  affirExtinfoOfStore_->username = fieldText(0);
  affirExtinfoOfStore_->mobile_phone = fieldText(1);
  affirExtinfoOfStore_->user_description = remarksText();
  // A booking prepared with fixed details goes back to them as type 3; otherwise the editable type
  // 2 is taken.
  orderType_ = VZOrderTypeInfoObject::defaultOrderObject()->isOrderToHomeUnableEdit ? 3 : 2;
  commitOrderTableView_->reloadSections({1}, kit::TableViewRowAnimation::Fade);
  payTypeTableView_->reloadData();
  payTypeTableView_->selectRowAtIndexPath(kit::IndexPath{0, 0}, false, kit::TableViewScrollPosition::None);
  // The reload dropped the selected payment row, so the first row and the matching value are
  // restored together.
  orderPayType_ = 0;
  textFieldDidChange();
  // A fixed height is given for the at-home form instead of the measured one; the at-shop form
  // below gets its own.
  resizeTables(700);
  checkIfShowsuranceSwitch();
}

void VZCommitOrderVC::selectGotoStore() {
  // Leaving an at-home type saves just the remarks, into that type's own form, because name and
  // number there come from the chosen address. The form of type 3 may not exist and is checked
  // first.
  if (orderType_ == 2) affirExtinfoOfEnableEdit_->user_description = remarksText();
  if (orderType_ == 3 && affirExtinfoOfUnenableEdit_) affirExtinfoOfUnenableEdit_->user_description = remarksText();
  orderType_ = 1;
  commitOrderTableView_->reloadSections({1}, kit::TableViewRowAnimation::Fade);
  payTypeTableView_->reloadData();
  payTypeTableView_->selectRowAtIndexPath(kit::IndexPath{0, 0}, false, kit::TableViewScrollPosition::None);
  orderPayType_ = 0;
  textFieldDidChange();
  resizeTables(811);
  checkIfShowsuranceSwitch();
}

// Checks.

std::string VZCommitOrderVC::fieldText(int64_t row) const {
  if (!commitOrderTableView_) return "";
  // The text is taken from the live cell of section 1. A row without a cell, or with one of
  // another kind, reads as empty, so the checks treat it as not filled in.
  auto cell = std::dynamic_pointer_cast<VZCommitOrderInfoCell>(
      commitOrderTableView_->cellForRowAtIndexPath(kit::IndexPath{1, row}));
  return cell ? cell->contentTextField()->text() : "";
}

std::string VZCommitOrderVC::remarksText() const {
  if (!commitOrderTableView_) return "";
  auto cell = std::dynamic_pointer_cast<VZOrderUserRemarksCell>(
      commitOrderTableView_->cellForRowAtIndexPath(kit::IndexPath{1, remarksRow()}));
  return cell ? cell->contentTextView()->text() : "";
}

bool VZCommitOrderVC::checkCommitOrderInfo() {
  if (orderType_ == 1) {
    // A quick test without messages: name, number and the time in row 2 at the shop, but an
    // address with a contact and the time in row 1 at home. Lengths and number formats are left to
    // checkCanCommitOrder.
    return !fieldText(0).empty() && !fieldText(1).empty() && hasText(fieldText(2));
  }
  if (orderType_ == 2 || orderType_ == 3) {
    return hasContact(selectAddressItem_) && hasText(fieldText(1));
  }
  return true;
}

bool VZCommitOrderVC::checkCanCommitOrder() {
  // The checks run in order and stop at the first failure with its own message. The goods' form is
  // written after the last of them, so a refused form leaves it untouched.
  auto fail = [this](const std::string& message) {
    showErrorTip(*this, message);
    return false;
  };
  std::string name, mobile;
  if (orderType_ == 1) {
    name = fieldText(0);
    mobile = fieldText(1);
  } else {
    if (!hasContact(selectAddressItem_)) return fail("需要选择常用地址哦！");
    name = selectAddressItem_->contact_name.value_or("");
    mobile = selectAddressItem_->contact_mobile.value_or("");
  }
  if (name.empty()) return fail("亲,请填写一下您的名称,方便我们联系你!~");
  // 15 characters still pass and 16 are refused; the remarks below have the same kind of limit at
  // 50.
  if (kit::text::length(name) > 15) return fail("亲,姓名最多15个字");
  if (mobile.empty()) return fail("亲,没有电话怎么联系你呢!~");
  // The number typed at the shop is a mainland mobile's 11 digits.
  const bool mobileReads =
      orderType_ == 1 ? VZCommitOrderInfoCell::isMobileNumber(mobile) : VZStringUtil::checkIsPhoneNumber(mobile);
  if (!mobileReads) return fail("您的手机号码格式不对,请重新填写!~");
  if (!hasText(fieldText(timeRow()))) return fail("亲,需要选择预约时间哦!~");
  const auto store = goodsItem_ ? goodsItem_->store_info : nullptr;
  // A time fixed on another page did not go through this page's picker, so the shop's delay is
  // checked here.
  if (orderType_ == 3 && store && store->is_common_store == 1) {
    auto parser = VZTimeParser::shareInstance();
    const auto& text = affirExtinfoOfUnenableEdit_ ? affirExtinfoOfUnenableEdit_->subscribe_time : std::nullopt;
    std::optional<double> fixed = text ? parser->formatter().dateFromString(*text) : std::nullopt;
    // The shared formatter is tried first, then this second pattern. A time that neither can read,
    // or none at all, is refused like one that is too early.
    if (!fixed && text) fixed = kit::DateFormatter("yy-MM-dd HH:mm:ssZ").dateFromString(*text);
    // The earliest bookable moment is the start of the day plus whole days in seconds: a delay of
    // 2 adds 172800. A time exactly at the limit passes.
    const double limit = VZTimeParser::getCurrentDateBeforeDawnDate() + 86400.0 * static_cast<double>(delayDays_);
    if (!fixed || VZTimeParser::getOffsetDateWith(*fixed) < limit) {
      // The flag is set before the row is reloaded, so that the redrawn row can show the refused
      // time.
      isOrderFailByTime_ = true;
      reloadRow(1, 1, kit::TableViewRowAnimation::None);
      return fail("当前时间不可约,请选择后一天的可预约时间！");
    }
  }
  const std::string remarks = remarksText();
  if (kit::text::length(remarks) > 50) return fail("备注填写最多50个字哦");

  // The goods' form is made on demand here, and commitParameters relies on it being there.
  auto form = goodsItem_->affirExtinfo ? goodsItem_->affirExtinfo : (goodsItem_->affirExtinfo = newForm());
  form->username = name;
  form->mobile_phone = mobile;
  // A chosen address is written even for a booking at the shop; commitParameters leaves it out for
  // that type.
  if (hasContact(selectAddressItem_)) {
    form->subscribe_address = selectAddressItem_->common_address.value_or("(null)") + " " +
                              selectAddressItem_->common_title.value_or("(null)") + " " +
                              selectAddressItem_->common_detail_address.value_or("(null)");
    form->locationOfToHome = {coordinate(selectAddressItem_->profile_latitude),
                              coordinate(selectAddressItem_->profile_longitude)};
  }
  // The time comes from the form of the current type, not from the text of the row. The type 3
  // form can be null, and then time and guest are empty.
  const auto& typeForm = orderType_ == 1   ? affirExtinfoOfStore_
                         : orderType_ == 2 ? affirExtinfoOfEnableEdit_
                                           : affirExtinfoOfUnenableEdit_;
  form->subscribe_time = typeForm ? typeForm->subscribe_time : std::nullopt;
  form->user_description = remarks;
  // A booking at home for another person (chosen on the at-home booking page) names her.
  form->guest_username = orderType_ != 1 && typeForm ? typeForm->guest_username : std::nullopt;
  form->guest_mobilephone = orderType_ != 1 && typeForm ? typeForm->guest_mobilephone : std::nullopt;
  return true;
}

// The commit.

void VZCommitOrderVC::commitOrderAction() {
  // A second tap during a running request is dropped before the checks, so it shows no messages
  // either.
  if (committing_) return;
  if (checkCanCommitOrder()) executCommitOrder();
}

json VZCommitOrderVC::commitParameters() const {
  // The goods and their form are used without a check, so checkCanCommitOrder has to have returned
  // true first.
  const auto& form = *goodsItem_->affirExtinfo;
  const std::string goodsId = goodsIdText();
  json p = json::object();
  // One unit of the goods: id 35 is sent as "subscribe_35_1".
  p["goods_list"] = "subscribe_" + goodsId + "_1";
  p["goods_id"] = goodsId;
  p["store_id"] = storeIdText();
  if (hasText(form.user_description)) p["user_description"] = *form.user_description;
  std::vector<std::string> reds;
  // The platform's packet goes first. Codes A and B with ids 1 and 2 give "A_1,B_2", a single
  // packet gives just its own part, and with none the key is left out.
  for (const auto& red : {platformRedItem_, storeRedItem_}) {
    if (red) reds.push_back(red->red_code.value_or("(null)") + "_" + red->red_id.value_or("(null)"));
  }
  if (!reds.empty()) p["red_list"] = reds.size() == 2 ? reds[0] + "," + reds[1] : reds[0];
  p["username"] = form.username.value_or("(null)");
  p["mobile_phone"] = form.mobile_phone.value_or("(null)");
  // The same number is sent under both keys.
  p["mobilephone"] = form.mobile_phone.value_or("(null)");
  p["subscribe_time"] = form.subscribe_time.value_or("(null)");
  // The guest is sent when a number is there; a name without a number is left out.
  if (hasText(form.guest_mobilephone)) {
    p["guest_username"] = form.guest_username.value_or("");
    p["guest_mobilephone"] = *form.guest_mobilephone;
  }
  p["order_price"] = vzmoney::yuanText(priceFen());
  // At the shop the payment choice decides: 1 gives "0" and the other gives "1". At home it is "2"
  // whatever the choice.
  p["mode"] = orderType_ == 1 ? (orderPayType_ == 1 ? "0" : "1") : "2";
  if (orderType_ != 1 && form.subscribe_address) {
    p["subscribe_address"] = *form.subscribe_address;
    p["subscribe_point_longitude"] = form.locationOfToHome.longitude;
    p["subscribe_point_latitude"] = form.locationOfToHome.latitude;
  }
  if (orderType_ != 1 && selectAddressItem_ && selectAddressItem_->common_address)
    p["id"] = selectAddressItem_->common_address_id;
  // Both are needed: a switch left on does not count while it is not shown.
  if (isShowsuranceSwitch_ && insuranceSwitchOn_) p["user_insurance_status"] = 1;
  return p;
}

void VZCommitOrderVC::executCommitOrder() {
  // Checked again for callers that do not come through commitOrderAction.
  if (committing_) return;
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  auto gdm = GlobalDataModel::sharedInstance();
  if (!gdm->isLogin()) {
    showErrorTip(*this, "你还没有登录呢");
    showLoginVC(false);
    return;
  }
  // Kept for the next order, where viewDidLoad fills them in. They are saved before the answer, so
  // a refused order keeps them too.
  if (orderType_ == 1) {
    gdm->setLast_orderName(goodsItem_->affirExtinfo->username);
    gdm->setLast_PayNumber(goodsItem_->affirExtinfo->mobile_phone);
    gdm->archive();
  }
  MobClick::event("add_yuyue");
  // Set before the request is sent and cleared in both answers; a path that left it set would
  // block every further commit.
  committing_ = true;
  showLoadingView(*this, std::string("订单正在处理中"));
  payService_->addGoodsToOrder(
      commitParameters(),
      kit::guard(weakSelf<VZCommitOrderVC>(),
                 [this](const std::string&, const std::shared_ptr<VZSubscribeOrderPayInfo>& order) {
                   committing_ = false;
                   hidLoadingView(*this);
                   orderItem_ = order;
                   // With this payment choice there is nothing to pay now, so the result page
                   // opens for the first booked item. An answer without one passes the text
                   // "(null)" as its id.
                   if (orderPayType_ == 1) {
                     std::string bookingId = "(null)";
                     if (order && !order->items_list.empty() && order->items_list[0] && order->items_list[0]->item_id)
                       bookingId = std::to_string(*order->items_list[0]->item_id);
                     pushVC(VZRoutes::bookingResult(bookingId));
                   } else {
                     pushVC(VZRoutes::bookingPay(order, weakSelf<VZCommitOrderVC>()));
                   }
                 }),
      kit::guard(weakSelf<VZCommitOrderVC>(), [this](const std::optional<kit::Error>& error, const json& response) {
        committing_ = false;
        hidLoadingView(*this);
        // A failure without an error object has an empty code and falls through to the general
        // message.
        const std::string code = error ? std::to_string(error->code) : "";
        if (code == "700001") {
          refuseTime();
        } else if (code == "700101") {
          isOrderFailByAddress_ = true;
          auto alert = kit::make<kit::AlertView>();
          alert->initWithTitle("", "小主您的预约信息超出店铺服务范围啦！请小主修改预约信息或者重新预约吧！", {},
                               std::nullopt, {});
          alert->addButtonWithTitle(
              "确定", kit::AlertActionStyle::Default,
              kit::guard(weakSelf<VZCommitOrderVC>(), [this] { reloadRow(0, 0, kit::TableViewRowAnimation::None); }));
          alert->show();
        } else {
          // The general message appears just while this page is in front.
          auto nav = navigationController();
          if (nav && nav->visibleViewController().get() == this) showNetWrokError(error, response);
        }
      }));
}

void VZCommitOrderVC::refuseTime() {
  // Set before the request below: a shop whose times were not fetched at load makes its first
  // request here, and without the flag that would count as the silent one and open no picker.
  isOrderFailByTime_ = true;
  if (orderType_ == 1) {
    // The name and number stay as typed: the shop's own picker offers a new time for the row.
    showTimePickerAtShop();
  } else {
    reloadRow(1, timeRow(), kit::TableViewRowAnimation::None);
    getStoreBusyWeekTimeData();
  }
  // Over the picker. The slot may be taken by her own earlier booking: the tip does not say by whom.
  showErrorTip(*this, "该时段已被预约,请重新选择预约时间");
}

void VZCommitOrderVC::showInsuranceWeb() {
  // The page's address is the configured base followed by a fixed path.
  const std::string base = VZInterface::sharedInstance()->getAPIWithKey("onLineDetailShare").value_or("");
  pushVC(VZRoutes::webPage(base + "/explain/insurance.html"));
}
