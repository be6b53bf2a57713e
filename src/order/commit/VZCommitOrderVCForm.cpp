// The commit-order page's form: its two tables, the choices of time, address and service type,
// the red packets and the amount to pay.
#include <cfloat>
#include <nlohmann/json.hpp>

#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZTimeParser.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZCells.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreen.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/Switch.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/lists/ScrollView.h"
#include "kit/system/Device.h"
#include "lq/Convert.h"
#include "lq/data/Model.h"
#include "order/commit/VZCommitOrderShopInfoCell.h"
#include "order/commit/VZCommitOrderTypeCell.h"
#include "order/commit/VZCommitOrderVC.h"
#include "order/commit/VZInsuranceContentCell.h"
#include "order/commit/VZInsuranceSwitchCell.h"
#include "order/commit/VZNailInfoCell.h"
#include "pay/VZPayService.h"
#include "service/orders/AffirExtinfo.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZCommonAddressItem.h"
#include "service/records/VZMantleStoreItem.h"
#include "service/records/VZRedPacketItem.h"
#include "service/session/GlobalDataModel.h"
#include "ui/booking/VZMyCommonUseAddressCell.h"
#include "ui/booking/VZSelectTimeView.h"
#include "ui/order/VZCommitOrderInfoCell.h"
#include "ui/order/VZOrderUserRemarksCell.h"
#include "ui/pay/VZPayTypeCell.h"
#include "ui/pay/payView.h"
#include "ui/routes/VZBookingRoutes.h"
#include "ui/routes/VZPromoRoutes.h"

using json = nlohmann::json;

namespace {

// Shown in a red-packet row when no packet is chosen, both by payTexts and after the packets are
// cleared.
constexpr const char* kUnused = "未使用";

// Height the text needs when wrapped at the given width in the 14-point app font, with no upper
// limit, so callers cap it themselves. A missing text is measured as an empty one.
double textHeight(const std::optional<std::string>& text, double width) {
  return VZStringUtil::getSizeWith(text.value_or(""), vzfont::appFont(14), {width, DBL_MAX}).height;
}

}  // namespace

// The amount to pay.

VZCommitOrderVC::PayTexts VZCommitOrderVC::payTexts(int64_t priceFen,
                                                    const std::shared_ptr<VZRedPacketItem>& platformRed,
                                                    const std::shared_ptr<VZRedPacketItem>& storeRed) {
  // With a price of 12850 fen, a platform packet of "20.00" and a shop packet of "5.60", the rows
  // read "-￥20" and "-￥6" and 12850 - 2000 - 600 = 10250 fen is left to pay.
  PayTexts texts;
  int64_t total = priceFen;
  auto deduct = [&total](const std::shared_ptr<VZRedPacketItem>& red) -> std::string {
    if (!red) return kUnused;
    // A chosen packet whose value is missing or gives no amount counts as 0: its row reads "-￥0"
    // rather than the unused text, and nothing is deducted.
    const int64_t yuan = vzmoney::wholeYuan(vzmoney::fenFromText(red->red_value.value_or("")).value_or(0));
    total -= yuan * 100;
    return "-￥" + std::to_string(yuan);
  };
  // deduct lowers the running total as a side effect, so both calls have to come before the amount
  // text is made.
  texts.platformRed = deduct(platformRed);
  texts.storeRed = deduct(storeRed);
  // Packets may be worth more than the goods: 3000 fen with packets of 20 and 15 yuan gives -500,
  // which is shown as the fixed zero text. A total of exactly 0 still goes through yuanText.
  texts.pay = total < 0 ? "￥0.0" : "￥" + vzmoney::yuanText(total);
  return texts;
}

