// Another user's page: the header filled from the profile, the two tabs, the taps on the list and
// the floating bar.
#include "OtherUserFixture.h"
#include "album/VZUserCollectVC.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/system/Device.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/WaterfallGridView.h"
#include "people/VZNewOtherHeaderView.h"
#include "post/detail/VZContentViewController.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZSingleCollectItem.h"
#include "service/users/VZUserService.h"
#include "support/TextMeasuring.h"
#include "tutorial/VZDetailImageTextViewController.h"

namespace peopletest {
namespace {

class OtherUserPage : public OtherUserTest {};

TEST_F(OtherUserPage, AnItemWithOnlyAnIdShowsTheFullHeaderOnceTheProfileArrives) {
  // Makes the label widths below exact whatever fonts the machine has.
  lqtest::FixedTextMeasuring measuring;
  service.onJson("mapi/home", answer(profile()));
  service.onJson("mapi/get_post_list_by_user_id", answer(json::array({post(1), post(2)})));
  open();
  ASSERT_TRUE(loaded());
  const auto& header = page->headerView();
  EXPECT_EQ(header->nameLabel()->text(), "小鹿");
  // The label's frame adds 20 to the text's width of 60 and is centred on a screen of 375: (375 −
  // 80) / 2 = 147.5.
  EXPECT_EQ(header->lqNumberLabel()->text(), "甲ID：lq1024");
  // "甲ID：lq1024" measures 60 in size 10 (two wide characters of 10, six narrow ones of 5).
  EXPECT_EQ(header->lqNumberLabel()->frame(), kit::Rect(147.5, 138, 80, 20));
  EXPECT_EQ(header->likNumberLabel()->text(), "12");
  EXPECT_EQ(header->fansNumberLabel()->text(), "34");
  EXPECT_EQ(header->fellowNumberLabel()->text(), "56");
  EXPECT_FALSE(header->nailerImageView()->isHidden());
  ASSERT_TRUE(header->approveIamgeView());
  EXPECT_FALSE(header->postMessageButton()->isHidden());
  EXPECT_FALSE(header->fellowOtherButton()->isHidden());
  EXPECT_TRUE(samePicture(header->fellowOtherButton()->imageForState(kit::ControlStateNormal), "3tag_follow"));
  // The shop block: header 363, panel 407, the tabs right under the header.
  ASSERT_TRUE(header->shopBackView());
  EXPECT_EQ(header->shopNameLabel()->text(), "甲漆坊天河店");
  EXPECT_EQ(header->shopAddressLabel()->text(), "地址：天河路1号");
  EXPECT_EQ(header->frame().size.height, 363);
  // The panel is 44 higher than the header, 363 + 44 = 407, and the tabs start in that strip.
  EXPECT_EQ(page->headerBackView()->frame().size.height, 407);
  EXPECT_EQ(page->segmentControl()->frame().y(), 363);
  EXPECT_EQ(page->feedView()->dataArray().size(), 2u);

  const auto home = requestsTo("mapi/home");
  ASSERT_FALSE(home.empty());
  EXPECT_EQ(home[0].field("host_id"), "1024");
  const auto posts = requestsTo("mapi/get_post_list_by_user_id");
  // Opening the page asks for the list once, and the pages are counted from 0.
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].field("user_id"), "1024");
  EXPECT_EQ(posts[0].field("page_size"), "15");
  EXPECT_EQ(posts[0].field("page_index"), "0");
}

TEST_F(OtherUserPage, TheOwnPageHidesTheMessageAndFollowButtons) {
  // The same id as the opened user's, so the page takes her for the person logged in.
  logIn("1024");
  service.onJson("mapi/home", answer(profile()));
  service.onJson("mapi/get_post_list_by_user_id", answer(json::array()));
  open();
  ASSERT_TRUE(loaded());
  EXPECT_TRUE(page->headerView()->postMessageButton()->isHidden());
  EXPECT_TRUE(page->headerView()->fellowOtherButton()->isHidden());
}

