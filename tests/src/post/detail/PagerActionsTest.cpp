// The pager's actions on the current post: the checks before each action, collecting, the menu,
// deleting and where the pager goes after it, following, and where a page's taps lead.
#include <nlohmann/json.hpp>

#include "PostTestSupport.h"
#include "album/VZAlbumMoveVC.h"
#include "deal/VZVoucherController.h"
#include "feed/VZTagViewController.h"
#include "foundation/views/VZScreenScale.h"
#include "goods/VZOrderGoodsDetailVC.h"
#include "kit/controls/Alert.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/lists/CollectionView.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Reachability.h"
#include "kit/views/Input.h"
#include "lq/views/PhotoBrowser.h"
#include "people/VZOtherNewestViewController.h"
#include "post/comments/VZCustomKeyBoardVC.h"
#include "post/comments/VZNewCommentVC.h"
#include "post/comments/VZReportViewController.h"
#include "post/detail/VZContentPostView.h"
#include "post/detail/VZUserCommonLikeVC.h"
#include "service/records/VZCommentChildrenItem.h"
#include "service/records/VZCommentInfoItem.h"
#include "service/records/VZEvalutionItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZNewCommentItem.h"
#include "service/records/VZNewPostDetail1Item.h"
#include "service/records/VZUserInfoItem.h"
#include "shop/VZStoreDetailController.h"
#include "support/NotificationCounter.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/popups/VZpopView.h"
#include "ui/post/VZContentTabBar.h"

namespace posttest {
namespace {

// openLoaded() gives a pager whose page has its post, settle() lets delayed work and timed
// transitions pass, and shown() finds the page on display. The tests then call the pager's
// handlers directly and read the result from the navigation stack, the tip or the recorded
// requests.
class PagerActions : public PagerTest {
 protected:
  // A loaded pager over one post of the author 500.
  std::shared_ptr<VZContentViewController> openLoaded(const std::string& type = "plot") {
    serve(plotPost(), 1, 1);
    auto pager = open({{7, type}}, 0);
    // An ASSERT cannot be used in a function that returns a value, so a failed load is recorded
    // here and the test goes on.
    EXPECT_TRUE(lqtest::runUntil([&] { return loaded(*pager); }, 10));
    return pager;
  }
  // The loop runs for the whole time given, since the condition never holds; the test clock then
  // moves on by one second whatever that time was.
  void settle(double seconds = 0.2) {
    lqtest::runUntil([] { return false; }, seconds);
    lqtest::clock().advance(1);
  }
  static std::shared_ptr<VZNewDetailVC> shown(const VZContentViewController& pager) {
    // at() throws if the index and the array have drifted apart, instead of returning a wrong
    // page.
    return pager.viewControllerArray().at(static_cast<size_t>(pager.lastIndex()));
  }
};

TEST_F(PagerActions, EachActionChecksInItsOrderAndSendsNothingWhenACheckFails) {
  struct Row {
    const char* action;
    bool online, loggedIn;
    std::string tip;
  };
  const char* paths[] = {"mapi/like_action", "mapi/unlike_action", "mapi/follow", "mapi/delete_post",
                         "mapi/report_message"};
  // Totals the requests over all the paths, so the test can compare before and after one action
  // without clearing the record. Collecting and commenting have no path here; the checks for the
  // chooser and the composer cover them.
  auto sent = [&] {
    size_t n = 0;
    for (const char* path : paths) n += requestsTo(path).size();
    return n;
  };
  // Rows with both conditions false show which check comes first: like and comment complain about
  // the network, collect and report about the session. The other rows break one condition at a
  // time to reach the second check.
  const Row rows[] = {
      {"like", false, false, "您当前没有网络"},
      {"like", true, false, "您还没有登录,请登录."},
      {"collect", false, false, "你还没有登录呢"},  // the session comes first here
      {"collect", false, true, "您当前没有网络,请检查您的网络!~"},
      {"follow", false, true, "您当前没有网络,请检查您的网络"},
      {"follow", true, false, "您还没登录呢,请登录!~"},
      {"delete", false, true, "您当前没有网络,请检查您的网络!~"},
      {"report", false, false, "登录之后才能举报哦!~"},
      {"comment", false, false, "当前没有网络,请检查您的网络"},
      {"comment", true, false, "您还没有登录呢,请您登录!~"},
      {"reply", true, false, "您还没有登录呢,请您登录!~"},
  };
  auto pager = openLoaded();
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.action) + " " + row.tip);
    // The login of an earlier row would carry over, so the session is set or removed for each row.
    GlobalDataModel::sharedInstance()->setUserSession(row.loggedIn ? std::optional<std::string>("s") : std::nullopt);
    if (row.loggedIn) logIn("9");
    kit::Reachability::shared().setStatusForTests(row.online ? kit::Reachability::Status::ReachableViaWiFi
                                                             : kit::Reachability::Status::NotReachable);
    // The pager may learn of the new network state only on a later turn; acting before that would
    // test the previous row's state.
    ASSERT_TRUE(lqtest::runUntil([&] { return pager->checkNetWork() == row.online; }));
    const auto before = sent();
    const std::string action = row.action;
    if (action == "like") pager->onContentLikeClick();
    if (action == "collect") pager->onContentCollectClick();
    if (action == "follow") pager->onDetailViewControllerFollowClick();
    if (action == "delete") pager->detailrightBtnAction();
    if (action == "report") pager->report();
    if (action == "comment") pager->onContentDiscussClick();
    // An empty comment is enough, because the login check must stop the reply before anything is
    // read from it.
    if (action == "reply") pager->onDetailViewControllerIndexClick(kit::make<VZNewCommentItem>());
    EXPECT_FALSE(pager->composer());
    EXPECT_EQ(tipText(), row.tip);
    // A delete that fails its check must not get as far as asking for confirmation.
    EXPECT_FALSE(kit::Alert::top());
    // Each cast is made only when the one before gave a result. Another presented screen is
    // allowed; what must not be there is a navigation controller showing the album chooser.
    EXPECT_FALSE(
        nav->presentedViewController() &&
        std::dynamic_pointer_cast<kit::NavigationController>(nav->presentedViewController()) &&
        std::dynamic_pointer_cast<VZAlbumMoveVC>(
            std::dynamic_pointer_cast<kit::NavigationController>(nav->presentedViewController())->topViewController()));
    // Time for a delayed request to go out, so that an unchanged total means nothing was sent.
    settle();
    EXPECT_EQ(sent(), before);
  }
}

