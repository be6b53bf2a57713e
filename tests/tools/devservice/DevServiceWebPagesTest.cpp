#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <set>

#include "DevServiceFixture.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/lists/ScrollView.h"
#include "kit/web/WebDocument.h"
#include "kit/web/WebLoader.h"
#include "kit/web/WebView.h"
#include "lq/WebPageLoader.h"
#include "service/session/GlobalDataModel.h"

namespace {

// The service's pages in a web view of the phone's width, fetched as the application fetches them.
class DevServiceWebPages : public devtest::DevServiceTest {
 protected:
  kit::ScopedWebLoader loader{std::make_shared<lq::WebPageLoader>()};

  std::shared_ptr<kit::WebView> show(const std::string& path) {
    auto web = kit::make<kit::WebView>();
    web->initWithFrame({0, 0, 375, 603});
    web->loadRequest(kit::URLRequest{server.baseUrl() + path});
    EXPECT_TRUE(lqtest::runUntil([&] { return !web->isLoading(); }));
    EXPECT_TRUE(web->document()) << path;
    return web;
  }
  // Every link of the page, found by tapping down its left side, its middle and its right half.
  static std::set<std::string> links(kit::WebView& web) {
    std::set<std::string> found;
    auto* page = const_cast<kit::WebDocument*>(web.document());
    for (double y = 0; page && y < page->height(); y += 4)
      for (double x : {40.0, 187.0, 250.0})
        if (auto link = page->linkAt({x, y})) found.insert(*link);
    return found;
  }
};

TEST_F(DevServiceWebPages, ActivityPageScrollsAndLinksIntoTheApplication) {
  auto web = show("detail.html?id=1");
  EXPECT_EQ(web->title(), "春季新品");
  EXPECT_GT(web->scrollView()->contentSize().height, 603) << "longer than the screen: it scrolls";
  EXPECT_EQ(links(*web),
            (std::set<std::string>{"js-trynail://open", "js-jumptostore://%7B%22store_id%22%3A%221%22%7D",
                                   "js-jumptopostdetail://%7B%22post_id%22%3A%221%22%2C%22post_type%22%3A%22plot%22%7D",
                                   "js-jumptogoodsdetail://%7B%22goods_id%22%3A%221%22%2C%22store_id%22%3A%221%22%7D",
                                   "js-jumptocouponsdetail://%7B%22coupons_id%22%3A%221%22%7D"}));
  // Under the try-on button's padding one margin of 20 points, the larger of its own and the heading's.
  auto button = web->rectOfText("试戴美甲"), rules = web->rectOfText("活动规则");
  ASSERT_TRUE(button && rules);
  EXPECT_NEAR(rules->y() - button->maxY(), 12 + 20, 1);
  // The banner's box shows its plain background until its picture arrives and covers it.
  auto bannerBackground = [&] {
    cv::Mat m = kit::uprightBGRA(*kit::Renderer::render(*web, 1, true));
    int n = 0;
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < 375; ++x) n += m.at<cv::Vec4b>(y, x) == cv::Vec4b(0xd3, 0xc6, 0xf3, 0xff);
    return n;
  };
  EXPECT_TRUE(lqtest::runUntil([&] { return bannerBackground() < 375 * 150 / 2; })) << "the banner picture is drawn";
}

// Under "往期回顾" each past activity is one of its own: no two read alike once their figures
// are taken out.
TEST_F(DevServiceWebPages, ThePastActivitiesAreEachTheirOwn) {
  httplib::Client client("127.0.0.1", server.port());
  auto res = client.Get("/detail.html?id=1");
  ASSERT_TRUE(res && res->status == 200);
  const std::string& html = res->body;
  size_t at = html.find("往期回顾");
  ASSERT_NE(at, std::string::npos);
  std::set<std::string> seen;
  size_t entries = 0;
  for (at = html.find("<p>", at); at != std::string::npos; at = html.find("<p>", at)) {
    const size_t end = html.find("</p>", at);
    ASSERT_NE(end, std::string::npos);
    std::string words = html.substr(at + 3, end - at - 3);
    at = end;
    words.erase(std::remove_if(words.begin(), words.end(), [](char c) { return c >= '0' && c <= '9'; }), words.end());
    ++entries;
    EXPECT_TRUE(seen.insert(words).second) << "another entry, but for its figures: " << words;
  }
  EXPECT_GE(entries, 3u);
}