TEST_F(OtherUserPage, WithoutAUserIdNothingIsAskedAndTheRefreshEnds) {
  open(std::nullopt);
  // A wait that cannot succeed gives a request time to reach the service before its absence is
  // checked.
  lqtest::runUntil([] { return false; }, 0.2);
  EXPECT_TRUE(service.requests().empty());
  EXPECT_FALSE(page->feedView()->header()->isRefreshing());
  // The footer must end by itself as well: with no id there is no answer coming that could end it.
  page->feedView()->footer()->beginRefreshing();
  EXPECT_FALSE(page->feedView()->footer()->isRefreshing());
}

TEST_F(OtherUserPage, FailuresEndTheRefreshAndSpeakOnlyWhileThePageIsOnTop) {
  // "msg" and "message" differ on purpose: the tip must show "服务忙", the text of "message".
  service.onJson("mapi/home", R"({"code": "3", "msg": "忙", "message": "服务忙"})");
  service.onJson("mapi/get_post_list_by_user_id", R"({"code": "3", "msg": "忙", "message": "服务忙"})");
  open();
  // The request is waited for first and the end of the refresh after it, so the tip is read once
  // the failure has been handled. requestCount takes the path with its leading slash, while onJson
  // takes it without.
  ASSERT_TRUE(lqtest::runUntil([&] { return service.requestCount("/mapi/get_post_list_by_user_id") == 1; }));
  ASSERT_TRUE(lqtest::runUntil([&] { return !page->feedView()->header()->isRefreshing(); }));
  EXPECT_EQ(tipText(), "服务忙");
  // Lets the first tip go away; otherwise the empty text expected at the end would be spoilt by
  // it.
  lqtest::clock().advance(2);
  // Another screen on top: the page's failures say nothing.
  auto other = kit::make<kit::ViewController>();
  other->init();
  nav->pushViewController(other, false);
  // The list is reloaded directly, as the covered page cannot be pulled by hand.
  page->feedView()->loadData();
  ASSERT_TRUE(lqtest::runUntil([&] { return service.requestCount("/mapi/get_post_list_by_user_id") == 2; }));
  ASSERT_TRUE(lqtest::runUntil([&] { return !page->feedView()->header()->isRefreshing(); }));
  // The refresh may end before a tip would show, so the loop runs a little longer before the
  // silence is checked.
  lqtest::runUntil([] { return false; }, 0.2);
  EXPECT_EQ(tipText(), "");
}

TEST_F(OtherUserPage, ShopBlockOnlyWithIdAndNameAndFollowImageByState) {
  service.onJson("mapi/home", answer(profile()));
  service.onJson("mapi/get_post_list_by_user_id", answer(json::array()));
  // This page is loaded once just to supply the user record; the rows below fill pages of their
  // own that are never pushed.
  open();
  ASSERT_TRUE(loaded());
  struct Row {
    // Held as JSON so that a row can give an empty name or a null; neither makes a shop block.
    json storeName;
    int64_t followType;
    const char* image;
  };
  // Each row fills a fresh page; 4 leaves the image as it was ("3tag_follow" when made).
  const Row rows[] = {
      {"", 1, "3tag_follow"}, {nullptr, 2, "3tag_followed"}, {"店", 3, "3tag_followed"}, {"店", 4, "3tag_follow"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.followType);
    auto fresh = kit::make<VZOtherNewestViewController>();
    fresh->initWithShowBackButton(true);
    fresh->setOtherUserInforItem(page->otherUserInforItem());
    // Asking for the view makes it load, so that the header is there before it is filled.
    fresh->view();
    json p = profile();
    p["user_store_name"] = row.storeName;
    p["follow_type"] = row.followType;
    // Goes through the converter, so the row's JSON takes the way from answer to record to header.
    fresh->fillObject(VZUserService::convertUserInfoItem(p));
    // The shop's id is present in each row, so here the name alone decides.
    const bool shop = row.storeName.is_string() && !row.storeName.get<std::string>().empty();
    EXPECT_EQ(fresh->headerView()->shopBackView() != nullptr, shop);
    // The shop block adds 100 to the header, 263 to 363, and the panel grows by the same amount,
    // 307 to 407.
    EXPECT_EQ(fresh->headerView()->frame().size.height, shop ? 363 : 263);
    EXPECT_EQ(fresh->headerBackView()->frame().size.height, shop ? 407 : 307);
    EXPECT_TRUE(
        samePicture(fresh->headerView()->fellowOtherButton()->imageForState(kit::ControlStateNormal), row.image));
  }
}

