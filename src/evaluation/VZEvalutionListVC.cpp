/*
 * Loads one filtered list of evaluations page by page and shows it in a table. A refresh or a
 * load-more passes a network check and then goes through one request method, which differs only in
 * the flag for further pages. On success the rows are handed to the base class together with
 * dataArray_, which the table methods read; on failure the loading state is ended and the error
 * may be shown. The delegate is told of first-page loads and of taps, so that its owner can act
 * along with the list.
 */
#include "evaluation/VZEvalutionListVC.h"

#include <nlohmann/json.hpp>

#include "evaluation/VZEvalutionListVCDelegate.h"
#include "foundation/values/VZIndex.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/VZCells.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "lq/views/RefreshHeader.h"
#include "service/records/VZEvalutionItem.h"
#include "shop/VZShopService.h"
#include "ui/evaluation/VZEvalutionCell.h"

using json = nlohmann::json;

namespace {

const char* const kCellIdentifier = "cellIdentify";

// The empty text of each list kind.
std::string emptyText(uint64_t listType) {
  switch (listType) {
    case 1:
      return "暂时还没有任何好评哦!~";
    case 2:
      return "暂时还没有任何中评哦!~";
    case 3:
      return "暂时还没有任何差评哦!~";
    default:
      return "暂时还没有任何评价哦!~";
  }
}

}  // namespace

// Has to run before the first request, since both numbers decide the parameters that are sent.
void VZEvalutionListVC::initWithEvaltionType(uint64_t evalutionType, uint64_t listType) {
  VZTableBaseVC::initWithShowBackButton(true, true, true);
  evalutionType_ = evalutionType;
  listType_ = listType;
  // The bad list shows the cheerful picture when it is empty.
  if (listType_ == 3) setIsHappyEmpty(true);
}

void VZEvalutionListVC::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  const auto screen = kit::Screen::main().bounds().size;
  // The page's header and tabs (137 + 44) and the navigation bar (64) lie above the list.
  tableView()->setFrame({0, 0, screen.width, screen.height - 245});
  tableView()->setContentInset({});
  // The two branches shift different things: from system 7 on, the refresh header moves up by the
  // bar's 64 points, while on older systems the whole table moves up by 44.
  if (vzsystem::isSystem7OrLater()) {
    if (const auto& refresh = header()) {
      auto f = refresh->frame();
      f.origin.y -= 64;
      refresh->setFrame(f);
    }
  } else {
    auto f = tableView()->frame();
    f.origin.y -= 44;
    tableView()->setFrame(f);
  }
  // Comes last, so the first refresh starts with the frames already in their final place.
  startRefresh();
}

void VZEvalutionListVC::createModel() {
  // Keeps an existing service, so this can be called before each request without replacing it.
  if (!shopService_) {
    shopService_ = kit::make<VZShopService>();
    shopService_->init();
    shopService_->setEvalutionType(evalutionType_);
  }
}

void VZEvalutionListVC::startRefresh() {
  if (header()) header()->beginRefreshing();
}

json VZEvalutionListVC::getDisParames() const {
  json parameters = json::object();
  static const char* const kIdKeys[] = {"store_id", "goods_id", "coupons_id"};
  // The type is the index into the key table; a type of 3 or more sends no id instead of reading
  // past its end.
  if (evalutionType_ < 3) parameters[kIdKeys[evalutionType_]] = keyWord_;
  static const char* const kGrades[] = {"positive", "neutral", "bad"};
  // List kinds start at 1 and the table at 0, so kind 3 picks entry 2, "bad". Kind 0 and kinds
  // above 3 ask for all grades.
  if (listType_ >= 1 && listType_ <= 3) {
    parameters["require_type"] = "grade";
    parameters["grade_type"] = kGrades[listType_ - 1];
  } else {
    parameters["require_type"] = "all";
  }
  return parameters;
}