TEST_F(DevServiceWebPages, AgreementAndSharePagesCarryTheirTitles) {
  auto agreement = show("agreement.html");
  EXPECT_EQ(agreement->title(), "用户协议");
  EXPECT_GT(agreement->scrollView()->contentSize().height, 603);
  auto missing = show("detail.html?from_share=1&id=999999");
  EXPECT_EQ(missing->title(), "甲漆坊");
  auto share = show("detail.html?from_share=1&id=1");
  EXPECT_FALSE(share->title().empty());
  EXPECT_TRUE(links(*share).count("js-trynail://open"));
}

TEST_F(DevServiceWebPages, AGroupDealsDetailsPageDescribesTheDeal) {
  auto deal = show("GroupPurchase/groupdetails.html?id=1&type=1");
  EXPECT_EQ(deal->title(), "甲漆坊旗双人套餐");
  EXPECT_GT(deal->scrollView()->contentSize().height, 300) << "its contents and notes, not a one-line placeholder";
  EXPECT_FALSE(links(*deal).count("js-trynail://open")) << "not the placeholder page";
  auto gone = show("GroupPurchase/groupdetails.html?id=999999&type=1");
  EXPECT_EQ(gone->title(), "团购详情");
}

// The open-a-shop address of the URL table (both of its forms) is a page of its own, not the
// placeholder: what opening a shop is and what a shop needs.
TEST_F(DevServiceWebPages, TheOpenAShopPageSaysWhatAShopNeeds) {
  for (const char* path : {"store/openstore_new.html", "store/openstore.html"}) {
    SCOPED_TRACE(path);
    auto web = show(path);
    EXPECT_EQ(web->title(), "开店");
    for (const char* text :
         {"开个美甲店", "开店需要", "1.上传身份证", "2.上传店铺合影", "3.上传个人信息", "不能开店的情况"})
      EXPECT_TRUE(web->rectOfText(text)) << text;
    EXPECT_FALSE(web->rectOfText("这是开发服务的示例页面。"));
    EXPECT_FALSE(links(*web).count("js-trynail://open")) << "not the placeholder";
  }
}

