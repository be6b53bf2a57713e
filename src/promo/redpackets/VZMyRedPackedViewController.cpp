/*
 * Loads the user's red packets page by page into a table and opens the detail page for a tapped
 * one. Both loadData, for the first page, and loadMoreData, for the following ones, go through
 * request, whose callbacks hand the result to the base class's paging methods. Those methods get
 * `redPacketArray_`, which the table callbacks read for the row count, the cells and the tap.
 * Without a network the first load stops early and swaps the table for a placeholder.
 */
#include "promo/redpackets/VZMyRedPackedViewController.h"

#include <nlohmann/json.hpp>

#include "foundation/views/VZCells.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "kit/system/Device.h"
#include "lq/views/KeyboardManager.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "pay/VZPayService.h"
#include "promo/redpackets/VZRedCell.h"
#include "promo/redpackets/VZRedPacketDetaildViewController.h"
#include "service/records/VZRedPacketItem.h"
#include "ui/routes/VZPromoRoutes.h"
#include "umeng/MobClick.h"

// Keeps an existing service, so viewDidLoad and each request can call it freely.
void VZMyRedPackedViewController::createModel() {
  if (!payService_) payService_ = kit::make<VZPayService>();
}

void VZMyRedPackedViewController::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  setTitle("我的红包");
  createModel();
  const kit::Size s = view()->bounds().size;
  // The header is raised by the same 64 points that the table gets as its top inset below. It may
  // be absent, hence the test.
  if (header()) {
    kit::Rect f = header()->frame();
    header()->setFrame({f.x(), f.y() - 64, f.width(), f.height()});
  }
  tableView()->setFrame({0, 0, s.width, s.height});
  tableView()->setContentInset({64, 0, 30, 0});
  tableView()->setRowHeight(93);
  tableView()->setBackgroundColor(kit::Color::clearColor());
  auto footer = vzview::filled({0, 0, kit::Screen::main().bounds().size.width, 10}, kit::Color::clearColor());
  tableView()->setTableFooterView(footer);
  kit::Rect top = toTopBtn()->frame();
  toTopBtn()->setFrame({top.x(), s.height - 100, top.width(), top.height()});
  // Comes last, so the load starts on a table whose frame, inset and row height are already set.
  startRefresh();
}

void VZMyRedPackedViewController::viewWillAppear(bool animated) {
  VZTableBaseVC::viewWillAppear(animated);
  // The manager is shared by the whole app, so this must be paired with viewDidDisappear. That
  // method switches both settings on without restoring what they were before.
  lq::KeyboardManager::sharedManager()->setEnable(false);
  lq::KeyboardManager::sharedManager()->setEnableAutoToolbar(false);
}

VZBaseVC::PageAppearance VZMyRedPackedViewController::pageAppearance() const {
  return {"进入红包页面", "离开红包页面", TabBarOnAppear::Hidden};
}

void VZMyRedPackedViewController::viewDidDisappear(bool animated) {
  VZTableBaseVC::viewDidDisappear(animated);
  lq::KeyboardManager::sharedManager()->setEnable(true);
  lq::KeyboardManager::sharedManager()->setEnableAutoToolbar(true);
}

void VZMyRedPackedViewController::startRefresh() {
  // Does nothing on a page made without a refresh header.
  if (header()) header()->beginRefreshing();
}

void VZMyRedPackedViewController::loadData() {
  VZTableBaseVC::loadData();
  if (!checkNetWork()) {
    // No request follows that could end the refresh, so the header is stopped here.
    if (header()) header()->endRefreshing();
    auto placeholder = noNetView();
    view()->addSubview(placeholder);
    view()->bringSubviewToFront(placeholder);
    tableView()->setHidden(true);
    return;
  }
  // Undoes the offline state of an earlier attempt: the placeholder is dropped and the table shown
  // again before the request goes out.
  setNoNetView(nullptr);
  tableView()->setHidden(false);
  request(false);
}

void VZMyRedPackedViewController::loadMoreData() {
  VZTableBaseVC::loadMoreData();
  showEmptyView(std::nullopt, false);
  request(true);
}

// Asks for the first page or a further one; the first passes a null JSON value, a further one an
// empty object. The paging methods of the base take the opposite flag, "is this the first page",
// hence `!loadMore`. Both callbacks are tied to a weak reference to the page, as the answer may
// come after it has been closed.
void VZMyRedPackedViewController::request(bool loadMore) {
  createModel();
  auto weak = weakSelf<VZMyRedPackedViewController>();
  payService_->getUserRedPacketsList(
      loadMore ? nlohmann::json::object() : nlohmann::json(), loadMore,
      kit::guard(weak,
                 [this, loadMore](const std::string&, const std::vector<std::shared_ptr<VZRedPacketItem>>& reds) {
                   pageLoaded(redPacketArray_, reds, !loadMore, std::string(kEmptyText));
                 }),
      // A failed page keeps the rows and the counter; the footer can ask for it again.
      kit::guard(weak, [this, loadMore](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        // The error is shown only while a page of this class is on top of the stack, so it does
        // not appear over another page. The failure is still reported to the base below in either
        // case, which ends the loading state.
        auto nav = navigationController();
        if (nav && std::dynamic_pointer_cast<VZMyRedPackedViewController>(nav->topViewController()))
          showNetWrokError(error, response);
        loadDataFailWithHeader(!loadMore);
      }));
}

int64_t VZMyRedPackedViewController::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(redPacketArray_.size());
}

std::shared_ptr<kit::TableViewCell> VZMyRedPackedViewController::cellForRowAtIndexPath(kit::TableView& table,
                                                                                       const kit::IndexPath& ip) {
  auto cell = vzcells::reusable<VZRedCell>(table, kReuse, kit::TableViewCellStyle::Default, [&](VZRedCell& made) {
    made.setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  });
  const auto row = static_cast<size_t>(ip.row);
  // A row beyond the array gets no new data instead of reading past its end.
  if (row < redPacketArray_.size()) cell->redDataWith(redPacketArray_[row]);
  cell->setBackgroundColor(kit::Color::clearColor());
  return cell;
}

void VZMyRedPackedViewController::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  const auto row = static_cast<size_t>(ip.row);
  // The row is checked against the current array before it is used as an index.
  if (row >= redPacketArray_.size()) return;
  auto detail = kit::make<VZRedPacketDetaildViewController>();
  detail->initWithShowBackButton(true, false, true);
  detail->setRedItem(redPacketArray_[row]);
  pushVC(detail);
}
