/*
 * Searches users for one word and lists them page by page. Loading the view makes the service and
 * sends the first request at once, with the word set by then; refresh and load-more go through the
 * same request method. The search bar lives inside the navigation bar, which other pages share, so
 * this page shows, hides and removes it itself. A tap on the bar opens a separate input page,
 * which hands its word back through textSearchWithKeyword.
 */
#include "search/results/VZSearchUserResultController.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZIndex.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZCells.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/graphics/Image.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "search/VZSearchService.h"
#include "search/bar/VZSearchBarLook.h"
#include "search/history/DBManager.h"
#include "search/results/VZSearchUserCell.h"
#include "service/VZServices.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "ui/VZRoutes.h"
#include "ui/routes/VZPeopleRoutes.h"
#include "ui/routes/VZSearchRoutes.h"

namespace {
constexpr int32_t kUsers = 2;
// Observers find these by the exact string, so the spelling cannot change here alone.
constexpr const char* kFollowed = "FollowNotificationName";
constexpr const char* kUnfollowed = "CancelFollowSuccessNotifiactionName";

bool hasText(const std::optional<std::string>& text) {
  return text && VZStringUtil::shareInstance()->isNONil(*text);
}
}  // namespace

// The navigation bar can outlive this page and would keep showing the search bar's holder, so it
// has to be taken off by hand.
VZSearchUserResultController::~VZSearchUserResultController() {
  if (searchService_) searchService_->cancel();
  if (topView_) topView_->removeFromSuperview();
}

void VZSearchUserResultController::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  createResultModel();
  buildSearchBar();
  searchBar_->setText(searchText_.value_or(""));
  auto table = tableView();
  table->setSeparatorStyle(kit::TableViewCellSeparatorStyle::SingleLine);
  table->setFrame({0, 0, view()->bounds().width(), kit::Screen::main().bounds().height()});
  table->setContentInset({64, 0, 0, 0});
  table->setRowHeight(kRowHeight);
}

void VZSearchUserResultController::buildSearchBar() {
  const bool eightOrLater = kit::Device::current().systemVersionNumber() >= 8;
  // On a 320-point navigation bar, system 8 or later gives a holder 275 wide at x 45 with a search
  // bar of 265; earlier systems give a holder of 285 at x 35, which the search bar fills.
  const double dw = eightOrLater ? 45 : 35, dx = eightOrLater ? 10 : 0;
  auto nav = navigationController();
  const double barWidth = nav ? nav->navigationBar()->bounds().width() : view()->bounds().width();
  topView_ = vzview::filled({dw, 0, barWidth - dw, 44}, kit::Color::clearColor());
  if (nav) nav->navigationBar()->addSubview(topView_);
  searchBar_ = vzsearchbar::make({0, 0, topView_->bounds().width() - dx, 44}, weakSelf<VZSearchUserResultController>(),
                                 "搜索用户", true);
  topView_->addSubview(searchBar_);
}

void VZSearchUserResultController::viewWillAppear(bool animated) {
  VZTableBaseVC::viewWillAppear(animated);
  VZRoutes::hidesTabBar(true, false);
  if (topView_) topView_->setHidden(false);
  if (searchBar_) searchBar_->setHidden(false);
  // isReload_ means that the bar was cleared. It ends here only once a new word has arrived, which
  // then goes into the bar; coming back without one leaves the flag set.
  if (hasText(searchText_) && isReload_) {
    searchBar_->setText(*searchText_);
    isReload_ = false;
  }
}

// Left visible, the bar would stay on top of the next page in the same navigation controller.
void VZSearchUserResultController::viewWillDisappear(bool animated) {
  VZTableBaseVC::viewWillDisappear(animated);
  if (searchBar_) {
    searchBar_->resignFirstResponder();
    searchBar_->setHidden(true);
  }
  if (topView_) topView_->setHidden(true);
}

void VZSearchUserResultController::createResultModel() {
  if (!searchService_) {
    searchService_ = kit::make<VZSearchService>();
    searchService_->init();
    searchService_->setSearchType(kUsers);
  }
  vzservices::madeOnce(userService_);
  loadData();
}

void VZSearchUserResultController::loadData() {
  VZTableBaseVC::loadData();
  load(false);
}

void VZSearchUserResultController::loadMoreData() {
  VZTableBaseVC::loadMoreData();
  load(true);
}

void VZSearchUserResultController::load(bool loadMore) {
  // A word may arrive before the view has loaded; it is then only stored, and createResultModel
  // sends the first request with it.
  if (!searchService_) return;
  const nlohmann::json parameters = {{"search_key", hasText(searchText_) ? *searchText_ : std::string()}};
  // The replies hold a plain this, so each goes through kit::guard with a weak reference instead
  // of keeping the page alive until the server answers.
  auto weak = weakSelf<VZSearchUserResultController>();
  searchService_->searchFromService(
      parameters, loadMore,
      VZSearchService::UsersSuccess{
          kit::guard(weak,
                     [this, loadMore](const std::string&, const VZSearchService::UserList& users) {
                       pageLoaded(dataArray_, users, !loadMore, "没有搜到关于" + searchText_.value_or("") + "的用户");
                     })},
      kit::guard(weak, [this, loadMore](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        loadDataFailWithHeader(!loadMore);
        auto nav = navigationController();
        // A failed first page shows no error if another kind of page now covers this one; a failed
        // load-more shows it regardless.
        const bool onTop = nav && dynamic_cast<VZSearchUserResultController*>(nav->topViewController().get());
        if (loadMore || onTop) showNetWrokError(error, response);
      }));
}