TEST_F(OtherUserPage, PostsPageByFifteenAndAlbumsComeWholeWithoutFooter) {
  service.onJson("mapi/home", answer(profile()));
  json fifteen = json::array();
  for (int i = 1; i <= 15; ++i) fifteen.push_back(post(i));
  // Answers are used up in order: a full first page, a second page with one post, and the first
  // page again for the return from the albums.
  service.onSequence("mapi/get_post_list_by_user_id",
                     {{200, answer(fifteen)}, {200, answer(json::array({post(16)}))}, {200, answer(fifteen)}});
  service.onJson("mapi/show_collects",
                 answer(json::array({{{"id", 9}, {"collect_title", "春"}}, {{"id", 10}, {"collect_title", "夏"}}})));
  open();
  ASSERT_TRUE(loaded());
  auto feed = page->feedView();
  feed->footer()->beginRefreshing();
  // The second page is added to the first: 15 + 1 = 16.
  ASSERT_TRUE(lqtest::runUntil([&] { return feed->dataArray().size() == 16; }));

  switchTab(1);
  EXPECT_TRUE(page->isShowAlbum());
  // The two albums take the place of the sixteen posts. The view type is checked along with the
  // size, so that data and layout are known to have changed together.
  ASSERT_TRUE(lqtest::runUntil([&] { return feed->dataArray().size() == 2 && feed->viewType() == 2; }));
  EXPECT_TRUE(feed->footer()->isHidden());
  EXPECT_EQ(requestsTo("mapi/show_collects").at(0).field("host_id"), "1024");
  // Called directly because the footer is hidden and cannot start it.
  page->onFeedViewLoadMoreData();
  lqtest::runUntil([] { return false; }, 0.2);
  EXPECT_EQ(requestsTo("mapi/show_collects").size(), 1u) << "albums have no second page";

  switchTab(0);
  // Fifteen again, not 2 + 15: coming back replaces the list and forgets that a second page had
  // been read.
  ASSERT_TRUE(lqtest::runUntil([&] { return feed->dataArray().size() == 15 && feed->viewType() == 0; }));
  const auto pages = requestsTo("mapi/get_post_list_by_user_id");
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[1].field("page_index"), "1");
  EXPECT_EQ(pages[2].field("page_index"), "0") << "a tab switch starts again";
  // Three fits the opening and the two tab switches; the posts' second page adds none, though it
  // is a list request of its own.
  EXPECT_EQ(requestsTo("mapi/home").size(), 3u) << "every load asks for the profile too";
}

TEST_F(OtherUserPage, ALateAnswerForATabNoLongerShownIsDropped) {
  service.onJson("mapi/home", answer(profile()));
  service.onJson("mapi/get_post_list_by_user_id", answer(json::array({post(1)})));
  service.onJson("mapi/show_collects", answer(json::array({{{"id", 9}, {"collect_title", "春"}}})));
  open();
  ASSERT_TRUE(loaded());
  // Held back only after the first load is complete, or loaded() would wait for a list that never
  // comes.
  service.hold("mapi/get_post_list_by_user_id");
  page->feedView()->loadData();
  // The reload must have reached the service before the tab changes; otherwise there might be no
  // old answer left to arrive late.
  ASSERT_TRUE(service.waitForHeld("mapi/get_post_list_by_user_id", 1));
  switchTab(1);
  ASSERT_TRUE(lqtest::runUntil([&] { return page->feedView()->viewType() == 2; }));
  // The posts' answer now arrives while the albums are showing, and the wait after it gives it
  // time to do damage if it were not dropped.
  service.releaseAll("mapi/get_post_list_by_user_id");
  lqtest::runUntil([] { return false; }, 0.3);
  EXPECT_EQ(page->feedView()->viewType(), 2);
  // One post and one album give the same size, so the type of the entry below is what tells them
  // apart.
  ASSERT_EQ(page->feedView()->dataArray().size(), 1u);
  EXPECT_TRUE(std::dynamic_pointer_cast<VZSingleCollectItem>(page->feedView()->dataArray()[0]));
}

