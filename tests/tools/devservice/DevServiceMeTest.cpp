// The Me page's requests through the user service against the development service: the own
// profile with its shop and flags, another user's, the posts list, the balance, and a profile edit
// that is still there after a restart.
#include <httplib.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "DevServiceFixture.h"
#include "kit/capture/CodeScanner.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/users/VZUserService.h"

namespace devtest {
namespace {

// Sends user requests to the running development service and checks the records and raw replies
// that come back. The two waiting helpers turn callbacks into return values: each makes a new
// VZUserService, starts one request and runs the loop until a callback has reported or the limit
// of 10 passes. Tests about the signed-in account call login() first, since the service answers by
// session. The picture test goes round the user service and fetches over plain HTTP.
class DevServiceMe : public DevServiceTest {
 protected:
  std::shared_ptr<VZUserService> users() {
    auto s = kit::make<VZUserService>();
    s->init();
    return s;
  }
  // Without a host id this asks for the signed-in user's own profile. A failure ends the wait
  // early and gives null, so callers assert on the result before reading it. A success that
  // delivers a null user sets neither condition, so the wait runs out and the expectation fails.
  std::shared_ptr<VZUserInfoItem> home(std::optional<int64_t> host = std::nullopt) {
    auto s = users();
    if (host) s->setHostId(*host);
    std::shared_ptr<VZUserInfoItem> user;
    bool failed = false;
    s->sendUserHome(
        json::object(), [&](const std::string&, const std::shared_ptr<VZUserInfoItem>& u) { user = u; },
        [&](const std::optional<kit::Error>&, const json&) { failed = true; });
    EXPECT_TRUE(lqtest::runUntil([&] { return user || failed; }, 10));
    return user;
  }
  // The caller's function picks the request and passes on the two callbacks. Both store the reply
  // in response, but only a success sets path and only a failure sets error. The counters let a
  // test tell one outcome from the other.
  svc::Outcome call(
      const std::function<void(VZUserService&, VZBaseNetService::Success, VZBaseNetService::Failure)>& f) {
    svc::Outcome o;
    auto s = users();
    f(
        *s, [&o](const std::string& p, const json& r) { ++o.successes, o.path = p, o.response = r; },
        [&o](const std::optional<kit::Error>& e, const json& r) { ++o.failures, o.error = e, o.response = r; });
    EXPECT_TRUE(lqtest::runUntil([&] { return o.done(); }, 10));
    return o;
  }
};

TEST_F(DevServiceMe, OwnProfileOtherProfilePostsAndBalance) {
  login();
  auto me = home();
  ASSERT_TRUE(me);
  EXPECT_EQ(me->user_id, 1);
  EXPECT_EQ(me->user_nick(), "小甲酱");
  EXPECT_EQ(me->store_id, "1");
  EXPECT_EQ(me->store_name, "甲漆坊旗舰店");
  EXPECT_TRUE(me->user_finance_password_status);
  EXPECT_FALSE(me->user_finance_issue_status);
  EXPECT_EQ(me->province, "上海");
  EXPECT_EQ(me->district, "黄浦区");
  EXPECT_TRUE(me->post_num && me->fans_num && me->following && me->like_num);
  EXPECT_EQ(me->verify_status, 0);
  EXPECT_TRUE(me->coupons_num_all) << "the own profile carries the counters";

  auto technician = home(10);
  ASSERT_TRUE(technician);
  EXPECT_EQ(technician->user_id, 10);
  EXPECT_EQ(technician->verify_status, 1);
  EXPECT_FALSE(technician->store_id);
  EXPECT_FALSE(technician->user_finance_password_status) << "another user's flags are not shown";

  auto posts = users();
  posts->setUserId(*me->user_id);
  VZUserService::PostList page;
  bool done = false;
  posts->sendUserPostList(
      json::object(), false,
      [&](const std::string&, const VZUserService::PostList& list) {
        page = list;
        // Both callbacks set done, so a refused request ends the wait at once and leaves the page
        // empty.
        done = true;
      },
      [&](const std::optional<kit::Error>&, const json&) { done = true; });
  ASSERT_TRUE(lqtest::runUntil([&] { return done; }, 10));
  // Without this check the loop over the posts would pass on an empty page, having compared
  // nothing.
  ASSERT_FALSE(page.empty());
  EXPECT_LE(page.size(), 15u);
  for (const auto& post : page) EXPECT_EQ(post->user_id, 1);

  auto balance = call([](VZUserService& s, auto ok, auto fail) { s.getUserBalanceSuccess(ok, fail); });
  EXPECT_EQ(balance.response["content"]["balance"], 12345);
}

TEST_F(DevServiceMe, AProfileEditOutlivesARestart) {
  login();
  auto saved = call([](VZUserService& s, auto ok, auto fail) {
    s.getUpdateUserInfo({{"user_id", "1"},
                         {"nick_name", "新名字"},
                         {"signature", "换了新款"},
                         {"sex", 1},
                         {"province", "广东省"},
                         {"city", "广州市"},
                         {"district", "天河区"}},
                        ok, fail);
  });
  // Stops here if the edit was refused, with the reply printed, as the checks after the restart
  // would then say nothing about storage.
  ASSERT_EQ(saved.successes, 1) << saved.response.dump();

  // Sent after the good edit on purpose: the later check that sex is still 1 also shows that the
  // refused 3 was not stored.
  auto refused = call([](VZUserService& s, auto ok, auto fail) { s.getUpdateUserInfo({{"sex", 3}}, ok, fail); });
  EXPECT_EQ(refused.failures, 1) << "a sex other than 1 and 2";

  ASSERT_TRUE(restart());
  // A new service object asks again after the restart, so nothing held by the one that sent the
  // edit can satisfy these checks.
  auto me = home();
  ASSERT_TRUE(me);
  EXPECT_EQ(me->user_nick(), "新名字");
  EXPECT_EQ(me->signature, "换了新款");
  EXPECT_EQ(me->sex, 1);
  EXPECT_EQ(me->province, "广东省");
  EXPECT_EQ(me->city, "广州市");
  EXPECT_EQ(me->district, "天河区");
}

TEST_F(DevServiceMe, TheOwnProfileNeedsASession) {
  // No login() comes before these requests.
  auto o = send("mapi/home");
  EXPECT_EQ(o.failures, 1);
  EXPECT_EQ(codeOf(o), "1000");
  auto balance = send("api/finance/user/balance");
  EXPECT_EQ(balance.failures, 1);
}

TEST_F(DevServiceMe, TheQRCardPictureCarriesTheUsersInvitationAddress) {
  httplib::Client client("127.0.0.1", server.port());
  // Under the image base, where the application asks for it.
  auto res = client.Get("/image/getimage/image/qrcode/U10_400_400");
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200);
  std::vector<uchar> bytes(res->body.begin(), res->body.end());
  cv::Mat grey = cv::imdecode(bytes, cv::IMREAD_GRAYSCALE);
  // Bytes that are no picture decode to an empty matrix with 0 columns, so the test stops here
  // before the colour conversion, which throws on empty input.
  ASSERT_EQ(grey.cols, 400);
  ASSERT_EQ(grey.rows, 400);
  cv::Mat bgra;
  cv::cvtColor(grey, bgra, cv::COLOR_GRAY2BGRA);
  kit::CodeScanner scanner;
  // The scanner gets four bytes a pixel, hence the conversion from grey, and the row length in
  // bytes: at least 400 * 4 = 1600.
  auto symbols = scanner.scan(bgra.data, bgra.cols, bgra.rows, bgra.step);
  ASSERT_EQ(symbols.size(), 1u);
  // Only the end of the text is compared, so the address may start with any host; U10 is the user
  // named in the requested path.
  EXPECT_TRUE(symbols[0].text.ends_with("/adj/download/U10")) << symbols[0].text;
}

}  // namespace
}  // namespace devtest