// Run after a packet choice changes. The texts are kept in fields because formCell fills the rows
// from them, so they must be stored before the rows are reloaded.
void VZCommitOrderVC::countRedValueAndPayValue() {
  const PayTexts texts = payTexts(priceFen(), platformRedItem_, storeRedItem_);
  strOfRedCell_ = texts.platformRed;
  strOfStoreRedCell_ = texts.storeRed;
  strOfPayCell_ = texts.pay;
  if (payBottomView_) payBottomView_->totalLabel()->setText(strOfPayCell_);
  if (commitOrderTableView_) {
    // Rows 2, 3 and 4 are the platform packet, the shop packet and the amount. Their section moves
    // from 2 to 3 when the insurance section is present, hence the call instead of a fixed index.
    const int64_t section = priceSection();
    commitOrderTableView_->reloadRowsAtIndexPaths({{section, 2}, {section, 3}, {section, 4}},
                                                  kit::TableViewRowAnimation::None);
  }
}

// Puts the price rows back to the state without packets: both choices are dropped and the amount
// is the full price. The counts of usable packets stay, since they don't depend on the choice. The
// result is true in all cases.
bool VZCommitOrderVC::cleanSubscribeTimeAndRedItem() {
  storeRedItem_.reset();
  platformRedItem_.reset();
  strOfStoreRedCell_ = kUnused;
  strOfRedCell_ = kUnused;
  strOfPayCell_ = "￥" + vzmoney::yuanText(priceFen());
  if (payBottomView_) payBottomView_->totalLabel()->setText(strOfPayCell_);
  if (commitOrderTableView_) {
    const int64_t section = priceSection();
    commitOrderTableView_->reloadRowsAtIndexPaths({{section, 2}, {section, 3}, {section, 4}},
                                                  kit::TableViewRowAnimation::None);
  }
  textFieldDidChange();
  return true;
}

// Sets the pay button's colour and enabled state together from the silent check. Besides text
// edits, the time, address and packet-clearing methods call it, so any new way of changing the
// form has to call it too. Until the bottom bar exists it does nothing.
void VZCommitOrderVC::textFieldDidChange() {
  if (!payBottomView_) return;
  const bool ok = checkCommitOrderInfo();
  const auto& button = payBottomView_->payButton();
  button->setBackgroundColor(colorWithHex(ok ? 0xFF4770 : 0xFBAEBF));
  button->setEnabled(ok);
}

void VZCommitOrderVC::reloadRow(int64_t section, int64_t row, kit::TableViewRowAnimation animation) {
  if (commitOrderTableView_) commitOrderTableView_->reloadRowsAtIndexPaths({{section, row}}, animation);
}

// Red packets.

void VZCommitOrderVC::getPlatformRedList() {
  askRedCount(1);
}

void VZCommitOrderVC::getStoreRedList() {
  askRedCount(0);
}

void VZCommitOrderVC::askRedCount(int64_t redType) {
  // A missing goods item or id leaves the key in place with a JSON null, so the set of parameters
  // is the same for both kinds.
  json parameters = {{"store_id", goodsItem_ && goodsItem_->store_id ? json(*goodsItem_->store_id) : json()},
                     {"red_status", "1"},
                     {"goods_id", goodsItem_ && goodsItem_->goods_id ? json(*goodsItem_->goods_id) : json()},
                     {"red_type", std::to_string(redType)}};
  // The callback captures this directly and runs when the answer arrives, so it is wrapped with a
  // weak reference to the page.
  payService_->getUserAvaliableRedPacketCount(parameters,
                                              kit::guard(weakSelf<VZCommitOrderVC>(),
                                                         [this, redType](const std::string&, const std::string& count) {
                                                           (redType == 1 ? platformRedStr_ : storeRedStr_) = count;
                                                           // The section is worked out when the answer arrives,
                                                           // not when the request is sent, so it fits the
                                                           // table's layout at that moment.
                                                           reloadRow(priceSection(), redType == 1 ? 2 : 3,
                                                                     kit::TableViewRowAnimation::None);
                                                         }),
                                              nullptr);
}

// The chooser is made at the first call and kept, because get() recognises the sender by comparing
// it with this very object. The shop and goods ids are read at that first call.
const std::shared_ptr<kit::ViewController>& VZCommitOrderVC::platformRedVC() {
  if (!platformRedVC_) {
    platformRedVC_ = VZRoutes::redEnvelopes(storeIdText(), goodsIdText(), 1, false, weakSelf<VZCommitOrderVC>());
  }
  // Handed over again at each call, since the choice may have changed or been cleared since the
  // chooser was last opened.
  VZRoutes::setRedEnvelopesSelectItem(*platformRedVC_, platformRedItem_);
  return platformRedVC_;
}

