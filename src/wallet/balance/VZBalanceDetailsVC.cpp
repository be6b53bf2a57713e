/*
 * Shows the balance log as a table with pull-to-refresh and load-more. Both controls call
 * loadDataWith, which checks network and login before asking the pay service for entries. A
 * successful answer goes to pageArrived, which replaces the rows on a refresh or appends them on
 * load-more, and settles the footer and the empty view. The rows in detailsDataArray_ are the
 * table's only source, so each change to them is followed by a reload.
 */
#include "wallet/balance/VZBalanceDetailsVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZIndex.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZCells.h"
#include "foundation/views/VZPlainView.h"
#include "kit/core/Guard.h"
#include "kit/system/Device.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "pay/VZPayService.h"
#include "service/VZServices.h"
#include "service/orders/VZBalanceDetailsItem.h"
#include "service/session/GlobalDataModel.h"
#include "umeng/MobClick.h"
#include "wallet/balance/VZBalanceDetailsCell.h"

using json = nlohmann::json;

namespace {
// The cell's second line ends at 17 + 13 + 10 + 11 = 51, which leaves 15 below it in a row of 66.
constexpr double kTop = 64, kRowHeight = 66;
}  // namespace

void VZBalanceDetailsVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("余额明细");
  // Must come before the refresh at the end of this method, since loading uses payService_.
  createModels();
  const auto screen = kit::Screen::main().bounds().size;
  detailsTableView_ = kit::make<kit::TableView>();
  detailsTableView_->initWithFrame({0, kTop, screen.width, screen.height - kTop}, kit::TableViewStyle::Grouped);
  detailsTableView_->setDataSource(weakSelf<VZBalanceDetailsVC>());
  detailsTableView_->setDelegate(weakSelf<VZBalanceDetailsVC>());
  detailsTableView_->setShowsHorizontalScrollIndicator(false);
  detailsTableView_->setShowsVerticalScrollIndicator(false);
  detailsTableView_->setRowHeight(kRowHeight);
  detailsTableView_->setSeparatorColor(colorWithHex(0xDFDFDF));
  view()->addSubview(detailsTableView_);

  // The controls are owned by this page, so their callbacks hold it weakly to avoid a cycle.
  auto weak = weakSelf<VZBalanceDetailsVC>();
  header_ = lq::RefreshHeader::attachTo(detailsTableView_, kit::guard(weak, [this] { loadDataWith(false); }));
  footer_ = lq::RefreshFooter::attachTo(detailsTableView_, kit::guard(weak, [this] { loadDataWith(true); }));
  // Starts the first load, and comes last because the answer touches the table, the header and the
  // footer.
  header_->beginRefreshing();
}

VZBaseVC::PageAppearance VZBalanceDetailsVC::pageAppearance() const {
  return {"进入余额明细页面", "离开余额明细页面"};
}

void VZBalanceDetailsVC::createModels() {
  vzservices::madeOnce(payService_);
}

void VZBalanceDetailsVC::loadDataWith(bool loadMore) {
  // Ends the control that started this load. Each early exit and the failure callback must call
  // it, or the spinner would keep turning; on success pageArrived does this itself.
  const auto endRefresh = [this, loadMore] {
    if (loadMore) {
      footer_->endRefreshing();
    } else {
      header_->endRefreshing();
    }
  };
  if (!checkNetWork()) {
    showNoNetTip();
    endRefresh();
    return;
  }
  // The log belongs to an account, so without a login the request is not sent and the login screen
  // is asked for instead.
  if (!GlobalDataModel::sharedInstance()->isLogin()) {
    endRefresh();
    showLoginVC(false);
    return;
  }
  auto weak = weakSelf<VZBalanceDetailsVC>();
  payService_->getUserFinanceLogWith(
      nullptr, loadMore,
      kit::guard(weak, [this, loadMore](const std::string&,
                                        const VZPayService::FinanceLog& entries) { pageArrived(loadMore, entries); }),
      kit::guard(weak, [this, endRefresh](const std::optional<kit::Error>& error, const json& response) {
        endRefresh();
        auto nav = navigationController();
        // The spinner is ended in any case, but the error appears only while this page is on top,
        // so it does not disturb a page opened since.
        if (nav && nav->topViewController().get() == this) showNetWrokError(error, response);
      }));
}

void VZBalanceDetailsVC::pageArrived(bool loadMore, const std::vector<std::shared_ptr<VZBalanceDetailsItem>>& entries) {
  if (!loadMore) {
    header_->endRefreshing();
    // An empty first page means there is nothing to list: the load-more footer and the closing
    // line are hidden and the empty view appears.
    if (entries.empty()) {
      footer_->setHidden(true);
      // The line is created only when the table asks for its section footer, so it may not exist
      // yet.
      if (footerView_) footerView_->setHidden(true);
      showEmptyView(std::string(kEmptyText), true);
      return;
    }
    // An earlier load-more may have marked the list as finished; without this reset the footer
    // would stay in that state after a refresh.
    footer_->resetNoMoreData();
    detailsDataArray_ = entries;
    detailsTableView_->reloadData();
    if (footerView_) footerView_->setHidden(false);
    footer_->setHidden(false);
    showEmptyView(std::nullopt, false);
    return;
  }
  // An empty further page is taken as the end of the log; the rows already loaded stay.
  if (entries.empty()) {
    footer_->endRefreshingWithNoMoreData();
    return;
  }
  footer_->endRefreshing();
  // Entries are added in the order received, with no check for duplicates.
  detailsDataArray_.insert(detailsDataArray_.end(), entries.begin(), entries.end());
  detailsTableView_->reloadData();
}

int64_t VZBalanceDetailsVC::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(detailsDataArray_.size());
}

std::shared_ptr<kit::TableViewCell> VZBalanceDetailsVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                              const kit::IndexPath& ip) {
  auto cell = vzcells::reusable<VZBalanceDetailsCell>(
      table, kCellIdentifier, kit::TableViewCellStyle::Default,
      [&](VZBalanceDetailsCell& made) { made.setSelectionStyle(kit::TableViewCellSelectionStyle::None); });
  // The row is checked against the array before it is used as an index.
  if (vzindex::within(detailsDataArray_, ip.row))
    cell->configBalanceDetailsCellWith(*detailsDataArray_[static_cast<size_t>(ip.row)]);
  return cell;
}

std::shared_ptr<kit::View> VZBalanceDetailsVC::viewForHeaderInSection(kit::TableView&, int64_t) {
  auto empty = kit::make<kit::View>();
  empty->initWithFrame({});
  return empty;
}

std::shared_ptr<kit::View> VZBalanceDetailsVC::viewForFooterInSection(kit::TableView&, int64_t) {
  // Kept in a member so that pageArrived can show and hide the same line later.
  if (!footerView_) {
    // Starts at 15, in line with the cell's text, and runs to the right edge: 360 wide on a screen
    // of 375.
    footerView_ = vzview::filled({15, 0, kit::Screen::main().bounds().width() - 15, 0.5}, colorWithHex(0xDFDFDF));
    // Starts hidden while there are no rows; afterwards pageArrived sets its visibility.
    footerView_->setHidden(detailsDataArray_.empty());
  }
  return footerView_;
}