TEST_F(OtherUserPage, TappedEntriesOpenByKind) {
  service.onJson("mapi/home", answer(profile()));
  // One entry for each kind, and a last one by another author for the tap on the author's line.
  service.onJson("mapi/get_post_list_by_user_id",
                 answer(json::array({post(1, "slide"), post(2, "post"), post(3, "video"), post(4, "plot"),
                                     post(5, "topic"), post(6, "post", 2048)})));
  service.onJson("mapi/show_collects", answer(json::array({{{"id", 9}, {"collect_title", "春"}}})));
  open();
  ASSERT_TRUE(loaded());
  auto feed = page->feedView();
  ASSERT_EQ(feed->dataArray().size(), 6u);
  // didSelectCell needs a cell to be passed; an empty one does, since the entry is picked by the
  // index.
  auto cell = kit::make<lq::WaterfallGridCell>();
  cell->initWithFrame({});
  auto tap = [&](int64_t index) { page->didSelectCell(*feed, *cell, index); };

  struct Row {
    int64_t index;
    const char* tutorial;           // the tutorial's post id, or none
    std::optional<uint64_t> place;  // the pager's index, or none
  };
  // "slide" and "video" open the tutorial by post id. The others open a pager over the list
  // without those two, so places shift: positions 1, 3, 4 and 5 remain, which puts index 3 at
  // place 1 and index 5 at place 3.
  const Row rows[] = {{0, "1", std::nullopt}, {2, "3", std::nullopt}, {3, nullptr, 1u}, {5, nullptr, 3u}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.index);
    tap(row.index);
    if (row.tutorial) {
      auto tutorial = std::dynamic_pointer_cast<VZDetailImageTextViewController>(nav->topViewController());
      ASSERT_TRUE(tutorial);
      EXPECT_EQ(tutorial->jumpId(), row.tutorial);
      EXPECT_TRUE(tutorial->isShowTabbar());
    } else {
      auto pager = std::dynamic_pointer_cast<VZContentViewController>(nav->topViewController());
      ASSERT_TRUE(pager);
      EXPECT_EQ(pager->currentIndex(), *row.place);
      ASSERT_EQ(pager->dataArray().size(), 4u) << "only the post, plot and topic posts";
      // The pager starts with post 2, as post 1 is a slide and was left out.
      EXPECT_EQ(pager->dataArray()[0]->post_id, 2);
    }
    // Back without animation, so the next tap starts from the page and the top controller read
    // after it is the newly opened one.
    nav->popToViewController(page, false);
  }

  // Entry 1 is by the page's own user 1024, so a tip comes and nothing is pushed. Entry 5 is by
  // 2048 and opens that user's page.
  page->onFeedViewBottomClick(feed->dataArray()[1]);
  EXPECT_EQ(nav->topViewController(), page);
  EXPECT_EQ(tipText(), "已经在TA的主页了哦!~");
  page->onFeedViewBottomClick(feed->dataArray()[5]);
  auto other = std::dynamic_pointer_cast<VZOtherNewestViewController>(nav->topViewController());
  ASSERT_TRUE(other);
  EXPECT_EQ(other->otherUserInforItem()->user_id, 2048);
  nav->popToViewController(page, false);

  switchTab(1);
  ASSERT_TRUE(lqtest::runUntil([&] { return feed->viewType() == 2 && feed->dataArray().size() == 1; }));
  // The same call and index as for a post, but with the albums showing it must be read as an
  // album.
  tap(0);
  auto album = std::dynamic_pointer_cast<VZUserCollectVC>(nav->topViewController());
  ASSERT_TRUE(album);
  EXPECT_EQ(album->collectId(), "9");
  EXPECT_EQ(album->collectTitle(), "春");
  EXPECT_TRUE(album->isFromOther());
  // The album screen holds the same record as the page, so later changes to it are seen by both.
  EXPECT_EQ(album->userItem(), page->otherUserInforItem());
}

