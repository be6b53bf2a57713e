/*
 * Runs a form with three rows (address, time, remarks) and a footer with an optional block for
 * another person and the button that moves on. Address and time are written into affirExtinfo_ as
 * they are chosen, while the remarks and the other person's details are read from their fields
 * when the button is tapped. A change of address or time checks the form again and enables or
 * disables the button. chooseGoodsAction repeats the checks, completes the form and opens the next
 * page. Whether a time is chosen is judged by the text in the time row, not by the stored value.
 */
#include "booking/VZOrderToHomeInfoVC.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>

#include "booking/VZForOtherPayView.h"
#include "booking/VZGoodsAndStoreVC.h"
#include "booking/VZSelectCommonAddressVC.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZTimeParser.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/Switch.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/lists/ScrollView.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "lq/Convert.h"
#include "lq/data/Model.h"
#include "service/VZServices.h"
#include "service/orders/AffirExtinfo.h"
#include "service/orders/VZOrderTypeInfoObject.h"
#include "service/records/VZCommonAddressItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "ui/VZRoutes.h"
#include "ui/booking/VZMyCommonUseAddressCell.h"
#include "ui/booking/VZSelectTimeOfHomeView.h"
#include "ui/controls/VZBasetTextView.h"
#include "ui/lists/VZCustomCellView.h"
#include "ui/order/VZCommitOrderInfoCell.h"
#include "ui/order/VZOrderUserRemarksCell.h"
#include "umeng/MobClick.h"

using json = nlohmann::json;

namespace {
constexpr const char* kAddressNotification = "OperationCommonAddressSuccessNotification";
constexpr double kNavigationBottom = 64;
constexpr int64_t kRemarksLimit = 50;
// The block for another person: its switch row, or the row and the two input rows, and its tip line.
constexpr double kOtherTop = 10, kOtherFolded = 44, kOtherOpen = 132, kOtherTip = 26;
constexpr double kButtonGap = 25, kButtonHeight = 39, kFooterBottom = 36;

// The page's single test for a usable address. The button state, the row height and the final
// check all go through it, so they agree on when an address counts.
bool hasContact(const std::shared_ptr<VZCommonAddressItem>& item) {
  return item && VZStringUtil::shareInstance()->isNONil(item->contact_name);
}

double coordinateOf(const std::optional<std::string>& text) {
  // Read as a decimal number from its start, 0 for a text that does not begin with one.
  if (!text) return 0;
  char* end = nullptr;
  const double value = std::strtod(text->c_str(), &end);
  // strtod leaves end at the start when it finds no number, and it accepts words such as "inf" and
  // "nan", which isfinite turns into 0. "31.23abc" gives 31.23.
  return end != text->c_str() && std::isfinite(value) ? value : 0;
}

std::shared_ptr<kit::View> blankView() {
  auto v = kit::make<kit::View>();
  v->initWithFrame({});
  return v;
}

}  // namespace