TEST_F(PagerActions, CollectOpensTheChooserWithTheLoadedTypeAndASecondTapOnlyTellsTheUser) {
  logIn("9");
  // The chooser must get "plot" from the loaded post, while the entry in the pager's list keeps
  // its empty type. Writing the type into the shared entry would fail the last check on dataArray.
  auto pager = openLoaded("");  // a list entry without a type
  pager->onContentCollectClick();
  auto holder = std::dynamic_pointer_cast<kit::NavigationController>(nav->presentedViewController());
  ASSERT_TRUE(holder);
  auto chooser = std::dynamic_pointer_cast<VZAlbumMoveVC>(holder->topViewController());
  ASSERT_TRUE(chooser);
  ASSERT_TRUE(lqtest::runUntil(
      [&] {
        // Moving the clock inside the condition lets a timed transition advance with each turn of
        // the loop.
        lqtest::clock().advance(0.1);
        return chooser->isViewLoaded() && chooser->view()->window() && chooser->title() == "添加到相册";
      },
      10));
  ASSERT_EQ(chooser->dataArray().size(), 1u);
  EXPECT_EQ(chooser->dataArray()[0]->post_id, 7);
  EXPECT_EQ(chooser->dataArray()[0]->post_type, "plot");
  EXPECT_EQ(pager->dataArray()[0]->post_type, "") << "the pager's own list is left as it was";

  for (int i = 0; i < 4; ++i) settle(0.05);  // the presentation ends
  lqtest::NotificationCounter added("AddToCollectSuccessNoticationName");
  // Stands in for picking an album: the chooser's success step is called directly, and it has to
  // reach the notification, the page's flag, the bar's picture and the dismissal.
  chooser->addCollectSucceeded();
  EXPECT_EQ(added.count, 1);
  EXPECT_TRUE(shown(*pager)->isCollected());
  EXPECT_TRUE(
      samePicture(pager->tabBar()->collectBtnImage()->image(), vzscreenscale::scaledResource("3tagDetailCollectHit")));
  // The chooser closes itself after the success; the test does not dismiss it.
  ASSERT_TRUE(lqtest::runUntil(
      [&] {
        lqtest::clock().advance(0.1);
        return !nav->presentedViewController();
      },
      10));

  // The flag set by the first collect decides this tap, so a tip appears and no second chooser is
  // presented.
  pager->onContentCollectClick();
  EXPECT_EQ(tipText(), "已经添加到收藏");
  EXPECT_FALSE(nav->presentedViewController());
}

