/*
 * Shows the items of one channel in a table filled page by page from the home service. viewDidLoad
 * prepares the table and ends by starting the header's refresh. loadData and loadMoreData check
 * the network and then meet in request, whose reply goes to pageLoaded or, on failure, to
 * loadDataFailWithHeader. Row count, cells, heights and taps are all answered from dataArray_.
 */
#include "feed/VZReferResultVC.h"

#include <nlohmann/json.hpp>

#include "feed/VZFindInfoCell.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/VZCells.h"
#include "kit/core/Guard.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "service/VZHomeService.h"
#include "service/VZServices.h"
#include "service/records/VZBannerItem.h"
#include "ui/VZRoutes.h"
#include "umeng/MobClick.h"

using json = nlohmann::json;

void VZReferResultVC::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  const bool modern = vzsystem::isSystem7OrLater();
  // From iOS 7 on the table reaches beneath the bars, so its content is pushed down by 64; the
  // blank header adds a gap of 13 above the first card.
  if (modern) {
    tableView()->setContentInset({64, 0, 0, 0});
    auto blank = kit::make<kit::View>();
    blank->initWithFrame({0, 0, view()->bounds().size.width, 13});
    tableView()->setTableHeaderView(blank);
  }
  // The service must exist before startRefresh at the end, since request dereferences it.
  createModel();
  setTitle(bannerItem_ ? bannerItem_->channel_title.value_or("") : "");
  auto f = tableView()->frame();
  // The newer layout takes the full screen height and leaves clearing the bars to the inset. The
  // older one shortens the frame instead: a view 460 high gives a table of 416.
  const double height = modern ? kit::Screen::main().bounds().size.height : view()->bounds().size.height - 44;
  tableView()->setFrame({f.origin.x, f.origin.y, f.size.width, height});
  startRefresh();
}

void VZReferResultVC::createModel() {
  vzservices::madeOnce(homeService_);
}

void VZReferResultVC::startRefresh() {
  if (header()) header()->beginRefreshing();
}

// Both texts are the screen's title, which viewDidLoad takes from the channel.
VZBaseVC::PageAppearance VZReferResultVC::pageAppearance() const {
  return {title(), title(), TabBarOnAppear::Hidden};
}

// Goes by the class of the navigation controller's visible screen; without a navigation controller
// the answer is false.
bool VZReferResultVC::isVisibleScreen() {
  auto nav = navigationController();
  return nav && std::dynamic_pointer_cast<VZReferResultVC>(nav->visibleViewController()) != nullptr;
}

// Serves first and later pages alike. The channel is sent only when isNONil accepts it, so the
// dereference below is reached only with a value.
void VZReferResultVC::request(bool loadMore) {
  json parameters;
  if (bannerItem_ && VZStringUtil::shareInstance()->isNONil(bannerItem_->channel))
    parameters["channel"] = *bannerItem_->channel;
  parameters["banner_type"] = "slide";
  auto weak = weakSelf<VZReferResultVC>();
  homeService_->getHomeBanner(
      parameters, loadMore,
      kit::guard(weak,
                 [this, loadMore](const std::string&, const VZHomeService::BannerList& page) {
                   // The flag is turned round: request speaks of loading more, while pageLoaded is
                   // told whether this is the first page.
                   pageLoaded(dataArray_, page, !loadMore);
                 }),
      kit::guard(weak, [this, loadMore](const std::optional<kit::Error>& error, const json& response) {
        // A failed page keeps the rows and leaves the footer ready to ask again.
        loadDataFailWithHeader(!loadMore);
        // Only a failed first page hides the footer, as there is no list to continue.
        if (!loadMore && footer()) footer()->setHidden(true);
        // A reply may arrive after the user has moved on, so the error is shown only while such a
        // list is in front.
        if (isVisibleScreen()) showNetWrokError(error, response);
      }));
}

void VZReferResultVC::loadData() {
  VZTableBaseVC::loadData();
  if (!checkNetWorkForFirstPage()) return;
  // Set only here, so later pages go out with the type the service still holds from the first one.
  homeService_->setType(1);
  request(false);
}

void VZReferResultVC::loadMoreData() {
  VZTableBaseVC::loadMoreData();
  // No request is sent in this case and so no reply will end the footer's refreshing; it has to be
  // ended here.
  if (!checkNetWork()) {
    showNoNetTip();
    if (footer()) footer()->endRefreshing();
    return;
  }
  request(true);
}

int64_t VZReferResultVC::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(dataArray_.size());
}

std::shared_ptr<kit::TableViewCell> VZReferResultVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                           const kit::IndexPath& ip) {
  auto cell = vzcells::reusable<VZFindInfoCell>(table, kCellIdentifier);
  cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  // A row past the end of the data gets an unfilled cell instead of an out-of-range read, and
  // heightForRowAtIndexPath gives such a row no height.
  if (ip.row < static_cast<int64_t>(dataArray_.size()))
    cell->fillCoureCell(dataArray_[static_cast<std::size_t>(ip.row)]);
  return cell;
}

std::optional<double> VZReferResultVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  if (ip.row >= static_cast<int64_t>(dataArray_.size())) return 0.0;
  return VZFindInfoCell::getCoureCellHeight(dataArray_[static_cast<std::size_t>(ip.row)]);
}

void VZReferResultVC::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  if (ip.row < static_cast<int64_t>(dataArray_.size())) showBannerVC(dataArray_[static_cast<std::size_t>(ip.row)]);
}