VZOrderToHomeInfoVC::~VZOrderToHomeInfoVC() {
  // The observer is registered under this raw pointer, so it has to be taken out before the object
  // goes.
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZOrderToHomeInfoVC::createModels() {
  vzservices::madeOnce(userService_);
  // The form is made only when absent, so calling this again keeps what has been filled in.
  // Methods that write to the form call it first and so do not depend on viewDidLoad having run.
  if (!affirExtinfo_) affirExtinfo_ = kit::make<AffirExtinfo>();
}

void VZOrderToHomeInfoVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("预约上门");
  createModels();
  setAutomaticallyAdjustsScrollViewInsets(false);
  const kit::Size screen = kit::Screen::main().bounds().size;

  scrollView_ = kit::make<kit::ScrollView>();
  scrollView_->initWithFrame({0, kNavigationBottom, screen.width, screen.height - kNavigationBottom});
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setBackgroundColor(kit::Color::clearColor());
  view()->addSubview(scrollView_);

  rightOrderBackView_ = vzview::filled({0, 0, screen.width, 110}, kit::Color::clearColor());
  // Booking for someone else: her name and number go with the form.
  forOtherPayView_ = kit::make<VZForOtherPayView>();
  // Starts folded, 44 for the switch row plus 26 for the tip line; layoutFooter sets the height
  // anew whenever the switch changes.
  forOtherPayView_->initWithFrame({0, kOtherTop, screen.width, kOtherFolded + kOtherTip});
  forOtherPayView_->setDelegate(weakSelf<VZOrderToHomeInfoVC>());
  rightOrderBackView_->addSubview(forOtherPayView_);
  bottomButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  bottomButton_->setFrame({15, 35, screen.width - 30, kButtonHeight});
  bottomButton_->setBackgroundColor(colorWithHex(0xFF4770));
  bottomButton_->layer()->setCornerRadius(2);
  bottomButton_->setTitle("马上去选款", kit::ControlStateNormal);
  bottomButton_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  bottomButton_->titleLabel()->setFont(vzfont::appFont(15));
  // The page owns the button, so the action is guarded by a weak reference instead of a strong
  // one, which would keep the page alive.
  bottomButton_->addTarget(
      this, std::function<void()>(kit::guard(weakSelf<VZOrderToHomeInfoVC>(), [this] { chooseGoodsAction(); })),
      kit::ControlEventTouchUpInside);
  rightOrderBackView_->addSubview(bottomButton_);

  homeInfoTableView_ = kit::make<kit::TableView>();
  homeInfoTableView_->initWithFrame(scrollView_->bounds(), kit::TableViewStyle::Grouped);
  homeInfoTableView_->setDelegate(weakSelf<VZOrderToHomeInfoVC>());
  homeInfoTableView_->setDataSource(weakSelf<VZOrderToHomeInfoVC>());
  homeInfoTableView_->setShowsVerticalScrollIndicator(false);
  homeInfoTableView_->setShowsHorizontalScrollIndicator(false);
  homeInfoTableView_->setSeparatorColor(colorWithHex(0xDFDFDF));
  // This first pass gives the footer its height before the table receives it. The second pass,
  // after reloadData, measures the table with its rows in place.
  layoutFooter();
  homeInfoTableView_->setTableFooterView(rightOrderBackView_);
  // The table does not scroll by itself: layoutFooter makes it taller than its content and the
  // outer scroll view does the moving.
  homeInfoTableView_->setScrollEnabled(false);
  homeInfoTableView_->setBackgroundColor(kit::Color::clearColor());
  homeInfoTableView_->setSeparatorInset({0, 0, 0, 0});
  homeInfoTableView_->setLayoutMargins({0, 0, 0, 0});
  scrollView_->addSubview(homeInfoTableView_);
  homeInfoTableView_->reloadData();
  layoutFooter();

  // Asked for after the table and button exist, because the answer reloads the address row and
  // sets the button's state.
  getDefaultCommonAddressInfo();
  kit::NotificationCenter::defaultCenter().addObserver(
      this, kAddressNotification, kit::guard(weakSelf<VZOrderToHomeInfoVC>(), [this](const kit::Notification& note) {
        // A notification whose object is not JSON is ignored.
        if (const auto* info = note.objectAs<json>()) operationCommonAddressSuccess(*info);
      }));
}

VZBaseVC::PageAppearance VZOrderToHomeInfoVC::pageAppearance() const {
  return {"进入上门款式页面", "离开上门款式页面", TabBarOnAppear::Hidden};
}

void VZOrderToHomeInfoVC::getDefaultCommonAddressInfo() {
  if (!checkNetWork()) return;
  createModels();
  auto session = gdm() ? gdm() : GlobalDataModel::sharedInstance();
  const auto& userId = session->userId();
  // Without a signed-in user id the request carries a JSON null for user_id. The answer takes the
  // same path as a choice made by hand, so a default address replaces whatever is chosen at that
  // moment.
  userService_->getDefaultCommonAddressWith(
      json{{"user_id", userId ? json(*userId) : json()}},
      kit::guard(
          weakSelf<VZOrderToHomeInfoVC>(),
          [this](const std::string&, const std::shared_ptr<VZCommonAddressItem>& item) { selectAddressWith(item); }),
      nullptr);
}

// The one way to change the address, used for the default address, for the chooser's answer and
// for updates or deletions reported from elsewhere. Null clears the choice.
void VZOrderToHomeInfoVC::selectAddressWith(const std::shared_ptr<VZCommonAddressItem>& item) {
  createModels();
  // The page keeps its own copy: a later change of the chooser's row does not reach the form.
  selectAddressItem_ = item ? item->copy() : nullptr;
  // No address, or one with unreadable coordinates, puts 0, 0 into the form, so a place from an
  // earlier choice does not linger.
  affirExtinfo_->locationOfToHome = {item ? coordinateOf(item->profile_latitude) : 0,
                                     item ? coordinateOf(item->profile_longitude) : 0};
  affirExtinfo_->subscribe_address = item ? item->common_address : std::nullopt;
  // Comes after the new copy is stored, since the row's content and height are both read from
  // selectAddressItem_.
  reloadAddressRow();
  judgeBottomButtonStatus();
}