// The chooser's close button on the left of its bar dismisses it and the post takes taps again;
// nothing was collected.
TEST_F(PagerActions, TheChoosersCloseButtonTakesThePostBack) {
  logIn("9");
  auto pager = openLoaded();
  pager->onContentCollectClick();
  auto holder = std::dynamic_pointer_cast<kit::NavigationController>(nav->presentedViewController());
  ASSERT_TRUE(holder);
  auto chooser = std::dynamic_pointer_cast<VZAlbumMoveVC>(holder->topViewController());
  ASSERT_TRUE(chooser);
  for (int i = 0; i < 4; ++i) settle(0.05);  // the presentation ends
  auto item = chooser->navigationItem()->leftBarButtonItem();
  ASSERT_TRUE(item);
  // The bar item is not itself a view, so the view drawn for it is looked up. It must be in the
  // window and have a size, or a tap could not land on it.
  auto close = holder->navigationBar()->viewForItem(*item);
  ASSERT_TRUE(close && close->window());
  EXPECT_FALSE(close->bounds().isEmpty());
  kit::input::tap(close);
  // The wait comes before the post is tapped, because the chooser would still be in front of it.
  ASSERT_TRUE(lqtest::runUntil(
      [&] {
        lqtest::clock().advance(0.1);
        return !nav->presentedViewController();
      },
      10));
  EXPECT_FALSE(shown(*pager)->isCollected());
  // A real tap, unlike a call to the handler, fails if anything left behind by the chooser still
  // covers the bar or blocks touches.
  EXPECT_TRUE(kit::input::tap(pager->tabBar()->collectBtnImage()));
  EXPECT_TRUE(nav->presentedViewController()) << "the chooser opens again";
}

TEST_F(PagerActions, TheMenuOffersDeleteOnlyOnOnesOwnPost) {
  auto pager = openLoaded();
  pager->rightBtnClick();
  ASSERT_TRUE(pager->popView());
  EXPECT_EQ(pager->popView()->titleArray(), (std::vector<std::string>{"我要举报"})) << "logged out";
  // The first menu is removed without animation, so that the next one is built afresh for the
  // changed login.
  pager->popView()->dismiss(false);

  logIn("500");
  // The page was loaded while logged out, so the check of who owns the post is run again after
  // logging in as its author, 500.
  pager->newCheckUserInfo();
  EXPECT_FALSE(pager->tabBar()->likeBtn()->isEnabled()) << "one cannot like one's own post";
  pager->rightBtnClick();
  EXPECT_EQ(pager->popView()->titleArray(), (std::vector<std::string>{"删除帖子", "我要举报"}));
  // Entries are chosen by position: 0 is the delete entry here, but it would be the report in the
  // one-entry menu above.
  pager->popView()->selectRowAtIndex()(0);
  auto alert = kit::Alert::top();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "删除帖子");
  EXPECT_EQ(alert->message(), "您确定要删除帖子吗？");
  // Button 0 cancels and button 1, used in the next test, confirms.
  alert->clickButtonAtIndex(0);  // "取消"
  settle();
  EXPECT_EQ(service.requestCount("/mapi/delete_post"), 0u);
}