// Works as platformRedVC does, with kind 0 and the shop's choice.
const std::shared_ptr<kit::ViewController>& VZCommitOrderVC::storeRedVC() {
  if (!storeRedVC_) {
    storeRedVC_ = VZRoutes::redEnvelopes(storeIdText(), goodsIdText(), 0, true, weakSelf<VZCommitOrderVC>());
  }
  VZRoutes::setRedEnvelopesSelectItem(*storeRedVC_, storeRedItem_);
  return storeRedVC_;
}

// The kind is the tapped row of the price section: 2 for the platform packet, 3 for the shop's.
// Other values open nothing.
void VZCommitOrderVC::useRed(int64_t kind) {
  // Paying at the shop and using a packet exclude each other. This is one half of the rule;
  // willSelectRowAtIndexPath holds the other by refusing payment at the shop once a packet is
  // chosen.
  if (orderPayType_ == 1) {
    showErrorTip(*this, "亲，选择到店付款不能使用红包");
    return;
  }
  // After the login page is shown the method ends, so no chooser is opened from this tap.
  if (!GlobalDataModel::sharedInstance()->isLogin()) {
    showErrorTip(*this, "您还未登录,请您登录");
    showLoginVC(false);
    return;
  }
  if (kind == 2) pushVC(platformRedVC());
  if (kind == 3) pushVC(storeRedVC());
}

// Both choosers report here, and the sender's identity decides which packet is replaced; an
// unknown sender changes nothing. A null packet means none, which payTexts shows as unused.
void VZCommitOrderVC::get(kit::ViewController& chooser, const std::shared_ptr<VZRedPacketItem>& red) {
  if (&chooser == storeRedVC_.get()) {
    storeRedItem_ = red;
  } else if (&chooser == platformRedVC_.get()) {
    platformRedItem_ = red;
  } else {
    return;
  }
  countRedValueAndPayValue();
}

// Time, address and service type.

void VZCommitOrderVC::showTimePickerAtShop() {
  // The shop or its extra info may be absent; the picker then gets no opening and closing time
  // instead of a null access.
  const auto store = goodsItem_ ? goodsItem_->store_info : nullptr;
  const auto extinfo = store ? store->extinfo : nullptr;
  auto picker = kit::make<VZSelectTimeView>();
  picker->initWithFrame(kit::Screen::main().bounds(), extinfo ? extinfo->subscribe_starttime : std::nullopt,
                        extinfo ? extinfo->subscribe_endtime : std::nullopt);
  picker->setDelegate(weakSelf<VZCommitOrderVC>());
  picker->show();
}

void VZCommitOrderVC::selectDate(double date) {
  // The shop's picker sets the at-shop time, and only while the form is at the shop.
  if (orderType_ != 1) return;
  auto parser = VZTimeParser::shareInstance();
  affirExtinfoOfStore_->subscribe_time = parser->parserUserSubscribeTime(date);
  // The form is updated first and the row's text is then patched in place. If the table gives no
  // cell for the row, the cast yields null and the step is skipped; formCell reads the stored time
  // when it next builds the row.
  if (auto cell = std::dynamic_pointer_cast<VZCommitOrderInfoCell>(
          commitOrderTableView_->cellForRowAtIndexPath(kit::IndexPath{1, timeRow()})))
    cell->contentTextField()->setText(VZCommitOrderInfoCell::timeText(affirExtinfoOfStore_->subscribe_time));
  textFieldDidChange();
}