void VZOrderToHomeInfoVC::layoutFooter() {
  // Nothing can be placed until all four views exist.
  if (!rightOrderBackView_ || !forOtherPayView_ || !bottomButton_ || !homeInfoTableView_) return;
  const bool open = forOtherPayView_->switchBtn() && forOtherPayView_->switchBtn()->isOn();
  kit::Rect other = forOtherPayView_->frame();
  // Works downwards, each part resting on the one above. Folded, the block is 70 high and ends at
  // 80, the button runs from 105 to 144 and the footer is 180 high. Open, the block is 158 high
  // and ends at 168, the button runs from 193 to 232 and the footer is 268 high.
  other.size.height = (open ? kOtherOpen : kOtherFolded) + kOtherTip;
  forOtherPayView_->setFrame(other);
  kit::Rect button = bottomButton_->frame();
  button.origin.y = other.maxY() + kButtonGap;
  bottomButton_->setFrame(button);
  kit::Rect footer = rightOrderBackView_->frame();
  footer.size.height = button.maxY() + kFooterBottom;
  rightOrderBackView_->setFrame(footer);
  // Assigned again so the table takes up the footer's new height. The layout has to run before
  // contentSize is read, or the old height would be used below.
  homeInfoTableView_->setTableFooterView(rightOrderBackView_);
  homeInfoTableView_->layoutIfNeeded();
  const double contentHeight = homeInfoTableView_->contentSize().height;
  kit::Rect frame = homeInfoTableView_->frame();
  frame.size.height = contentHeight + 100;
  homeInfoTableView_->setFrame(frame);
  // The scrolling area has the same height as the table's frame, so the outer view can reach the
  // table's end. Keep the two extra 100s equal.
  if (scrollView_) scrollView_->setContentSize({frame.width(), contentHeight + 100});
}

void VZOrderToHomeInfoVC::clickSwitchStates(bool) {
  layoutFooter();
}

void VZOrderToHomeInfoVC::reloadAddressRow() {
  // Before the page has loaded there is no table; the row then picks up the address when it is
  // first built.
  if (homeInfoTableView_) homeInfoTableView_->reloadRowsAtIndexPaths({kit::IndexPath{0, 0}});
}

// The date is turned into the stored time text, the hour text into a half-hour slot, and the day
// is kept as it arrives.
void VZOrderToHomeInfoVC::clickSelectTimeOkWithDate(double date, const std::string& day, const std::string& hour) {
  createModels();
  auto parser = VZTimeParser::shareInstance();
  affirExtinfo_->subscribe_time = parser->parserUserSubscribeTime(date);
  affirExtinfo_->subscribe_hour = AffirExtinfo::halfHourSlotOf(hour);
  affirExtinfo_->subscribe_year = day;
  if (homeInfoTableView_) {
    // The text is written straight into the visible cell, because cellForRowAtIndexPath passes no
    // chosen time to the row.
    if (auto cell = std::dynamic_pointer_cast<VZCommitOrderInfoCell>(
            homeInfoTableView_->cellForRowAtIndexPath(kit::IndexPath{0, 1})))
      cell->contentLabel()->setText(parser->parserSubscribeButtonTime(affirExtinfo_->subscribe_time));
  }
  // Must follow the label change: the check reads the time from that label.
  judgeBottomButtonStatus();
}

std::string VZOrderToHomeInfoVC::timeText() {
  if (!homeInfoTableView_) return "";
  auto cell =
      std::dynamic_pointer_cast<VZCommitOrderInfoCell>(homeInfoTableView_->cellForRowAtIndexPath(kit::IndexPath{0, 1}));
  // With no cell to ask, the result is empty, which the checks treat as no time chosen.
  return cell ? cell->contentLabel()->text() : "";
}

std::string VZOrderToHomeInfoVC::remarksText() {
  if (!homeInfoTableView_) return "";
  auto cell = std::dynamic_pointer_cast<VZOrderUserRemarksCell>(
      homeInfoTableView_->cellForRowAtIndexPath(kit::IndexPath{0, 2}));
  return cell ? cell->contentTextView()->text() : "";
}

std::string VZOrderToHomeInfoVC::subscribeTime() const {
  return affirExtinfo_ ? affirExtinfo_->subscribe_time.value_or("") : "";
}

std::string VZOrderToHomeInfoVC::subscribeYear() const {
  return affirExtinfo_ ? affirExtinfo_->subscribe_year.value_or("") : "";
}

int64_t VZOrderToHomeInfoVC::subscribeHour() const {
  return affirExtinfo_ ? affirExtinfo_->subscribe_hour : 0;
}