TEST_F(PagerActions, DeletingMovesThePagerToTheNeighbourOrClosesIt) {
  struct Row {
    size_t count;
    uint64_t index;
    std::vector<int64_t> left;
    int64_t shownId;  // 0: the pager closed
  };
  // Ids are 10 plus the position. Deleting the first post shows the one that moves into its place;
  // deleting any later post shows the one before it. So from 10, 11, 12 at index 1, 12 moves down
  // to index 1 but 10 is shown.
  const Row rows[] = {
      {3, 0, {11, 12}, 11},  // the first of three: the former second shows at index 0
      {3, 2, {10, 11}, 11},  // the last of three: the one before it
      {3, 1, {10, 12}, 10},
      {1, 0, {}, 0},  // the only one: the pager closes
  };
  // The user must be the posts' author, 500, and one post record is served for all the rows; the
  // pages are told apart by the ids of their list entries.
  logIn("500");
  serve(plotPost(), 0, 0);
  service.onJson("mapi/delete_post", answer(json::object()));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.index);
    std::vector<std::pair<int64_t, std::string>> posts;
    for (size_t i = 0; i < row.count; ++i) posts.emplace_back(10 + static_cast<int64_t>(i), "plot");
    // Pushed over a root, so that it can close.
    auto root = kit::make<kit::ViewController>();
    show(root);
    auto pager = kit::make<VZContentViewController>();
    pager->initWithShowBackButton(true);
    std::vector<std::shared_ptr<VZPostDetailItem>> list;
    for (const auto& [id, type] : posts) {
      auto entry = kit::make<VZPostDetailItem>();
      entry->post_id = id;
      entry->post_type = type;
      list.push_back(entry);
    }
    // The list and the starting index are both in place before the push, so the pager opens
    // straight on the post to be deleted.
    pager->setCurrentIndex(row.index);
    pager->setDataArray(list);
    nav->pushViewController(pager, false);
    ASSERT_TRUE(lqtest::runUntil([&] { return loaded(*pager); }, 10));
    // A new counter for each row, so that a count of one belongs to this row's deletion.
    lqtest::NotificationCounter deleted("PostDeleteSuccessNotificationName");

    pager->detailrightBtnAction();
    ASSERT_TRUE(kit::Alert::top());
    kit::Alert::top()->clickButtonAtIndex(1);  // "确定"
    ASSERT_TRUE(lqtest::runUntil([&] { return deleted.count == 1; }, 10));
    // The id comes from the list entry and not from the served record, which is the same for each
    // position.
    EXPECT_EQ(requestsTo("mapi/delete_post").back().field("post_id"), std::to_string(10 + row.index));
    EXPECT_EQ(tipText(), "帖子删除成功");
    std::vector<int64_t> left;
    for (const auto& p : pager->dataArray()) left.push_back(*p->post_id);
    // With no post left there is no page to check; the pager must instead leave the stack, and the
    // clock is moved for the transition back to the root.
    if (row.shownId == 0) {
      ASSERT_TRUE(lqtest::runUntil(
          [&] {
            lqtest::clock().advance(0.1);
            return nav->topViewController() == root;
          },
          10));
      continue;
    }
    EXPECT_EQ(left, row.left);
    // The entries, the page controllers and the scroll view's page count have to shrink together;
    // one left at the old size would put a later swipe on the wrong page.
    EXPECT_EQ(pager->viewControllerArray().size(), row.left.size());
    EXPECT_EQ(pager->lazyScrollView()->numberOfPages(), row.left.size());
    ASSERT_TRUE(shown(*pager));
    EXPECT_EQ(shown(*pager)->item()->post_id, row.shownId);
    // The pager's own index and the scroll view's page are kept separately and must agree after
    // the move.
    EXPECT_EQ(pager->lazyScrollView()->currentPage(), static_cast<uint64_t>(pager->lastIndex()));
  }
}

TEST_F(PagerActions, FollowAndUnfollowTellTheUserAndTheOtherLists) {
  logIn("9");
  service.onJson("mapi/follow", answer(json::object()));
  auto pager = openLoaded();
  auto page = shown(*pager);
  // Both counters live to the end of the test, so the final check on followed shows that neither
  // the unfollow nor the failed attempt announced a new follow.
  lqtest::NotificationCounter followed("FollowNotificationName");
  lqtest::NotificationCounter unfollowed("CancelFollowSuccessNotifiactionName");
  ASSERT_FALSE(page->isFollow());

  pager->onDetailViewControllerFollowClick();
  ASSERT_TRUE(lqtest::runUntil([&] { return page->isFollow(); }, 10));
  EXPECT_EQ(tipText(), "关注成功");
  EXPECT_EQ(followed.count, 1);
  auto request = requestsTo("mapi/follow").back();
  // The target is the author's id with "user_" in front: author 500 becomes "user_500".
  EXPECT_EQ(request.field("target"), "user_500");
  EXPECT_EQ(request.field("method"), "follow");

  // The same handler works both ways: the page's current follow state decides which method is
  // sent.
  pager->onDetailViewControllerFollowClick();
  ASSERT_TRUE(lqtest::runUntil([&] { return !page->isFollow(); }, 10));
  EXPECT_EQ(tipText(), "取消关注成功");
  EXPECT_EQ(unfollowed.count, 1);
  EXPECT_EQ(requestsTo("mapi/follow").back().field("method"), "unfollow");

  // The failure tip is the pager's own text and not the msg served here, and the page stays in its
  // unfollowed state.
  service.onJson("mapi/follow", json{{"code", "0"}, {"msg", "失败"}}.dump());
  settle(2);
  pager->onDetailViewControllerFollowClick();
  ASSERT_TRUE(lqtest::runUntil([&] { return tipText() == "操作失败"; }, 10));
  EXPECT_FALSE(page->isFollow());
  EXPECT_EQ(followed.count, 1);
}