void VZCommitOrderVC::clickSelectTimeOkWithDate(double date, const std::string& day, const std::string& hour) {
  (void)day, (void)hour;
  // The at-home picker sets the at-home time: at the shop row 1 is the mobile number.
  if (orderType_ == 1) return;
  const std::string text = VZTimeParser::shareInstance()->parserUserSubscribeTime(date);
  // The editable form (2) and the fixed booking (3) keep their times in separate objects, so the
  // chosen time goes to the one behind the rows now shown.
  if (orderType_ == 2) affirExtinfoOfEnableEdit_->subscribe_time = text;
  if (orderType_ == 3 && affirExtinfoOfUnenableEdit_) affirExtinfoOfUnenableEdit_->subscribe_time = text;
  if (auto cell = std::dynamic_pointer_cast<VZCommitOrderInfoCell>(
          commitOrderTableView_->cellForRowAtIndexPath(kit::IndexPath{1, timeRow()})))
    cell->contentTextField()->setText(VZCommitOrderInfoCell::timeText(text));
  textFieldDidChange();
}

// The first switch of the page asks for confirmation, later ones happen at once. Nothing in the
// form changes before the confirmation, so cancelling leaves the current type in place.
void VZCommitOrderVC::selectToHomeOrStoreType(bool toHome) {
  auto change = [this, toHome] {
    if (auto cell = std::dynamic_pointer_cast<VZCommitOrderTypeCell>(
            commitOrderTableView_->cellForRowAtIndexPath(kit::IndexPath{0, 0})))
      cell->checkoutOrderTypeWith(toHome);
    if (toHome) {
      selectComeHome();
    } else {
      selectGotoStore();
    }
  };
  if (isCheckoutOrderType_) {
    change();
    return;
  }
  // Set when the question is put, not when it is confirmed: after a cancel, the next switch goes
  // ahead without asking.
  isCheckoutOrderType_ = true;
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle(orderType_ == 1 ? "选择预约上门后美甲师会前往您输入的服务地址进行美甲服务！"
                                       : "选择预约到店后需要您前往美甲店进行美甲服务！",
                       "", {}, std::nullopt, {});
  alert->addButtonWithTitle("取消", kit::AlertActionStyle::Default);
  // Here the change runs later, from the alert, so it is guarded by a weak reference; the direct
  // call above needs no such guard.
  alert->addButtonWithTitle("确定", kit::AlertActionStyle::Default, kit::guard(weakSelf<VZCommitOrderVC>(), change));
  alert->show();
}

// Also clears the choice when given null. The field is set before the reload because both the
// row's content and its height are taken from it.
void VZCommitOrderVC::selectAddressWith(const std::shared_ptr<VZCommonAddressItem>& item) {
  selectAddressItem_ = item;
  reloadRow(1, 0, kit::TableViewRowAnimation::None);
  textFieldDidChange();
}

// Keeps the chosen address in step with a change made to the user's common addresses: operation
// "2" drops the choice, "3" replaces it with the new content. Changes to an address other than the
// chosen one are ignored.
void VZCommitOrderVC::operationCommonAddressSuccess(const json& info) {
  const std::string operation =
      lq::convert::describe(info.is_object() ? info.value("operationNumber", json()) : json());
  // Anything that is not an object leaves here. The later value() calls rely on that, as the JSON
  // library throws when value() is used on another type.
  if (operation != "2" && operation != "3") return;
  if (!selectAddressItem_ || !VZStringUtil::shareInstance()->isNONil(selectAddressItem_->contact_name)) return;
  const int64_t id = lq::convert::integerValue(lq::convert::describe(info.value("common_address_id", json())));
  if (id != selectAddressItem_->common_address_id) return;
  if (operation == "2") {
    selectAddressWith(nullptr);
    return;
  }
  // A fresh item is filled rather than the old one altered, so other holders of the old pointer
  // keep what they had. It goes through selectAddressWith to redraw the row and recheck the
  // button.
  auto item = kit::make<VZCommonAddressItem>();
  lq::mapInto(*item, info.value("content", json::object()));
  selectAddressWith(item);
}

// The tables.

int64_t VZCommitOrderVC::numberOfSectionsInTableView(kit::TableView& table) {
  if (&table == payTypeTableView_.get()) return 1;
  // Section 0 is the service type, 1 the booking form and the last one the price. The insurance
  // section, when shown, sits between them as section 2.
  return isShowsuranceSwitch_ ? 4 : 3;
}