bool VZOrderToHomeInfoVC::checkTohomeInfo() {
  // Covers address and time only. The remarks' length and the other person's details are checked
  // when the button is tapped.
  return hasContact(selectAddressItem_) && !timeText().empty();
}

void VZOrderToHomeInfoVC::judgeBottomButtonStatus() {
  if (!bottomButton_) return;
  const bool ready = checkTohomeInfo();
  bottomButton_->setBackgroundColor(colorWithHex(ready ? 0xFF4770 : 0xFBAEBF));
  bottomButton_->setEnabled(ready);
}

void VZOrderToHomeInfoVC::chooseGoodsAction() {
  createModels();
  // Read once, so the text whose length is checked is the very text that goes into the form.
  const std::string remarks = remarksText();
  // The first check that fails supplies the message and the later ones are passed over, so the
  // user sees one reason at a time: network, address, time, remarks, then the other person's name
  // and number. The button's state alone is not enough, since it knows nothing of the network, the
  // remarks or the other person.
  const char* refusal = nullptr;
  if (!checkNetWork())
    refusal = "网络不可用，不可预约";
  else if (!hasContact(selectAddressItem_))
    refusal = "需要选择常用地址哦！";
  else if (timeText().empty())
    refusal = "您还没选预约时间呢!~";
  else if (kit::text::length(remarks) > kRemarksLimit)
    refusal = "备注填写最多50个字哦";
  // For another person: her name, and a mobile number the code can be sent to.
  const bool forOther = forOtherPayView_ && forOtherPayView_->switchBtn()->isOn();
  std::string guestName, guestMobile;
  // The fields are read only while the switch is on; anything left in a folded block is ignored.
  if (forOther) {
    guestName = forOtherPayView_->otherNameView()->inputTextField()->text();
    guestMobile = forOtherPayView_->otherPhoneNumberView()->inputTextField()->text();
  }
  if (!refusal && forOther && !VZStringUtil::shareInstance()->isNONil(guestName))
    refusal = "请输入Ta的姓名";
  else if (!refusal && forOther && !VZStringUtil::checkIsPhoneNumber(guestMobile))
    refusal = "请输入Ta的正确手机号";
  // Nothing has been written to the form yet, so a refusal leaves it as it was.
  if (refusal) {
    showErrorTip(*this, refusal);
    return;
  }
  // selectAddressItem_ needs no null test here: without an address and contact name the method has
  // already returned.
  affirExtinfo_->username = selectAddressItem_->contact_name;
  affirExtinfo_->mobile_phone = selectAddressItem_->contact_mobile;
  affirExtinfo_->user_description = remarks;
  // Written in both cases, because the same form is used when the user comes back and tries again.
  // With the switch now off, a guest from the earlier try is cleared.
  affirExtinfo_->guest_username = forOther ? std::optional<std::string>(guestName) : std::nullopt;
  affirExtinfo_->guest_mobilephone = forOther ? std::optional<std::string>(guestMobile) : std::nullopt;
  // Comes after the last field is set, so the order object is given a completed form.
  VZOrderTypeInfoObject::defaultOrderObject()->configureOrderTypeInfo(affirExtinfo_, selectAddressItem_);
  auto next = kit::make<VZGoodsAndStoreVC>();
  next->initWithShowBackButton(true);
  next->setAffirExtinfo(affirExtinfo_);
  pushVC(next);
}

void VZOrderToHomeInfoVC::operationCommonAddressSuccess(const json& info) {
  // Calling value() on JSON that is not an object throws, so other kinds are turned away first.
  if (!info.is_object()) return;
  const std::string operation = lq::convert::describe(info.value("operationNumber", json()));
  // A newly added address does not touch the current choice; only a deletion or an update can.
  if (operation != "2" && operation != "3") return;
  if (!selectAddressItem_) return;
  const int64_t id = lq::convert::integerValue(lq::convert::describe(info.value("common_address_id", json())));
  // Changes to addresses other than the chosen one do not concern this page.
  if (id != selectAddressItem_->common_address_id) return;
  if (operation == "2") {
    // The deleted address is dropped from the form as well, and the row returns to its prompt.
    if (hasContact(selectAddressItem_)) selectAddressWith(nullptr);
    return;
  }
  // The update replaces the whole item instead of merging into the old one. A field that the
  // content lacks is therefore not carried over from the earlier address, and absent content
  // yields an item with nothing mapped into it.
  auto item = kit::make<VZCommonAddressItem>();
  lq::mapInto(*item, info.value("content", json::object()));
  selectAddressWith(item);
}