TEST_F(PagerActions, PageTapsOpenTheirScreens) {
  auto pager = openLoaded();
  auto user = kit::make<VZUserInfoItem>();
  user->user_id = 42;
  auto comment = kit::make<VZNewCommentItem>();
  comment->user_info = user;
  // Goods and group deals come through the same tap handler; the type of the evalutionItem decides
  // which screen opens. Goods need both ids, passed on as text "3" and "4", while a voucher needs
  // just its bound_id, passed on as the number 8.
  auto goods = kit::make<VZNewPostDetail1Item>();
  goods->evalutionItem = kit::make<VZEvalutionItem>();
  goods->evalutionItem->type = "goods";
  goods->evalutionItem->bound_id = 3;
  goods->evalutionItem->store_id = 4;
  auto deal = kit::make<VZNewPostDetail1Item>();
  deal->evalutionItem = kit::make<VZEvalutionItem>();
  deal->evalutionItem->type = "voucher";
  deal->evalutionItem->bound_id = 8;

  // Each row pairs a tap with a check of the screen it opens. The closures hold references to
  // locals of this test, so they must not outlive it.
  struct Row {
    const char* name;
    std::function<void()> tap;
    std::function<bool(const std::shared_ptr<kit::ViewController>&)> opened;
  };
  // Shared by the author, liker and commenter rows, which must all end on user 42. The screen and
  // its user are tested for null before the id is read.
  auto isUser = [](const std::shared_ptr<kit::ViewController>& top) {
    auto page = std::dynamic_pointer_cast<VZOtherNewestViewController>(top);
    return page && page->otherUserInforItem() && page->otherUserInforItem()->user_id == 42;
  };
  const Row rows[] = {
      {"author", [&] { pager->onDetailViewControllerUserHeaderClick(user); }, isUser},
      {"liker", [&] { pager->onDetailViewControllerLikeViewHeaderClick(user); }, isUser},
      {"commenter", [&] { pager->onDetailViewControllerCommentHeaderClick(comment); }, isUser},
      {"likers list", [&] { pager->onDetailViewcontrollerLikeViewListClick(); },
       [](const auto& top) {
         auto list = std::dynamic_pointer_cast<VZUserCommonLikeVC>(top);
         return list && list->postId() == "7";
       }},
      {"tag", [&] { pager->onDetailViewControllerTagClick("法式"); },
       [](const auto& top) {
         auto tag = std::dynamic_pointer_cast<VZTagViewController>(top);
         return tag && tag->tagName() == "法式";
       }},
      {"goods", [&] { pager->onDetailViewControllerShareClick(goods); },
       [](const auto& top) {
         auto page = std::dynamic_pointer_cast<VZOrderGoodsDetailVC>(top);
         return page && page->goodsID() == "3" && page->storeID() == "4";
       }},
      {"group deal", [&] { pager->onDetailViewControllerShareClick(deal); },
       [](const auto& top) {
         auto page = std::dynamic_pointer_cast<VZVoucherController>(top);
         return page && page->couponsID() == 8;
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    row.tap();
    // A screen may be pushed on a later turn, so the test waits until the pager is no longer on
    // top.
    ASSERT_TRUE(lqtest::runUntil(
        [&] {
          lqtest::clock().advance(0.1);
          return nav->topViewController() != pager;
        },
        10));
    EXPECT_TRUE(row.opened(nav->topViewController()));
    // Back to the pager without animation. Otherwise the next row's wait would end at once on the
    // screen left by this one.
    nav->popToViewController(pager, false);
  }
  pager->onDetailViewControllerStoreClick(nullptr);
  pager->onDetailViewControllerCommentHeaderClick(nullptr);
  EXPECT_EQ(nav->topViewController(), pager) << "no shop, no comment: nothing opens";
}

TEST_F(PagerActions, TheComposerIsSetUpForACommentAReplyAndAReplyToAReply) {
  auto floor = kit::make<VZNewCommentItem>();
  floor->user_info = kit::make<VZUserInfoItem>();
  floor->user_info->setUser_nick(std::string("楼主"));
  floor->comment_info = kit::make<VZCommentInfoItem>();
  auto reply = kit::make<VZCommentChildrenItem>();
  reply->user_info = kit::make<VZUserInfoItem>();
  reply->user_info->setUser_nick(std::string("回复者"));
  // The null first child makes the position count: only child index 1 leads to the nickname the
  // prompt needs.
  floor->comment_info->children = std::vector<std::shared_ptr<VZCommentChildrenItem>>{nullptr, reply};

  struct Row {
    const char* name;
    std::string type;
    std::function<void(VZContentViewController&)> open;
    std::string prompt;
    bool isComment, secondary;
    int64_t composerType;
  };
  // The prompt names the person answered: the floor's author for a reply, the child's author for a
  // reply to a reply. A topic post gives composer type 1, a plot post 0.
  const Row rows[] = {
      {"comment", "plot", [](auto& p) { p.onContentDiscussClick(); }, "评论", true, false, 0},
      {"reply", "plot", [&](auto& p) { p.onDetailViewControllerIndexClick(floor); }, "回复@ : 楼主", false, false, 0},
      {"reply to a reply of a topic post", "topic", [&](auto& p) { p.onReplySecondaryCommentWith(floor, 1); },
       "回复@ : 回复者", false, true, 1},
  };
  logIn("9");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto pager = openLoaded(row.type);
    row.open(*pager);
    auto composer = pager->composer();
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->view()->superview(), window) << "over everything, the navigation bar included";
    EXPECT_EQ(composer->postID(), "7");
    EXPECT_EQ(composer->placeHolder(), row.prompt);
    EXPECT_EQ(composer->isComment(), row.isComment);
    // A plain comment has no comment to answer. Both kinds of reply carry the floor, and a reply
    // to a reply adds the child's index.
    EXPECT_EQ(composer->commentItem(), row.isComment ? nullptr : floor);
    EXPECT_EQ(composer->isSecondaryComment(), row.secondary);
    // The pager keeps the same flag as the composer, and each of the rows must leave the two
    // equal.
    EXPECT_EQ(pager->isSecondaryComment(), row.secondary);
    if (row.secondary) {
      EXPECT_EQ(composer->child_index(), 1);
    }
    EXPECT_EQ(composer->type(), row.composerType);
    composer->view()->removeFromSuperview();
    settle(0.05);  // the composer lets itself go the turn after its view left
  }
}