int64_t VZCommitOrderVC::numberOfRowsInSection(kit::TableView& table, int64_t section) {
  // The second row is payment at the shop, offered just when the service takes place there.
  if (&table == payTypeTableView_.get()) return orderType_ == 1 ? 2 : 1;
  if (section == 0) return 1;
  // These counts go with timeRow() and remarksRow(): the remarks are the last row, 4 of 5 at the
  // shop and 2 of 3 at home. Change them together.
  if (section == 1) return orderType_ == 1 ? 5 : 3;
  if (section == priceSection()) return 5;
  return insuranceSwitchOn_ ? 2 : 1;  // the insurance section
}

std::optional<double> VZCommitOrderVC::heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) {
  if (&table == payTypeTableView_.get()) return 50;
  const double width = vzscreen::width();
  if (ip.section == 1) {
    if (orderType_ == 1) {
      if (ip.row == 3) {
        const auto store = goodsItem_ ? goodsItem_->store_info : nullptr;
        const double h = textHeight(store ? store->store_address : std::nullopt, width - 130);
        // The row grows with the shop's address up to a fixed limit: a text 17 high gives 47, one
        // 40 high gives 65.
        return h < 33 ? h + 30 : 65;
      }
      return ip.row == 4 ? 78 : 44;
    }
    if (ip.row == 0) {
      // The contact name decides whether an address counts as chosen, as in
      // operationCommonAddressSuccess; without one the row keeps the plain height.
      return selectAddressItem_ && VZStringUtil::shareInstance()->isNONil(selectAddressItem_->contact_name)
                 ? VZMyCommonUseAddressCell::getAddressCellHeightWith(selectAddressItem_)
                 : 44;
    }
    if (ip.row == 2) {
      // The editable remarks have a fixed height, while the fixed booking's follow their text
      // within bounds: 17 gives 45, and 60 is cut to 42 and gives 70.
      if (orderType_ != 3) return 78;
      const double h = textHeight(
          affirExtinfoOfUnenableEdit_ ? affirExtinfoOfUnenableEdit_->user_description : std::nullopt, width - 100);
      // Without a remark the row still holds its caption and placeholder, as tall as the others.
      return std::max(std::min(h, 42.0) + 28, 44.0);
    }
    return 44;
  }
  if (ip.section == priceSection()) return ip.row == 1 ? 85 : 44;
  if (isShowsuranceSwitch_ && ip.section == 2) return ip.row == 1 ? 70 : 44;
  return 44;
}

std::optional<double> VZCommitOrderVC::heightForHeaderInSection(kit::TableView&, int64_t) {
  return 10;
}

std::optional<double> VZCommitOrderVC::heightForFooterInSection(kit::TableView&, int64_t) {
  // Almost nothing, and paired with an empty view, so that the grey header band alone separates
  // the sections.
  return 0.1;
}

std::shared_ptr<kit::View> VZCommitOrderVC::viewForHeaderInSection(kit::TableView&, int64_t) {
  // The band's height of 10 has to match heightForHeaderInSection.
  return vzview::filled({0, 0, vzscreen::width(), 10}, colorWithHex(0xF2F2F2));
}

std::shared_ptr<kit::View> VZCommitOrderVC::viewForFooterInSection(kit::TableView&, int64_t) {
  auto footer = kit::make<kit::View>();
  footer->initWithFrame({});
  return footer;
}

std::shared_ptr<kit::TableViewCell> VZCommitOrderVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                           const kit::IndexPath& ip) {
  if (&table == payTypeTableView_.get()) return payTypeCell(table, ip);
  return formCell(table, ip);
}

std::shared_ptr<kit::TableViewCell> VZCommitOrderVC::payTypeCell(kit::TableView& table, const kit::IndexPath& ip) {
  auto cell = vzcells::plainReusable<VZPayTypeCell>(table, "CommitPayTypeIdentifier");
  cell->loadAffirmOrderObject(ip.row);
  return cell;
}

