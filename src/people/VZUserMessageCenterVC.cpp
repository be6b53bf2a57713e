/*
 * Runs one tab of the message page: comments, likes or, for any other type, private messages. The
 * type chooses the service call, cell class, row height, empty text and tap callback, so a new
 * kind needs a case in each of those places. Loads start from the refresh header, a login or
 * load-more, and meet in one request method that updates the shared row array. Most taps go to a
 * weakly held delegate.
 */
#include "people/VZUserMessageCenterVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZIndex.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZCells.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/lists/TableView.h"
#include "kit/system/Device.h"
#include "lq/views/RefreshHeader.h"
#include "people/VZUserCommentItem.h"
#include "service/VZServices.h"
#include "service/session/GlobalDataModel.h"
#include "service/session/VZSessionNotifications.h"
#include "service/users/VZUserService.h"
#include "ui/routes/VZPeopleRoutes.h"
#include "umeng/MobClick.h"

using json = nlohmann::json;

namespace {
// Indexed by type. Each kind has its own identifier because reused cells are asked for by
// identifier and each kind uses a different cell class.
constexpr const char* kIdentifiers[] = {"cellIdentifier", "likeIdentifier", "messageIdentifier"};

template <class Cell>
std::shared_ptr<Cell> dequeue(kit::TableView& table, const char* identifier) {
  auto cell = vzcells::reusable<Cell>(table, identifier);
  return cell;
}
}  // namespace

void VZUserMessageCenterVC::initWithUserMessageType(int type) {
  type_ = type;
  initWithShowBackButton(true, true, true);
}

VZUserMessageCenterVC::~VZUserMessageCenterVC() {
  // Nothing was registered if the view never loaded or if viewDidLoad stopped early because
  // messages are turned off.
  if (observing_) kit::NotificationCenter::defaultCenter().removeObserver(this);
}

const char* VZUserMessageCenterVC::emptyText() const {
  switch (type_) {
    case 0:
      return "我的帖子还没有被评论";
    case 1:
      return "我还没有被喜欢,要加油哦";
    default:
      // The page of the "系统消息" tab.
      return "我还没有系统消息";
  }
}

void VZUserMessageCenterVC::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  setTitle("我的消息");
  // With messages turned off the page only shows the tip: the login observer, the table layout and
  // the first refresh are all skipped.
  if (!gdm()->isShowMessage()) {
    showErrorTip(*this, "请在个人中心设置中打开打开消息提醒");
    return;
  }
  if (!observing_) {
    observing_ = true;
    // The rows belong to the signed-in user, so a login asks for them again. The flag above keeps
    // this to one registration.
    kit::NotificationCenter::defaultCenter().addObserver(
        this, vzsession::kLoginSuccess,
        kit::guard(weakSelf<VZUserMessageCenterVC>(), [this](const kit::Notification&) { loadData(); }));
  }
  createModel();
  const auto size = view()->bounds().size;
  auto table = tableView();
  if (vzsystem::isSystem7OrLater()) {
    // The height leaves out the navigation bar (64) and the tab header (37): a view of 568 gives a
    // table of 467. The inset is zero, which is why scrollToTop goes to offset 0.
    table->setFrame({0, 0, size.width, size.height - 64 - 37});
    table->setContentInset({0, 0, 0, 0});
  } else {
    table->setFrame({0, -44, size.width, size.height - 44 - 37});
  }
  startRefresh();
}

void VZUserMessageCenterVC::viewWillAppear(bool animated) {
  VZTableBaseVC::viewWillAppear(animated);
  checkUserMessage();
  MobClick::beginLogPageView("进入消息中心页面");
}

VZBaseVC::PageAppearance VZUserMessageCenterVC::pageAppearance() const {
  // The entry name is left empty because viewWillAppear logs the entry itself.
  return {"", "离开小心中心页面"};
}

void VZUserMessageCenterVC::createModel() {
  vzservices::madeOnce(userService_);
}

void VZUserMessageCenterVC::startRefresh() {
  if (header()) header()->beginRefreshing();
}

void VZUserMessageCenterVC::scrollToTop() {
  if (tableView()) tableView()->setContentOffset({0, 0}, true);
}