TEST_F(PagerActions, ASentCommentCountsAndReloadsTheComments) {
  logIn("9");
  auto pager = openLoaded();
  auto page = shown(*pager);
  // Both values are taken before the composer opens, so the checks below measure the change and do
  // not depend on what the served post holds.
  const auto count = page->commentNum();
  const auto asked = service.requestCount("/mapi/get_comments");
  pager->onContentDiscussClick();
  auto composer = pager->composer();
  ASSERT_TRUE(composer);
  ASSERT_TRUE(composer->delegate());
  // Plays a successful send without posting anything: the composer's delegate is told directly, as
  // if the answer had arrived.
  composer->delegate()->sendCommentSuccessed();
  composer->view()->removeFromSuperview();  // the composer lives while its view is shown
  // The test gives up its own reference, since holding it would keep the composer alive after its
  // view has gone.
  composer.reset();
  EXPECT_EQ(page->commentNum(), count + 1);
  // The number goes up at once, but the reload is sent on a later turn and has to be waited for.
  EXPECT_TRUE(lqtest::runUntil([&] { return service.requestCount("/mapi/get_comments") > asked; }, 10));
  settle(0.05);
}

TEST_F(PagerActions, ReportsOpenInTheirOwnNavigationController) {
  logIn("9");
  auto pager = openLoaded();
  auto comment = kit::make<VZNewCommentItem>();
  struct Row {
    const char* name;
    std::function<void()> open;
    int64_t viewType;
  };
  // The two view types need different data: 0 takes the loaded post record of the page on display,
  // 1 the very comment object that was handed over.
  const Row rows[] = {
      {"the post, from the menu", [&] { pager->report(); }, 0},
      {"a comment", [&] { pager->onReportCommentWith(comment); }, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    row.open();
    auto holder = std::dynamic_pointer_cast<kit::NavigationController>(nav->presentedViewController());
    ASSERT_TRUE(holder);
    auto report = std::dynamic_pointer_cast<VZReportViewController>(holder->topViewController());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->viewType(), row.viewType);
    if (row.viewType == 0) {
      EXPECT_EQ(report->postItem(), shown(*pager)->detailObject());
    } else {
      EXPECT_EQ(report->commentItem(), comment);
    }
    // The presentation has to end before it is dismissed, and the dismissal before the next row
    // opens. Otherwise presentedViewController() could still return the first row's controller.
    for (int i = 0; i < 4; ++i) settle(0.05);
    nav->dismissViewControllerAnimated(false);
    for (int i = 0; i < 4; ++i) settle(0.05);
  }
}

