/*
 * Shows one red packet as a table: a header card and the shops where it applies, or a single fixed
 * row for a platform packet. The packet must be set before the view loads, because viewDidLoad
 * builds the card from it once. Loading depends on a position: startLocation uses one already
 * known or asks for one, and the location callback then calls loadData. loadData sends the
 * packet's id and the stored coordinates to the pay service, whose answer replaces the shop array
 * that the row methods read.
 */
#include "promo/redpackets/VZRedPacketDetaildViewController.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "foundation/values/VZCoordinateText.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/location/Location.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "lq/views/RefreshHeader.h"
#include "pay/VZPayService.h"
#include "promo/redpackets/VZRedPacketDetailTableViewCell.h"
#include "promo/redpackets/VZRedPacketHeaderView.h"
#include "service/records/VZRedPacketItem.h"
#include "service/records/VZShopProfileItem.h"
#include "ui/routes/VZShopRoutes.h"

// Runs again before each shop request: the service is made once and kept, but isFirstLoad_ goes
// back to true every time.
void VZRedPacketDetaildViewController::createModel() {
  if (!payService_) payService_ = kit::make<VZPayService>();
  isFirstLoad_ = true;
}

// True implies that redItem_ is set, and cellForRowAtIndexPath relies on this when it reads the
// statement. A missing packet counts as not platform.
bool VZRedPacketDetaildViewController::isPlatform() const {
  return redItem_ && redItem_->red_type == 1;
}

void VZRedPacketDetaildViewController::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  setTitle("红包详情");
  createModel();
  startLocation();
  const kit::Size s = kit::Screen::main().bounds().size;
  // From system 7 on the table fills the whole view and its content starts 64 points down; on
  // earlier systems the table itself starts at 44 and is shorter by the same amount.
  if (vzsystem::isSystem7OrLater()) {
    tableView()->setFrame({0, 0, view()->bounds().size.width, view()->bounds().size.height});
    tableView()->setContentInset({64, 0, 0, 0});
  } else {
    tableView()->setFrame({0, 44, view()->bounds().size.width, view()->bounds().size.height - 44});
  }
  auto header = kit::make<VZRedPacketHeaderView>();
  header->initWithFrame({0, 0, s.width, 278}, redItem_);
  tableView()->setTableHeaderView(header);
  auto footer = vzview::filled({0, 0, s.width, 5}, kit::Color::clearColor());
  tableView()->setTableFooterView(footer);
  startRefresh();
}

void VZRedPacketDetaildViewController::viewWillAppear(bool animated) {
  VZTableBaseVC::viewWillAppear(animated);
  kit::Application::sharedApplication().setStatusBarHidden(false);
}

void VZRedPacketDetaildViewController::startLocation() {
  auto model = VZLocationModel::shareIntance();
  // With a known position the page loads at once and never registers for location callbacks here.
  if (model->userLocation()) {
    storePosition(*model->userLocation());
    loadData();
    return;
  }
  model->startMALocation(std::dynamic_pointer_cast<locationDelegate>(self<VZRedPacketDetaildViewController>()));
}

// The coordinates are kept as text because the request sends them that way and loadData checks
// them as strings.
void VZRedPacketDetaildViewController::storePosition(const kit::Location& location) {
  longitude_ = vzcoordinate::text(location.coordinate().longitude);
  lattude_ = vzcoordinate::text(location.coordinate().latitude);
}

void VZRedPacketDetaildViewController::didMAlocationSuccess(const std::shared_ptr<kit::Location>& userLocation) {
  // A null position leaves the stored coordinates as they were.
  if (userLocation) storePosition(*userLocation);
  // Further position updates only refresh the coordinates. The flag is lowered after loadData
  // because createModel, called inside it, raises it again; in the other order every update could
  // start another request.
  if (isFirstLoad_) {
    loadData();
    isFirstLoad_ = false;
  }
}

void VZRedPacketDetaildViewController::didMALocationFailWithError(const std::optional<kit::Error>& error) {
  showLocationError(error);
}

void VZRedPacketDetaildViewController::startRefresh() {
  if (header()) header()->beginRefreshing();
}

