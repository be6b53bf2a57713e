/*
 * Loads the user's voucher codes in one request and shows them as a table, with a section for each
 * group and a row for each entry of its coupons_list. Opening the page starts the refresh header,
 * and loadData fetches the groups. A successful answer replaces dataArray_, switches the empty
 * view and reloads the table. The table callbacks read nothing but dataArray_, so it must not
 * change without a reload. The row class turns a code into its two texts.
 */
#include "order/coupons/VZMyCouponsViewController.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZIndex.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZCells.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreen.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/lists/TableView.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "lq/views/RefreshHeader.h"
#include "pay/VZPayService.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/consumeItem.h"
#include "service/records/VZShopProfileItem.h"
#include "ui/VZRoutes.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/routes/VZOrderRoutes.h"

using nlohmann::json;

namespace {

constexpr const char* kReuse = "CouponsViewCellReuse";

}  // namespace

// ---- The row ----

void VZMyCouponsTableViewCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  contentView()->setBackgroundColor(kit::Color::whiteColor());
  consumeLabel_ = vzlabel::make({15, 11, 200, 20}, 13, 0x999999);
  contentView()->addSubview(consumeLabel_);
  statusLabel_ = vzlabel::make({vzscreen::width() - 35 - 50, 11, 50, 20}, 13, 0xFF4770);
  contentView()->addSubview(statusLabel_);
  fengeImageView1_ = kit::make<kit::ImageView>();
  fengeImageView1_->initWithFrame({15, 43, vzscreen::width() - 30, 1});
  if (auto line = kit::Image::imageNamed("3tagbaseLine.png"))
    fengeImageView1_->setImage(line->resizableImageWithCapInsets({15, 0, 1, 1}));
  contentView()->addSubview(fengeImageView1_);
}

// Both labels keep the places they got at creation, while the line moves to the bottom of the real
// row height: y 43 in a row of 44. The widths come from the screen, not from the cell.
void VZMyCouponsTableViewCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const double w = vzscreen::width();
  const double h = bounds().size.height;
  consumeLabel_->setFrame({15, 11, 200, 20});
  statusLabel_->setFrame({w - 35 - 50, 11, 50, 20});
  fengeImageView1_->setFrame({15, h - 1, w - 30, 1});
}

// Trims spaces and reads the rest as digits: " 1 " becomes 1 and gives "未消费". "1a" and "-1" give
// an empty text, because one character that is no digit rejects the whole value.
std::string VZMyCouponsTableViewCell::stateText(const std::optional<std::string>& instanceStatus) {
  if (!instanceStatus) return "";
  const std::string& text = *instanceStatus;
  size_t i = 0, end = text.size();
  while (i < end && text[i] == ' ') ++i;
  while (end > i && text[end - 1] == ' ') --end;
  // At most three digits are accepted, so value stays at 999 or below and can't overflow.
  if (i == end || end - i > 3) return "";
  int64_t value = 0;
  for (size_t k = i; k < end; ++k) {
    if (text[k] < '0' || text[k] > '9') return "";
    value = value * 10 + (text[k] - '0');
  }
  return consumeItem::statusText(value);
}

// Both labels are written on every call, also for a null code, which leaves the bare caption and
// no state. A reused row would otherwise keep the password of the code it showed before.
void VZMyCouponsTableViewCell::fillMyCouponsWith(const std::shared_ptr<consumeItem>& code) {
  const std::string secret = code ? code->consume_secret.value_or("") : std::string();
  consumeLabel_->setText(VZStringUtil::shareInstance()->isNONil(secret) ? "消费密码:" + secret : "消费密码:");
  statusLabel_->setText(stateText(code ? code->instance_status : std::nullopt));
  setNeedsLayout();
}

// ---- The page ----

void VZMyCouponsViewController::createModel() {
  // Both viewDidLoad and loadData call this, so a service that already exists is kept.
  if (payService_) return;
  payService_ = kit::make<VZPayService>();
  payService_->init();
}

void VZMyCouponsViewController::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  setTitle("我的团购券");
  createModel();
  dataArray_.clear();
  const auto v = view();
  const double w = v->bounds().size.width;
  // The refresh header moves up by 64 points, the same amount as the top inset the table gets
  // below.
  if (auto h = header()) {
    auto f = h->frame();
    f.origin.y -= 64;
    h->setFrame(f);
  }
  // On older systems the table starts 20 points higher and is 20 points taller, so its lower edge
  // still meets that of the view.
  if (vzsystem::isSystem7OrLater())
    tableView()->setFrame(v->bounds());
  else
    tableView()->setFrame({0, -20, w, v->bounds().size.height + 20});
  tableView()->setContentInset({64, 0, 0, 0});
  // An empty strip as high as a section footer, so the gap above the first section equals the gaps
  // between sections.
  auto top = vzview::filled({0, 0, w, 15}, kit::Color::clearColor());
  tableView()->setTableHeaderView(top);
  tableView()->setRowHeight(44);
  startRefresh();
}

