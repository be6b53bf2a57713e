// The book-at-home page against the loopback service: the handed-over first page, its paging, the
// card and "查看更多" ways out and the shared at-home order object it clears.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "account/VZActViewController.h"
#include "account/VZLoginViewController.h"
#include "booking/VZOrderToHomeInfoVC.h"
#include "booking/VZSubscribeToHomeHeader.h"
#include "booking/VZSubscribeToHomeVC.h"
#include "goods/VZOrderGoodsDetailVC.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "kit/system/Reachability.h"
#include "kit/views/GestureRecognizer.h"
#include "lq/data/Model.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/WaterfallGridView.h"
#include "service/orders/AffirExtinfo.h"
#include "service/orders/VZOrderTypeInfoObject.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZCommonAddressItem.h"
#include "service/session/GlobalDataModel.h"
#include "src/ui/ScreenFixture.h"
#include "support/HUDText.h"
#include "support/LoopbackScreen.h"
#include "support/ScreenCheck.h"
#include "ui/feed/VZFeedView.h"
#include "ui/lists/VZFeedList.h"

using json = nlohmann::json;

namespace {

// Goods id and store id are given separately so that a test can tell which of them was passed on;
// the title carries the id to keep the cards apart.
json goods(int64_t id, int64_t store) {
  return {{"id", id},
          {"store_id", store},
          {"title", "法式渐变" + std::to_string(id)},
          {"store_name", "小美美甲"},
          {"discount_price", 12800},
          {"is_subscribe", 2}};
}

// Takes a vector, so even a single row is sent as a list.
std::string page(std::vector<json> rows) {
  return json{{"code", "1"}, {"msg", ""}, {"content", rows}}.dump();
}

class BookAtHome : public lqtest::LoopbackScreenTest {
 protected:
  // The rows go into listArray before the page is shown, because the page takes them as its first
  // page when it comes up. Filling the array afterwards would not test the hand-over.
  void open(std::vector<json> handed) {
    screen = kit::make<VZSubscribeToHomeVC>();
    screen->initWithShowBackButton(true);
    for (const auto& row : handed) screen->listArray().push_back(lq::modelOfClass<VZSubscribeListItem>(row));
    show(screen);
    window->layoutIfNeeded();
  }
  // Counts what the feed view holds, not what was put into listArray, so it shows that the rows
  // have reached the view.
  size_t rows() { return screen->feedView()->dataArray().size(); }
  // at() throws when fewer requests were sent, which fails the test instead of reading past the
  // end.
  std::string sentPage(size_t i) { return requestsTo("tapi/get_common_goods_list").at(i).field("page_index"); }
  // No value for the phone means a signed-in user without a bound number, a case the page treats
  // differently from being signed out.
  static void logIn(std::optional<std::string> phone) {
    auto gdm = GlobalDataModel::sharedInstance();
    gdm->setUserId(std::string("501"));
    gdm->setUserSession(std::string("s"));
    gdm->setUser_moible_phone(std::move(phone));
  }
  std::shared_ptr<VZSubscribeToHomeVC> screen;
};

TEST_F(BookAtHome, ShowsTheHandedOverPageWithoutARequestUnderItsBar) {
  open({goods(1, 7), goods(2, 7)});
  // Nothing can be waited for when no request is expected, so the loop simply runs for a while
  // before the count is checked.
  lqtest::runUntil([] { return false; }, 0.3);
  EXPECT_EQ(rows(), 2u);
  EXPECT_EQ(service.requestCount("tapi/get_common_goods_list"), 0u);
  auto feed = std::dynamic_pointer_cast<VZFeedView>(screen->feedView()->listView());
  ASSERT_TRUE(feed);
  // The empty view may never have been made, may be hidden or may be outside the view tree; each
  // of these counts as not shown.
  EXPECT_TRUE(!feed->emptyView() || feed->emptyView()->isHidden() || !feed->emptyView()->superview());
  auto bar = screen->headerV();
  EXPECT_EQ(bar->frame(), (kit::Rect{0, 64, 375, 34}));
  // On the 375 wide page the label starts at x = 375 - 22 - 120 = 233 and ends at 233 + 115 = 348.
  EXPECT_EQ(bar->rightTextL()->frame(), (kit::Rect{375 - 22 - 120, 8, 115, 26}));
  EXPECT_EQ(bar->leftTextL()->frame().origin.x, 20);
  EXPECT_TRUE(bar->leftImageV()->image());
  EXPECT_TRUE(bar->rightImageV()->image());
  // The content starts below the bar: its top of 64 plus its height of 34 makes 98. A change to
  // the bar's frame has to change this inset too, or the first cards slide under it.
  EXPECT_EQ(screen->feedView()->collectionView()->contentInset().top, 98);
  EXPECT_TRUE(lqtest::showsReadably(*window, {"预约上门", "推荐", "查看更多", "小美美甲"}));
}

TEST_F(BookAtHome, EmptyHandOverShowsTheEmptyViewAndAPullDownAsksPageZero) {
  open({});
  EXPECT_EQ(rows(), 0u);
  EXPECT_EQ(service.requestCount("tapi/get_common_goods_list"), 0u);
  auto feed = std::dynamic_pointer_cast<VZFeedView>(screen->feedView()->listView());
  ASSERT_TRUE(feed);
  ASSERT_TRUE(feed->emptyView());
  EXPECT_FALSE(feed->emptyView()->isHidden());
  EXPECT_TRUE(lqtest::showsReadably(*window, {"预约上门", "推荐", "查看更多"}));
  // Registered only now, after the checks that an empty hand-over sends nothing by itself.
  service.onJson("tapi/get_common_goods_list", page({goods(3, 8)}));
  screen->onFeedViewLoadData();
  ASSERT_TRUE(waitFor("tapi/get_common_goods_list", 1));
  EXPECT_EQ(sentPage(0), "0");
  EXPECT_EQ(requestsTo("tapi/get_common_goods_list")[0].field("page_size"), "20");
  EXPECT_TRUE(lqtest::runUntil([&] { return rows() == 1; }, 5));
}

TEST_F(BookAtHome, LoadMoreAsksThePageAfterTheHandOverAndAFailureKeepsRowsAndRetriesIt) {
  open({goods(1, 7), goods(2, 7)});
  service.on("tapi/get_common_goods_list", {503, "down"});
  screen->onFeedViewLoadMoreData();
  ASSERT_TRUE(waitFor("tapi/get_common_goods_list", 1));
  // The handed-over rows count as page 0 however few they are: with two rows and a page size of
  // 20, the next page asked for is still 1.
  EXPECT_EQ(sentPage(0), "1");
  lqtest::runUntil([] { return false; }, 0.3);
  EXPECT_EQ(rows(), 2u);

  service.onJson("tapi/get_common_goods_list", page({goods(4, 9)}));
  screen->onFeedViewLoadMoreData();
  ASSERT_TRUE(waitFor("tapi/get_common_goods_list", 2));
  EXPECT_EQ(sentPage(1), "1") << "the failed page again";
  // The new row is added to the two handed over: 2 + 1 = 3.
  EXPECT_TRUE(lqtest::runUntil([&] { return rows() == 3; }, 5));

  screen->onFeedViewLoadData();
  ASSERT_TRUE(waitFor("tapi/get_common_goods_list", 3));
  EXPECT_EQ(sentPage(2), "0");
  // A refresh replaces the rows instead of adding to them, so the count falls from three to one.
  EXPECT_TRUE(lqtest::runUntil([&] { return rows() == 1; }, 5));
  screen->onFeedViewLoadMoreData();
  ASSERT_TRUE(waitFor("tapi/get_common_goods_list", 4));
  // The refresh also set the paging back: page 2 would have been next before it, now it is page 1
  // again.
  EXPECT_EQ(sentPage(3), "1");

  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  screen->onFeedViewLoadMoreData();
  screen->onFeedViewLoadData();
  lqtest::runUntil([] { return false; }, 0.3);
  // Still the four requests from before: neither loading more nor refreshing sends anything
  // offline, and the user sees the tip instead.
  EXPECT_EQ(service.requestCount("tapi/get_common_goods_list"), 4u);
  EXPECT_EQ(lqtest::hudText(*window, kTipViewTag), "您当前没有网络,请检查您的网络");
}

TEST_F(BookAtHome, CardOpensItsGoodsPageForAnAtHomeBooking) {
  open({goods(1, 7), goods(2, 8)});
  auto feed = std::dynamic_pointer_cast<VZFeedView>(screen->feedView()->listView());
  ASSERT_TRUE(feed);
  // A bare cell is enough because the handler goes by the index: 1 is the second row, goods 2 of
  // store 8.
  auto cell = kit::make<lq::WaterfallGridCell>();
  screen->didSelectCell(*feed, *cell, 1);
  lqtest::runUntil([&] { return nav->topViewController() != screen; }, 2);
  auto goodsPage = std::dynamic_pointer_cast<VZOrderGoodsDetailVC>(nav->topViewController());
  ASSERT_TRUE(goodsPage);
  EXPECT_EQ(goodsPage->goodsID(), "2");
  EXPECT_EQ(goodsPage->storeID(), "8");
  EXPECT_EQ(goodsPage->orderType(), 2);
}

TEST_F(BookAtHome, SeeMoreNeedsALoginAndABoundNumberAndComingBackClearsTheSharedBooking) {
  open({goods(1, 7)});
  auto bar = screen->headerV();
  EXPECT_TRUE(bar->leftTextL()->gestureRecognizers().empty()) << "only 查看更多 reacts";
  EXPECT_EQ(bar->rightTextL()->gestureRecognizers().size(), 1u);

  GlobalDataModel::sharedInstance()->loginOut();
  // Signed out, the press neither shows a tip nor pushes the form. The login screen itself is
  // checked in the last test, which puts the page inside a tab controller.
  bar->viewClick();
  EXPECT_EQ(lqtest::hudText(*window, kTipViewTag), "");
  EXPECT_EQ(nav->topViewController(), screen);

  logIn(std::string("13900001111"));
  bar->viewClick();
  lqtest::runUntil([&] { return nav->topViewController() != screen; }, 2);
  ASSERT_TRUE(std::dynamic_pointer_cast<VZOrderToHomeInfoVC>(nav->topViewController()));

  // What a booking begun there left in the shared object is gone once this page shows again.
  auto shared = VZOrderTypeInfoObject::defaultOrderObject();
  // Kept in a local variable until the end, so its address cannot be reused and the later pointer
  // comparison really tells a new object from this one.
  auto form = kit::make<AffirExtinfo>();
  form->subscribe_address = "朝阳区";
  shared->configureOrderTypeInfo(form, kit::make<VZCommonAddressItem>());
  // Makes sure the flag was set, as otherwise the check for false after the pop would prove
  // nothing.
  ASSERT_TRUE(shared->isOrderToHomeUnableEdit);
  // Going back shows the page again, and that is what clears the shared object.
  nav->popViewControllerAnimated(false);
  lqtest::runUntil([&] { return !shared->isOrderToHomeUnableEdit; }, 2);
  EXPECT_FALSE(shared->isOrderToHomeUnableEdit);
  EXPECT_FALSE(shared->addressItemOfToHome);
  ASSERT_TRUE(shared->affirExtinfo);
  // The extra information is replaced by a new, empty object and not set to null, so code that
  // reads it after the reset still finds one.
  EXPECT_NE(shared->affirExtinfo, form);
  EXPECT_FALSE(shared->affirExtinfo->subscribe_address);

  // Still signed in, but with no number: the press now shows the tip and presents the binding
  // screen modally, leaving the navigation stack as it was.
  logIn(std::nullopt);
  bar->viewClick();
  EXPECT_EQ(lqtest::hudText(*window, kTipViewTag), "请先绑定手机号");
  auto presented = std::dynamic_pointer_cast<kit::NavigationController>(nav->presentedViewController());
  ASSERT_TRUE(presented) << "the binding screen";
  auto binding = std::dynamic_pointer_cast<VZActViewController>(presented->topViewController());
  ASSERT_TRUE(binding);
  EXPECT_TRUE(binding->isBinding());
  EXPECT_EQ(nav->topViewController(), screen);
}

TEST_F(BookAtHome, SeeMoreSignedOutShowsTheLoginOverTheTabs) {
  GlobalDataModel::sharedInstance()->loginOut();
  screen = kit::make<VZSubscribeToHomeVC>();
  screen->initWithShowBackButton(true);
  auto [tabs, tabNav] = uitest::oneTabOver(screen);
  // The fixture's window is replaced by one that holds the tab controller, since the login is
  // presented from the tabs and not from the page.
  window = lqtest::keyWindow(tabs);
  window->layoutIfNeeded();
  screen->headerV()->viewClick();
  ASSERT_TRUE(lqtest::runUntil([&] { return tabs->presentedViewController() != nullptr; }, 2));
  auto login = std::dynamic_pointer_cast<kit::NavigationController>(tabs->presentedViewController());
  ASSERT_TRUE(login);
  EXPECT_TRUE(std::dynamic_pointer_cast<VZLoginViewController>(login->topViewController()));
  // The login lies over the tabs, so the tab's own stack still ends with this page.
  EXPECT_EQ(tabNav->topViewController(), screen);
}

}  // namespace