void VZOrderToHomeInfoVC::openAddressChooser() {
  auto chooser = kit::make<VZSelectCommonAddressVC>();
  chooser->initWithShowBackButton(true, true, true);
  // Passes the page's own copy, so the chooser can tell which address is current; its answer comes
  // back through selectAddressWith.
  chooser->setCurrentAddressItem(selectAddressItem_);
  chooser->setDelegate(weakSelf<VZOrderToHomeInfoVC>());
  pushVC(chooser);
}

void VZOrderToHomeInfoVC::openTimeSheet() {
  auto sheet = kit::make<VZSelectTimeOfHomeView>();
  sheet->initWithFrame(kit::Screen::main().bounds(), nullptr, {}, 0);
  // The sheet reports a confirmed time through clickSelectTimeOkWithDate.
  sheet->setDelegate(weakSelf<VZOrderToHomeInfoVC>());
  sheet->show();
}

// The form.

int64_t VZOrderToHomeInfoVC::numberOfRowsInSection(kit::TableView&, int64_t) {
  return 3;
}

std::shared_ptr<kit::TableViewCell> VZOrderToHomeInfoVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                               const kit::IndexPath& ip) {
  // Section and row are part of the identifier, for instance "ToHomeCellReuseIdentifier01" for the
  // time row, so the three kinds of cell are not handed to one another.
  const std::string reuse = "ToHomeCellReuseIdentifier" + std::to_string(ip.section) + std::to_string(ip.row);
  auto cell = table.dequeueReusableCellWithIdentifier(reuse);
  switch (ip.row) {
    case 0: {
      // The cast gives null both when nothing could be reused and when the cell is of another
      // type; either way a new one is made.
      auto address = std::dynamic_pointer_cast<VZMyCommonUseAddressCell>(cell);
      if (!address) {
        address = kit::make<VZMyCommonUseAddressCell>();
        address->initWithStyle(kit::TableViewCellStyle::Default, reuse);
      }
      // Runs on each call, new cell or reused, because the chosen address may have changed since.
      address->configOrderToHomeVCCellWith(selectAddressItem_);
      cell = address;
      break;
    }
    case 1: {
      auto time = std::dynamic_pointer_cast<VZCommitOrderInfoCell>(cell);
      if (!time) {
        time = kit::make<VZCommitOrderInfoCell>();
        time->initWithStyle(kit::TableViewCellStyle::Default, reuse);
      }
      time->configOrderToHomeInfoVCCellWith(ip);
      cell = time;
      break;
    }
    default: {
      auto remarks = std::dynamic_pointer_cast<VZOrderUserRemarksCell>(cell);
      if (!remarks) {
        remarks = kit::make<VZOrderUserRemarksCell>();
        remarks->initWithStyle(kit::TableViewCellStyle::Default, reuse);
        // Set up only on creation, unlike the other two rows, so a reused cell is not set up again
        // over remarks already typed.
        remarks->configOrderToHomeInfoVCCell();
      }
      cell = remarks;
      break;
    }
  }
  cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  cell->setBackgroundColor(kit::Color::whiteColor());
  return cell;
}

std::optional<double> VZOrderToHomeInfoVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  // An address without a contact name gets the prompt's 44, even if it has a long text that would
  // measure taller.
  if (ip.row == 0)
    return hasContact(selectAddressItem_) ? VZMyCommonUseAddressCell::getAddressCellHeightWith(selectAddressItem_)
                                          : 44.0;
  return ip.row == 1 ? 44.0 : 78.0;
}

std::optional<double> VZOrderToHomeInfoVC::heightForHeaderInSection(kit::TableView&, int64_t) {
  return 8;
}

std::optional<double> VZOrderToHomeInfoVC::heightForFooterInSection(kit::TableView&, int64_t) {
  return 0.1;
}

std::shared_ptr<kit::View> VZOrderToHomeInfoVC::viewForHeaderInSection(kit::TableView&, int64_t) {
  return blankView();
}

std::shared_ptr<kit::View> VZOrderToHomeInfoVC::viewForFooterInSection(kit::TableView&, int64_t) {
  return blankView();
}

void VZOrderToHomeInfoVC::willDisplayCell(kit::TableView&, kit::TableViewCell& cell, const kit::IndexPath&) {
  cell.setSeparatorInset({0, 0, 0, 0});
  cell.setLayoutMargins({0, 0, 0, 0});
}

void VZOrderToHomeInfoVC::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  // The remarks row has no tap action, as its text is typed in place.
  if (ip.row == 0)
    openAddressChooser();
  else if (ip.row == 1)
    openTimeSheet();
}