TEST_F(OtherUserPage, TheFloatingBarTurnsWhiteWithTheNickAtSeventy) {
  service.onJson("mapi/home", answer(profile()));
  service.onJson("mapi/get_post_list_by_user_id", answer(json::array()));
  open();
  ASSERT_TRUE(loaded());
  struct Row {
    double offset;
    bool white;
  };
  // The limit itself counts as white and 69.9 does not. White and clear take turns, so each row
  // has to change what the one before left behind.
  for (const Row row : {Row{70, true}, Row{69.9, false}, Row{300, true}, Row{0, false}}) {
    SCOPED_TRACE(row.offset);
    page->feedView()->collectionView()->setContentOffset({0, row.offset});
    // Lets the change of the bar run out before its colour is compared.
    lqtest::clock().advance(0.3);
    EXPECT_EQ(page->backAndShareView()->backgroundColor(),
              row.white ? kit::Color::whiteColor() : kit::Color::clearColor());
    EXPECT_EQ(page->nameLabel()->text(), row.white ? "小鹿" : "");
    EXPECT_EQ(page->lineView()->isHidden(), !row.white);
    EXPECT_TRUE(samePicture(page->leftButton()->imageForState(kit::ControlStateNormal),
                            row.white ? "3tagOtherBackHit" : "3tagOtherBackNor"));
  }
}

// The nick and its badges at two screen widths, with the W − 110 cap.
TEST(OtherUserHeader, NickAndBadgesFormOneCentredLine) {
  lqtest::FixedTextMeasuring measuring;  // a wide character is as wide as the font size (18)
  struct Row {
    double screen;
    int64_t type, verify;
    int nickChars;
    double nickWidth, nickX;
    bool nailer, approve, keeper;
  };
  // Nick and badges are centred as one line: x is (screen − nick − badges) / 2, where a
  // technician's badge takes 2 + 33 = 35, the approval another 35, and a shop keeper's 2 + 25 =
  // 27. Twenty characters measure 360 and are cut to 320 − 110 = 210 or 414 − 110 = 304. The
  // approval shows for type 1 and not for a verified type 2.
  const Row rows[] = {
      {320, 0, 0, 2, 36, 142, false, false, false},
      {320, 1, 0, 2, 36, (320 - 36 - 35) / 2.0, true, false, false},
      {320, 1, 1, 2, 36, (320 - 36 - 70) / 2.0, true, true, false},
      {320, 2, 1, 2, 36, (320 - 36 - 27) / 2.0, false, false, true},
      {320, 0, 0, 20, 210, 55, false, false, false},
      {414, 1, 1, 20, 304, (414 - 304 - 70) / 2.0, true, true, false},
      {414, 2, 0, 3, 54, (414 - 54 - 27) / 2.0, false, false, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.screen) + " type " + std::to_string(row.type) + " nick " +
                 std::to_string(row.nickChars));
    // The width has to be in force before the header is made, since both the centring and the cap
    // are taken from it.
    kit::ScopedScreen screen({row.screen, 667}, 2);
    auto header = kit::make<VZNewOtherHeaderView>();
    header->initWithFrame({0, 0, row.screen, 263});
    auto user = kit::make<VZUserInfoItem>();
    std::string nick;
    for (int i = 0; i < row.nickChars; ++i) nick += "鹿";
    user->setUser_nick(nick);
    user->setUser_type(row.type);
    user->verify_status = row.verify;
    header->addPersonIdentityViewWithInfo(user);
    const auto name = header->nameLabel()->frame();
    EXPECT_EQ(name, kit::Rect(row.nickX, 113, row.nickWidth, 20));
    EXPECT_EQ(!header->nailerImageView()->isHidden(), row.nailer);
    EXPECT_EQ(!header->shopKeeperImageView()->isHidden(), row.keeper);
    // The approval image may not exist at all, so a null view counts as not shown; the other two
    // are there in each row and are merely hidden.
    EXPECT_EQ(header->approveIamgeView() && !header->approveIamgeView()->isHidden(), row.approve);
    if (row.nailer) {
      // Badges are centred on the nick's height: 113 + (20 − 17) / 2 = 114.5.
      EXPECT_EQ(header->nailerImageView()->frame(), kit::Rect(name.maxX() + 2, 114.5, 33, 17));
    }
    if (row.approve) {
      // The approval comes after the technician's badge and its gap: 2 + 33 + 2 = 37.
      EXPECT_EQ(header->approveIamgeView()->frame(), kit::Rect(name.maxX() + 37, 114.5, 33, 17));
    }
    if (row.keeper) {
      EXPECT_EQ(header->shopKeeperImageView()->frame(), kit::Rect(name.maxX() + 2, 114.5, 25, 17));
    }
  }
}

}  // namespace
}  // namespace peopletest