TEST_F(PagerActions, APictureTapOpensTheBrowserOnEveryPictureOfThePost) {
  auto pager = openLoaded();
  auto page = shown(*pager);
  const auto& pictures = page->detailObject()->imageArray;
  // Exactly two pictures make index 1 the last valid one and index 2 the first past the end, as
  // used below.
  ASSERT_EQ(pictures.size(), 2u);
  for (int i = 0; i < 3; ++i) settle(0.05);  // the pictures are filled in a moment after the post
  window->layoutIfNeeded();
  // The first picture's cell must exist before the browser opens, because the browser takes it as
  // the source view checked further down.
  ASSERT_TRUE(page->postView()->postImageColleciontView()->cellForItemAtIndexPath({0, 0}));
  pager->onDetailViewControllerImageClickWithImageArray(pictures, 1);
  auto browser = pager->photoBrowser();
  ASSERT_TRUE(browser);
  EXPECT_EQ(browser->currentIndex(), 1u);
  const auto& photos = browser->photos();
  ASSERT_EQ(photos.size(), 2u);
  for (size_t i = 0; i < photos.size(); ++i) {
    SCOPED_TRACE(i);
    // Photos keep the order of the post's pictures, so the index that was tapped can serve as the
    // browser's starting index unchanged.
    EXPECT_EQ(photos[i].photoId, pictures[i]->imageid().value_or("?"));
    EXPECT_EQ(photos[i].largeImageURL, pictures[i]->getDefaultImageUrlString());
    EXPECT_EQ(photos[i].caption, "花花的美甲小屋");
  }
  // The source view is held weakly, so lock() gives null once the cell is gone.
  EXPECT_TRUE(photos[0].sourceView.lock()) << "the first picture's cell is on screen";
  // Index 2 equals the number of pictures and is refused; the browser already open stays the
  // current one.
  pager->onDetailViewControllerImageClickWithImageArray(pictures, 2);  // past the end: nothing more
  EXPECT_EQ(pager->photoBrowser(), browser);
  browser->close();  // the browser lives while it is shown
  for (int i = 0; i < 3; ++i) settle(0.05);
}

TEST_F(PagerActions, MoreCommentsOpenTheCommentListOfThePost) {
  auto pager = openLoaded();
  pager->onDetailViewControllerMoreCommentClick();
  // The list may be pushed on a later turn and with a timed transition, so the loop and the clock
  // are both moved until the pager is covered.
  ASSERT_TRUE(lqtest::runUntil(
      [&] {
        lqtest::clock().advance(0.1);
        return nav->topViewController() != pager;
      },
      10));
  auto list = std::dynamic_pointer_cast<VZNewCommentVC>(nav->topViewController());
  ASSERT_TRUE(list);
  // The numeric id of the list entry, 7, reaches the comment list as text.
  EXPECT_EQ(list->postId(), "7");
}

}  // namespace
}  // namespace posttest