VZBaseVC::PageAppearance VZMyCouponsViewController::pageAppearance() const {
  return {"", "", TabBarOnAppear::Hidden};
}

void VZMyCouponsViewController::startRefresh() {
  if (header()) header()->beginRefreshing();
}

void VZMyCouponsViewController::loadData() {
  VZTableBaseVC::loadData();
  // Without a network no request is sent, so neither handler below will run. The refresh header
  // has to be ended here, or it would go on spinning. Rows loaded earlier stay in dataArray_
  // beneath the placeholder.
  if (!checkNetWork()) {
    if (header()) header()->endRefreshing();
    auto placeholder = noNetView();
    placeholder->setHidden(false);
    view()->addSubview(placeholder);
    view()->bringSubviewToFront(placeholder);
    return;
  }
  setNoNetView(nullptr);  // the base took it off the screen
  createModel();
  auto weak = weakSelf<VZMyCouponsViewController>();
  payService_->getMyCouponsGroup(
      json::object(),
      kit::guard(weak,
                 [this](const std::string&, const VZPayService::CouponsList& groups) {
                   // The answer holds the whole list, so it replaces the old groups and is not
                   // appended. It must be stored before reloadData, which makes the table ask for
                   // its counts again.
                   dataArray_ = groups;
                   if (dataArray_.empty())
                     showEmptyView(std::string(kEmptyText), true);
                   else
                     showEmptyView(std::nullopt, false);
                   tableView()->reloadData();
                   loadDataFinishWithHeader(true, dataArray_);
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
        // The error is shown only while a page of this class is the visible one, so a late failure
        // doesn't appear over another screen. The refresh is finished in either case, and
        // dataArray_ keeps its old groups.
        auto nav = navigationController();
        if (nav && std::dynamic_pointer_cast<VZMyCouponsViewController>(nav->visibleViewController()))
          showNetWrokError(error, response);
        loadDataFinishWithHeader(true, nullptr);
      }));
}

int64_t VZMyCouponsViewController::numberOfSectionsInTableView(kit::TableView&) {
  return int64_t(dataArray_.size());
}

int64_t VZMyCouponsViewController::numberOfRowsInSection(kit::TableView&, int64_t section) {
  // A null group still counts as a section, with header and footer, but has no rows.
  if (section < 0 || size_t(section) >= dataArray_.size() || !dataArray_[size_t(section)]) return 0;
  return int64_t(dataArray_[size_t(section)]->coupons_list.size());
}

std::shared_ptr<kit::TableViewCell> VZMyCouponsViewController::cellForRowAtIndexPath(kit::TableView& table,
                                                                                     const kit::IndexPath& ip) {
  auto cell = vzcells::reusable<VZMyCouponsTableViewCell>(table, kReuse);
  // The code stays null when the section or row is out of range, the group is null or the entry is
  // not a consumeItem. fillMyCouponsWith then clears the reused row.
  std::shared_ptr<consumeItem> code;
  if (vzindex::within(dataArray_, ip.section) && dataArray_[size_t(ip.section)]) {
    const auto& codes = dataArray_[size_t(ip.section)]->coupons_list;
    if (vzindex::within(codes, ip.row)) code = std::dynamic_pointer_cast<consumeItem>(codes[size_t(ip.row)]);
  }
  cell->fillMyCouponsWith(code);
  return cell;
}

std::shared_ptr<kit::View> VZMyCouponsViewController::viewForHeaderInSection(kit::TableView&, int64_t section) {
  const double w = vzscreen::width();
  auto box = vzview::filled({0, 0, w, 34}, kit::Color::whiteColor());
  auto label = vzlabel::clear({15, 6, w - 30, 20}, 14, 0x333333);
  // A shop "A" with a deal "B" reads "A:B". Without a shop name the text starts with the colon,
  // and without a group the label stays empty.
  if (vzindex::within(dataArray_, section) && dataArray_[size_t(section)]) {
    const auto& group = dataArray_[size_t(section)];
    const std::string shop = group->store_info && group->store_info->store_name ? *group->store_info->store_name : "";
    label->setText(shop + ":" + group->coupons_name.value_or(""));
  }
  box->addSubview(label);
  // The line lies at 33 to 33.5, inside the header height of 34; a change to
  // heightForHeaderInSection has to move it too.
  auto line = vzfeed::strip(box, {15, 33, w, 0.5}, 0xDFDFDF);
  return box;
}

std::shared_ptr<kit::View> VZMyCouponsViewController::viewForFooterInSection(kit::TableView&, int64_t) {
  // The height repeats the 15 of heightForFooterInSection; the clear colour lets the page show
  // through as a gap.
  return vzview::filled({0, 0, vzscreen::width(), 15}, kit::Color::clearColor());
}