// The user's bookings, known by the session's cookie, each a card linking to its goods and shop:
// an unpaid one to its pay page; a paid one still to be served to its consume code's QR card (the
// code its result page shows) and to the booked design's snapshot, not yet to an evaluation; one
// served (its time passed) to its evaluation as a booking (the page's "type" 0) until it is
// evaluated. The links read in the page's own colours, none in the browser's blue.
TEST_F(DevServiceWebPages, EachBookingOffersWhatItsStateAllows) {
  auto anonymous = show("i-reservation/order.html");
  EXPECT_EQ(anonymous->title(), "我的预约");
  EXPECT_TRUE(links(*anonymous).empty()) << "no session, no bookings";

  login();
  const std::string cookie = "sessionid=" + GlobalDataModel::sharedInstance()->userSession().value_or("");
  kit::ScopedWebLoader withSession{
      std::make_shared<lq::WebPageLoader>([cookie](const std::string&) { return cookie; })};
  std::shared_ptr<kit::WebView> web;
  const auto linksOf = [&](const std::string& action, const std::string& part = "") {
    std::vector<std::string> out;
    web = show("i-reservation/order.html");
    for (const auto& link : links(*web))
      if (link.starts_with(action + "://") && link.find(part) != std::string::npos) out.push_back(link);
    return out;
  };
  const auto quoted = [](const std::string& key, const std::string& value) {
    return "%22" + key + "%22%3A%22" + value + "%22";
  };
  const auto bookingId = [&] {
    auto o = send("mapi/get_subscribe_order_by_user_id");
    for (const auto& b : o.response["content"])
      if (b["order_info"]["order_id"] == "LQB20261218001") return lq::convert::describe(b["id"]);
    return std::string();
  }();
  ASSERT_FALSE(bookingId.empty());
  const std::string unpaid = quoted("order_id", "LQB20261218001"), served = quoted("order_id", "LQB20261214001");

  EXPECT_EQ(linksOf("js-pay", quoted("subscribe_id", bookingId)).size(), 1u) << "the unpaid booking can be paid";
  EXPECT_GE(linksOf("js-jumptogoodsdetail").size(), 2u) << "each booking's goods opens";
  EXPECT_GE(linksOf("js-jumptostore").size(), 2u) << "each booking's shop opens";
  EXPECT_TRUE(linksOf("js-jumptoevalution", unpaid).empty()) << "an unpaid booking is not evaluated";
  EXPECT_TRUE(linksOf("js-consumesecret").empty()) << "no consume code before a payment";
  const auto evaluation = linksOf("js-jumptoevalution", served);
  ASSERT_EQ(evaluation.size(), 1u) << "the booking served three days ago";
  for (const char* part : {"%22type%22%3A%220%22", "%22storeName%22%3A%22", "%22storeLogo%22%3A%22"})
    EXPECT_NE(evaluation[0].find(part), std::string::npos) << part << " in " << evaluation[0];
  // The cards in the page's colours: no text in the browser's link blue.
  ASSERT_TRUE(web->rectOfText("去付款：樱花粉单色") && web->rectOfText("评价：樱花粉款式"));
  {
    const cv::Mat m = kit::uprightBGRA(*kit::Renderer::render(*web, 1, true));
    int blue = 0;
    for (int y = 0; y < m.rows; ++y)
      for (int x = 0; x < m.cols; ++x) {
        const cv::Vec4b p = m.at<cv::Vec4b>(y, x);
        blue += p[0] > 150 && p[1] < 90 && p[2] < 90;
      }
    EXPECT_EQ(blue, 0) << "links drawn in blue";
  }

  auto paid = send(
      "api/pay_order",
      {{"order_id", "LQB20261218001"}, {"third_party", "balance"}, {"user_pwd", "123456"}, {"finance_type", "user"}});
  ASSERT_EQ(paid.successes, 1) << paid.response.dump();
  EXPECT_TRUE(linksOf("js-pay").empty()) << "a paid booking is not paid again";
  EXPECT_TRUE(linksOf("js-jumptoevalution", unpaid).empty()) << "paid for tomorrow: not served yet";
  auto detail = send("mapi/get_subscribe_info", {{"subscribe_id", bookingId}});
  ASSERT_TRUE(detail.response["content"]["consume_secret"].is_string()) << detail.response.dump();
  const std::string code = detail.response["content"]["consume_secret"];
  EXPECT_EQ(linksOf("js-consumesecret", quoted("consume_secret", code)).size(), 1u) << "its code, as its result shows";
  EXPECT_TRUE(web->rectOfText("消费密码：" + code));
  EXPECT_EQ(linksOf("js-jumptoquickphoto", unpaid).size(), 1u) << "the booked design's snapshot";

  auto evaluated = send("mapi/create_new_evaluation", {{"order_id", "LQB20261214001"},
                                                       {"image_grade", "5.0"},
                                                       {"server_grade", "5.0"},
                                                       {"effect_grade", "5.0"},
                                                       {"punctual_grade", "5.0"},
                                                       {"evaluation_content", "好评"}});
  ASSERT_EQ(evaluated.successes, 1) << evaluated.response.dump();
  EXPECT_TRUE(linksOf("js-jumptoevalution").empty()) << "evaluated once";
  EXPECT_TRUE(web->rectOfText("已评价"));
}

}  // namespace