std::shared_ptr<kit::TableViewCell> VZCommitOrderVC::formCell(kit::TableView& table, const kit::IndexPath& ip) {
  // Section and row are part of the identifier, so a field's cell is reused for the same position:
  // section 1, row 2 ends in "12".
  const std::string identifier = "commitOrderCellIdentifier" + std::to_string(ip.section) + std::to_string(ip.row);
  const auto self = weakSelf<VZCommitOrderVC>();
  if (ip.section == 0) {
    auto cell = vzcells::plainReusable<VZCommitOrderTypeCell>(table, identifier);
    const auto store = goodsItem_ ? goodsItem_->store_info : nullptr;
    // The second argument is true for both at-home types, 2 and 3. Without shop data the subscribe
    // kind falls back to 0.
    cell->configOrderTypeCellWith(store ? store->is_subscribe : 0, orderType_ != 1);
    cell->setDelegate(self);
    return cell;
  }
  if (ip.section == 1) {
    const bool remarks = ip.row == remarksRow();
    if (remarks) {
      // Uses an identifier of its own because the row number is shared: row 2 is the remarks at
      // home but the time at the shop, and those are different cell classes. The address row below
      // has its own for the same reason.
      auto cell = vzcells::plainReusable<VZOrderUserRemarksCell>(table, "commitOrderRemarks");
      // Both forms are read here whatever the order type and without a null check, so they must
      // exist before the table asks for its cells.
      cell->configCommitOrderVCCellWith(orderType_, affirExtinfoOfStore_->user_description,
                                        affirExtinfoOfEnableEdit_->user_description);
      return cell;
    }
    if (orderType_ != 1 && ip.row == 0) {
      auto cell = vzcells::plainReusable<VZMyCommonUseAddressCell>(table, "commitOrderCommonAddress");
      cell->configCommitOrderVCCellWith(ip, isOrderFailByAddress_, selectAddressItem_, orderType_);
      return cell;
    }
    bool created = false;
    auto cell = vzcells::plainReusable<VZCommitOrderInfoCell>(table, identifier, &created);
    // The observer is added once, when the cell is made. Adding it on each reuse would pile up
    // observers and run the check several times for one edit. It listens to this cell's own text
    // field.
    if (created) {
      kit::NotificationCenter::defaultCenter().addObserver(
          this, kit::kTextFieldTextDidChangeNotification,
          kit::guard(self, [this](const kit::Notification&) { textFieldDidChange(); }), cell->contentTextField().get());
    }
    // Filled on each pass, new cell or reused, because the same position shows another field after
    // the order type is switched.
    if (orderType_ == 1) {
      cell->configToStoreOrderInfoCellWith(affirExtinfoOfStore_, goodsItem_, ip);
    } else if (orderType_ == 2) {
      cell->configEnableEditToHomeOrderInfoCellWith(affirExtinfoOfEnableEdit_, ip);
    } else {
      cell->configUnableEditToHomeOrderInfoCell(ip, isOrderFailByTime_, affirExtinfoOfUnenableEdit_);
    }
    return cell;
  }
  if (ip.section == priceSection()) {
    if (ip.row == 0) {
      auto cell = vzcells::plainReusable<VZCommitOrderShopInfoCell>(table, identifier);
      cell->assigmentCommitOrderShopInfoCellWith(goodsItem_);
      return cell;
    }
    if (ip.row == 1) {
      auto cell = vzcells::plainReusable<VZNailInfoCell>(table, identifier);
      cell->assigmentNailInfoCellWith(goodsItem_);
      return cell;
    }
    auto cell = vzcells::plainReusable<VZCommitOrderInfoCell>(table, identifier);
    if (ip.row == 2) cell->configCommitOrderThirdSectionCellWith(ip, platformRedStr_, strOfRedCell_);
    if (ip.row == 3) cell->configCommitOrderThirdSectionCellWith(ip, storeRedStr_, strOfStoreRedCell_);
    // The amount row has no count of usable packets, so it passes none.
    if (ip.row == 4) cell->configCommitOrderThirdSectionCellWith(ip, std::nullopt, strOfPayCell_);
    return cell;
  }
  // The insurance section.
  if (ip.row == 0) {
    auto cell = vzcells::plainReusable<VZInsuranceSwitchCell>(table, "insurance");
    // The state lives in the page, not in the switch, so a reused or rebuilt cell shows the right
    // position.
    cell->insruanceSwitch()->setOn(insuranceSwitchOn_);
    cell->setInsruaceBlock(kit::guard(self, [this](kit::Switch& sender) {
      // Stored before the reload, since the section's row count of 1 or 2 is read from it.
      insuranceSwitchOn_ = sender.isOn();
      commitOrderTableView_->reloadSections({2}, kit::TableViewRowAnimation::Fade);
      // The two heights differ by 70, the height heightForRowAtIndexPath gives the insurance
      // content row; they have to change together.
      resizeTables(insuranceSwitchOn_ ? 828 : 758);
    }));
    return cell;
  }
  auto cell = vzcells::plainReusable<VZInsuranceContentCell>(table, "insuranceContent");
  cell->setCheckBlock(kit::guard(self, [this](int64_t) { showInsuranceWeb(); }));
  return cell;
}