int64_t VZSearchUserResultController::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(dataArray_.size());
}

std::shared_ptr<kit::TableViewCell> VZSearchUserResultController::cellForRowAtIndexPath(kit::TableView& table,
                                                                                        const kit::IndexPath& ip) {
  auto cell = vzcells::reusable<VZSearchUserCell>(table, kCellIdentifier, kit::TableViewCellStyle::Default,
                                                  [&](VZSearchUserCell& made) {
                                                    made.setSelectionStyle(kit::TableViewCellSelectionStyle::None);
                                                    made.setDelegate(weakSelf<VZSearchUserResultController>());
                                                  });
  // An index outside the list leaves the cell unfilled instead of reading past the end.
  if (vzindex::within(dataArray_, ip.row)) cell->fillUserObject(dataArray_[ip.row]);
  return cell;
}

void VZSearchUserResultController::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  if (!vzindex::within(dataArray_, ip.row)) return;
  last_key_ = searchText_;
  pushVC(VZRoutes::userPage(dataArray_[ip.row]));
}

void VZSearchUserResultController::scrollViewDidScroll(kit::ScrollView& scrollView) {
  VZTableBaseVC::scrollViewDidScroll(scrollView);
  if (searchBar_) searchBar_->resignFirstResponder();
}

void VZSearchUserResultController::follow(const std::shared_ptr<VZUserInfoItem>& user, kit::Button& sender) {
  if (!user) return;
  if (!GlobalDataModel::sharedInstance()->isLogin()) {
    showLoginVC(false);
    return;
  }
  userService_->setFollowSourceType(1);
  // A selected button means that the user is already followed, so 2 asks to cancel and 1 to
  // follow.
  userService_->setFollowType(sender.isSelected() ? 2 : 1);
  userService_->setFollowId(user->user_id ? std::to_string(*user->user_id) : std::string());
  auto weak = weakSelf<VZSearchUserResultController>();
  // The row may be gone by the time the server answers, so the request must not own its button.
  auto button = sender.weakSelf<kit::Button>();
  userService_->sendFeedFollowWithParameters(
      nlohmann::json::object(),
      kit::guard(weak,
                 [this, button](const std::string&, const nlohmann::json&) {
                   auto b = button.lock();
                   if (!b) return;
                   // The tap itself does not flip the button, so it still shows the old state
                   // here: unselected means that a follow has just succeeded.
                   const bool followed = !b->isSelected();
                   showErrorTip(*this, followed ? "关注成功" : "取消关注成功");
                   b->setSelected(followed);
                   kit::NotificationCenter::defaultCenter().post(followed ? kFollowed : kUnfollowed);
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        showNetWrokError(error, response);
      }));
}

// last_key_ is noted when the input page or a user's page opens. Leaving with "a" and getting "a"
// back keeps the list; getting "b", or any word while last_key_ is unset, loads anew.
void VZSearchUserResultController::textSearchWithKeyword(const std::string& keyword) {
  searchText_ = keyword;
  if (searchBar_) searchBar_->setText(keyword);
  if (last_key_ != keyword) loadData();
}

// Returning false keeps this bar from taking the keyboard, since the typing is done on the input
// page. After a clear that page starts with an empty word, whatever the bar holds.
bool VZSearchUserResultController::searchBarShouldBeginEditing(kit::SearchBar& bar) {
  last_key_ = searchText_;
  auto page = VZRoutes::searchTextPage(weakSelf<VZSearchUserResultController>(), isReload_ ? std::string() : bar.text(),
                                       kUsers, false);
  if (auto nav = navigationController()) nav->presentViewController(VZRoutes::navigationController(page), false);
  return false;
}

// Only an emptied bar gets past the check. The word is dropped but no request is sent, so the old
// results stay until another word comes.
void VZSearchUserResultController::searchBarTextDidChange(kit::SearchBar& bar, const std::string& text) {
  if (VZStringUtil::shareInstance()->isNONil(text)) return;
  searchText_ = std::string();
  bar.setText("");
  isReload_ = true;
}

// An empty bar still replaces the stored word, but stops before history and request. Unlike
// textSearchWithKeyword, this searches again even for the same word.
void VZSearchUserResultController::searchBarSearchButtonClicked(kit::SearchBar& bar) {
  searchText_ = bar.text();
  if (!hasText(searchText_)) return;
  DBManager::defaultDBManager()->saveSearchHistory(DBManager::kUsers, *searchText_);
  bar.resignFirstResponder();
  loadData();
}

void VZSearchUserResultController::searchBarTextDidBeginEditing(kit::SearchBar& bar) {
  vzsearchbar::styleCancelButton(bar, 0x333333, 15);
}

void VZSearchUserResultController::searchBarTextDidEndEditing(kit::SearchBar& bar) {
  bar.setShowsCancelButton(false);
}

// Cancel only gives up the keyboard; the stored word and the list stay as they are.
void VZSearchUserResultController::searchBarCancelButtonClicked(kit::SearchBar& bar) {
  bar.resignFirstResponder();
}