void VZEvalutionListVC::loadData() {
  VZTableBaseVC::loadData();
  if (!checkNetWorkForFirstPage()) return;
  // Told only after the network check has passed, so the owner refreshes its own data together
  // with the first page and not on load-more.
  if (auto d = delegate()) d->reloadEvalutions();
  request(false);
}

void VZEvalutionListVC::loadMoreData() {
  VZTableBaseVC::loadMoreData();
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  request(true);
}

void VZEvalutionListVC::request(bool loadMore) {
  createModel();
  shopService_->setEvalutionType(evalutionType_);
  // The callbacks use a raw this, so they are wrapped with a weak reference. The screen owns the
  // service, and a strong reference held there could keep the screen alive.
  auto weak = weakSelf<VZEvalutionListVC>();
  shopService_->getEvatulation(
      getDisParames(), loadMore,
      kit::guard(weak,
                 [this, loadMore](const std::string&, const VZShopService::EvaluationList& rows) {
                   // The negated flag marks a first page, and the empty text is chosen by list
                   // kind in case there are no rows to show.
                   pageLoaded(dataArray_, rows, !loadMore, emptyText(listType_));
                 }),
      // A failed page keeps the rows and the counter; the footer can ask for it again.
      kit::guard(weak, [this, loadMore](const std::optional<kit::Error>& error, const json& response) {
        loadDataFailWithHeader(!loadMore);
        showErrorIfVisible(error, response);
      }));
}

void VZEvalutionListVC::showErrorIfVisible(const std::optional<kit::Error>& error, const json& response) {
  auto nav = navigationController();
  if (nav && std::dynamic_pointer_cast<VZEvalutionListVC>(nav->visibleViewController()))
    showNetWrokError(error, response);
}

// Moves the empty label and picture into place or out of the way. With a view 469 high, h is 400:
// showing centres the label at 279, while hiding puts its centre at 1200 and the picture's top at
// 800, both below the view.
void VZEvalutionListVC::showEmptyView(const std::optional<std::string>& text, bool isShow) {
  const auto& label = emptyLabel();
  if (!label) return;
  auto v = view();
  const double h = v->bounds().size.height - 69;
  if (isShow) {
    label->setCenter({v->bounds().size.width / 2, h / 2 + 79});
    const std::string shown = text.value_or("");
    label->setText(shown);
    // Up to 15 characters are centred; longer text is aligned left.
    label->setTextAlignment(kit::text::length(shown) <= 15 ? kit::TextAlignment::Center : kit::TextAlignment::Left);
    label->setHidden(false);
    auto picture = emptyView();
    auto frame = picture->frame();
    // Reads the label's frame after it was centred, so the picture's bottom edge meets the label's
    // top.
    frame.origin.y = label->frame().origin.y - frame.size.height;
    picture->setFrame(frame);
    v->bringSubviewToFront(label);
  } else {
    label->setCenter({label->center().x, 3 * h});
    label->setHidden(true);
    v->sendSubviewToBack(label);
    auto picture = emptyView();
    auto frame = picture->frame();
    frame.origin.y = 2 * h;
    picture->setFrame(frame);
    picture->setHidden(true);
    v->sendSubviewToBack(picture);
  }
}

int64_t VZEvalutionListVC::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(dataArray_.size());
}

std::shared_ptr<kit::TableViewCell> VZEvalutionListVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                             const kit::IndexPath& ip) {
  auto cell = vzcells::reusable<VZEvalutionCell>(table, kCellIdentifier);
  cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  // A row outside the array gets a cell that is not filled here; the height method gives such a
  // row 0.
  if (vzindex::within(dataArray_, ip.row)) cell->fillEvalutionListCellData(dataArray_[static_cast<size_t>(ip.row)]);
  return cell;
}

std::optional<double> VZEvalutionListVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  if (!vzindex::within(dataArray_, ip.row)) return 0.0;
  return VZEvalutionCell::heightForEvalutionListCell(dataArray_[static_cast<size_t>(ip.row)]);
}

void VZEvalutionListVC::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
  if (auto d = delegate()) d->onEvalutionListIndexClick(nullptr);
}