std::optional<kit::IndexPath> VZCommitOrderVC::willSelectRowAtIndexPath(kit::TableView& table,
                                                                        const kit::IndexPath& ip) {
  // Form rows pass through unchanged; the rules below concern the choice of payment.
  if (&table != payTypeTableView_.get()) return ip;
  if (ip.row > 1) return std::nullopt;
  // The other half of the rule in useRed. Returning nothing refuses the selection, so
  // didSelectRowAtIndexPath is not reached and orderPayType_ keeps its value.
  if (ip.row == 1 && (platformRedItem_ || storeRedItem_)) {
    showErrorTip(*this, "选择红包后不能使用到店付款");
    return std::nullopt;
  }
  if (auto cell = std::dynamic_pointer_cast<VZPayTypeCell>(table.cellForRowAtIndexPath(ip))) {
    cell->setSelected(true);
    cell->transformed(true);
  }
  return ip;
}

std::optional<kit::IndexPath> VZCommitOrderVC::willDeselectRowAtIndexPath(kit::TableView& table,
                                                                          const kit::IndexPath& ip) {
  // Clears the mark that willSelectRowAtIndexPath put on the cell by hand. The deselection itself
  // is never refused.
  if (&table == payTypeTableView_.get() && ip.row <= 1) {
    auto cell = std::dynamic_pointer_cast<VZPayTypeCell>(table.cellForRowAtIndexPath(ip));
    if (cell && cell->isSelected()) cell->setSelected(false);
  }
  return ip;
}

void VZCommitOrderVC::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) {
  if (&table == payTypeTableView_.get()) {
    // The row number is the payment type: 0 to pay in the app's pay page, 1 to pay at the shop.
    if (ip.row == 0) orderPayType_ = 0;
    if (ip.row == 1) orderPayType_ = 1;
    return;
  }
  if (ip.section == 1) {
    if (orderType_ == 1 && ip.row == 2) {
      showTimePickerAtShop();
      return;
    }
    if (orderType_ != 1 && ip.row == 0) {
      // In a fixed booking the address is locked, and opens for a new choice once the order has
      // failed because of it. The time row below follows the same rule with its own flag.
      if (orderType_ == 3 && !isOrderFailByAddress_) return;
      pushVC(VZRoutes::selectCommonAddress(selectAddressItem_, weakSelf<VZCommitOrderVC>()));
      return;
    }
    if (orderType_ != 1 && ip.row == 1) {
      if (orderType_ == 3 && !isOrderFailByTime_) return;
      const auto store = goodsItem_ ? goodsItem_->store_info : nullptr;
      // Shops of type 1 use the week's busy times: those already loaded open the picker at once,
      // otherwise they are requested. Other shops, and goods without shop data, go by the shop's
      // own at-home hours.
      if (store && store->store_type == 1) {
        if (weekBusyArray_ && !weekBusyArray_->empty()) {
          showSelectTimeOfHomeViewWith(false, false);
        } else {
          getStoreBusyWeekTimeData();
        }
      } else {
        showSelectTimeOfHomeViewWith(false, true);
      }
    }
    return;
  }
  // The row number is passed on as the packet kind, so moving these rows means changing useRed as
  // well.
  if (ip.section == priceSection() && (ip.row == 2 || ip.row == 3)) useRed(ip.row);
}