void VZRedPacketDetaildViewController::loadData() {
  // This path returns before any request that could end the refresh, so the header is stopped
  // here.
  if (!checkNetWork()) {
    if (header()) header()->endRefreshing();
    auto placeholder = noNetView();
    view()->addSubview(placeholder);
    view()->bringSubviewToFront(placeholder);
    return;
  }
  VZTableBaseVC::loadData();
  // A platform packet's single row comes from the packet itself, so no shops are requested.
  if (!redItem_ || isPlatform()) return;
  auto& util = *VZStringUtil::shareInstance();
  const std::string redId = redItem_->red_root_id.value_or("(null)");
  // Id, latitude and longitude must all be usable. A load that comes before the position stops
  // here, and didMAlocationSuccess loads again once it has stored one.
  if (!util.isNONil(redId) || !util.isNONil(lattude_) || !util.isNONil(longitude_)) return;
  createModel();
  auto weak = weakSelf<VZRedPacketDetaildViewController>();
  payService_->getRedPacketStoreScopes(
      nlohmann::json{{"red_id", redId}, {"latitude", lattude_}, {"longitude", longitude_}, {"page", "0"}},
      kit::guard(weak,
                 [this](const std::string&, const std::vector<std::shared_ptr<VZShopProfileItem>>& shops) {
                   // The array is replaced before the reload, since the table takes its row count
                   // and contents from it.
                   redShopDataArray_ = shops;
                   tableView()->reloadData();
                   loadDataFinishWithHeader(true, shops);
                 }),
      // A failed request changes nothing on the page.
      [](const std::optional<kit::Error>&, const nlohmann::json&) {});
}

// Asks the service for nothing: the shop request has its page fixed at 0, so this only redraws the
// rows and ends the load with no new items.
void VZRedPacketDetaildViewController::loadMoreData() {
  VZTableBaseVC::loadMoreData();
  tableView()->reloadData();
  loadDataFinishWithHeader(false, nullptr);
}

int64_t VZRedPacketDetaildViewController::numberOfRowsInSection(kit::TableView&, int64_t) {
  if (isPlatform()) return 1;
  return static_cast<int64_t>(redShopDataArray_.size());
}

// Measures the statement with the width and font size of the cell's tips label, width - 30 and 10.
// If either changes in the cell, it must change here too, or the row height no longer fits the
// text.
double VZRedPacketDetaildViewController::statementHeight() const {
  const std::string statement =
      redItem_ && VZStringUtil::shareInstance()->isNONil(redItem_->red_statement) ? *redItem_->red_statement : "";
  const double width = kit::Screen::main().bounds().size.width - 30;
  return VZStringUtil::getSizeWith(statement, vzfont::appFont(10), {width, std::numeric_limits<double>::max()}).height;
}

std::optional<double> VZRedPacketDetaildViewController::heightForRowAtIndexPath(kit::TableView&,
                                                                                const kit::IndexPath&) {
  // A statement 24 points high gives a row of 74. Its label starts at 30 and is made 34 high, so
  // it ends at 64 and leaves 10 points below.
  return isPlatform() ? statementHeight() + 50 : 55;
}

std::shared_ptr<kit::View> VZRedPacketDetaildViewController::viewForHeaderInSection(kit::TableView&, int64_t) {
  const double width = kit::Screen::main().bounds().size.width;
  auto header = vzview::filled({0, 0, width, 30}, kit::Color::whiteColor());
  auto title = vzlabel::make({15, 5, 100, 20}, 14, 0x999999);
  title->setText("适用商铺");
  title->setTextAlignment(kit::TextAlignment::Left);
  header->addSubview(title);
  return header;
}

std::shared_ptr<kit::TableViewCell> VZRedPacketDetaildViewController::cellForRowAtIndexPath(kit::TableView& table,
                                                                                            const kit::IndexPath& ip) {
  auto cell =
      std::dynamic_pointer_cast<VZRedPacketDetailTableViewCell>(table.dequeueReusableCellWithIdentifier(kReuse));
  // One reuse identifier serves both kinds of row, so each branch below has to deal with all four
  // labels.
  if (!cell) {
    cell = kit::make<VZRedPacketDetailTableViewCell>();
    cell->initWithStyle(kit::TableViewCellStyle::Default, kReuse);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  }
  if (isPlatform()) {
    auto& util = *VZStringUtil::shareInstance();
    cell->nameLabel()->setText("");
    cell->placeLabel()->setText("");
    cell->inForLabel()->setText("全国店铺均可使用");
    cell->tipsLabel()->setText(util.isNONil(redItem_->red_statement) ? *redItem_->red_statement : "");
    kit::Rect f = cell->tipsLabel()->frame();
    // The cell is built with a tips label only 15 points high; without this a longer statement
    // would be cut off.
    cell->tipsLabel()->setFrame({f.x(), f.y(), f.width(), statementHeight() + 10});
    return cell;
  }
  const auto row = static_cast<size_t>(ip.row);
  // A negative row becomes a huge size_t and fails this test like a row past the end; the cell is
  // then returned without being filled.
  if (row < redShopDataArray_.size()) cell->assinmentWithRedIetm(redShopDataArray_[row]);
  return cell;
}

void VZRedPacketDetaildViewController::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  // The platform row has no shop behind it and opens nothing.
  if (isPlatform()) return;
  const auto row = static_cast<size_t>(ip.row);
  if (row >= redShopDataArray_.size()) return;
  pushVC(VZRoutes::store(redShopDataArray_[row]));
}