void VZUserMessageCenterVC::request(bool loadMore) {
  createModel();
  json parameters = json::object();
  // Signed out, the parameter is left out, and the service's return value then tells whether a
  // request was sent.
  if (const auto& me = gdm()->userId()) parameters["user_id"] = *me;
  auto weak = weakSelf<VZUserMessageCenterVC>();
  // A first page replaces the rows and decides whether the empty text shows; a next page is added
  // at the end. The array is updated before reloadData, which asks for the row count and cells
  // again.
  auto arrived = kit::guard(weak, [this, loadMore](const std::string&, const VZUserService::CommentList& rows) {
    if (!loadMore) {
      dataArray_.assign(rows.begin(), rows.end());
      if (dataArray_.empty()) {
        showEmptyView(emptyText(), true);
      } else {
        showEmptyView(std::nullopt, false);
      }
    } else {
      dataArray_.insert(dataArray_.end(), rows.begin(), rows.end());
    }
    tableView()->reloadData();
    loadDataFinishWithHeader(!loadMore, rows);
  });
  // A failed page keeps the rows; a failed next page can be asked for again.
  auto failed = kit::guard(weak, [this, loadMore](const std::optional<kit::Error>& error, const json& response) {
    // The error is shown only while the list sits inside a parent controller; the loading state is
    // ended regardless.
    if (parentVC()) showNetWrokError(error, response);
    loadDataFailWithHeader(!loadMore);
  });
  bool sent = false;
  // The three calls share the same callbacks, so paging, the empty text and failures work alike
  // for all kinds.
  switch (type_) {
    case 0:
      sent = userService_->getUserComment(parameters, loadMore, arrived, failed);
      break;
    case 1:
      sent = userService_->getUserLike(parameters, loadMore, arrived, failed);
      break;
    default:
      sent = userService_->getUserMessage(parameters, loadMore, arrived, failed);
      break;
  }
  // For a request that was not sent, the refresh or load-more is ended here.
  if (!sent) loadDataFailWithHeader(!loadMore);
}

void VZUserMessageCenterVC::loadData() {
  VZTableBaseVC::loadData();
  request(false);
}

void VZUserMessageCenterVC::loadMoreData() {
  VZTableBaseVC::loadMoreData();
  // Hides the empty text before older rows are asked for, as the next-page callback does not touch
  // it.
  showEmptyView(std::nullopt, false);
  request(true);
}

int64_t VZUserMessageCenterVC::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(dataArray_.size());
}

std::optional<double> VZUserMessageCenterVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  // A row outside the array gets no height, which also protects the direct access below.
  if (!vzindex::within(dataArray_, ip.row)) return 0.0;
  const auto& item = dataArray_[static_cast<size_t>(ip.row)];
  switch (type_) {
    case 0:
      return VZUserCommentCell::getCellHeightWithItem(item);
    case 1:
      // Likes have a fixed layout and so one height, while comments and private messages are
      // measured from their item.
      return VZUserLikeCell::kHeight;
    default:
      return VZUserPrivateCell::getCellHeightWithItem(item);
  }
}

std::shared_ptr<kit::TableViewCell> VZUserMessageCenterVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                                 const kit::IndexPath& ip) {
  const auto item = vzindex::at(dataArray_, ip.row);
  // A type outside 0 to 2 uses the last identifier, in step with the default branch below: type 5
  // gives index 2 and a private message cell.
  const char* identifier = kIdentifiers[type_ < 0 || type_ > 2 ? 2 : type_];
  auto weak = weakSelf<VZUserMessageCenterVC>();
  switch (type_) {
    case 0: {
      auto cell = dequeue<VZUserCommentCell>(table, identifier);
      cell->setDelegate(weak);
      cell->fillUserCommentItem(item);
      return cell;
    }
    case 1: {
      auto cell = dequeue<VZUserLikeCell>(table, identifier);
      cell->setDelegate(weak);
      cell->setCellItem(item);
      return cell;
    }
    default: {
      auto cell = dequeue<VZUserPrivateCell>(table, identifier);
      cell->setDelegate(weak);
      cell->setCellItem(item);
      return cell;
    }
  }
}

void VZUserMessageCenterVC::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  auto d = delegate();
  if (!d || !vzindex::within(dataArray_, ip.row)) return;
  const auto& item = dataArray_[static_cast<size_t>(ip.row)];
  switch (type_) {
    case 0:
      d->onUserMessageCenterCommentClick(item);
      break;
    case 1:
      // A like passes the whole list and the row number, so the receiver knows the neighbouring
      // posts too; the other kinds pass just the tapped item.
      d->onUserMessageCenterLikePostClick(dataArray_, ip.row);
      break;
    default:
      d->onUserMessageCenterPrivateClick(item);
      break;
  }
}

void VZUserMessageCenterVC::onCommentImageClick(const std::shared_ptr<VZPostDetailItem>& post) {
  if (auto d = delegate()) d->onUserMessageCenterCommentImageClick(post);
}

void VZUserMessageCenterVC::onCommentUserHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) {
  if (auto d = delegate()) d->onUserMessageCenterCommentUserHeaderClick(user);
}

// The like cell's avatar callback; its general name is mapped here to the delegate's call for
// likes.
void VZUserMessageCenterVC::pushUserCenter(const std::shared_ptr<VZUserInfoItem>& user) {
  if (auto d = delegate()) d->onUserMessageCenterLikeHeaderClick(user);
}

void VZUserMessageCenterVC::onPrivateCellHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) {
  // Unlike the other avatar taps, this one opens the user page directly and so works without a
  // delegate.
  pushVC(VZRoutes::userPage(user));
}
