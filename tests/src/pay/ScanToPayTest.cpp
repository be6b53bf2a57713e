// Scan to pay: the camera's frames with generated QR codes read inside the scan square only, the
// pay codes accepted and refused, the order request with the user's number, the network notice,
// the signed-out road, a failed order that resumes reading and the pay page of a created order.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>

#include "foundation/views/UIViewController+HUD.h"
#include "kit/capture/CaptureDevice.h"
#include "kit/capture/CaptureSource.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Notification.h"
#include "kit/core/Queue.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/system/Reachability.h"
#include "pay/VZOrderPayMoneyVC.h"
#include "pay/VZScanCodeToPayVC.h"
#include "service/orders/VZSubscribeOrderPayInfo.h"
#include "service/session/GlobalDataModel.h"
#include "service/session/NetworkModel.h"
#include "support/CodePictures.h"
#include "support/HUDText.h"
#include "support/LoopbackScreen.h"
#include "support/NotificationCounter.h"
#include "support/ScreenCheck.h"
#include "ui/routes/VZPayRoutes.h"

namespace {

using nlohmann::json;

// A flat object of three text values; the first test looks for each of them again in the order
// request.
constexpr char kShopCode[] = R"({"subscribe_func":"store_pay","pay_code":"SP10001","store_id":"1"})";

// The service's answer to an accepted order: code "1" with the order in content. The failing test
// answers with code "0" instead, and the pay page is recognised by the order_id LQP1.
std::string created() {
  return json{{"code", "1"},
              {"msg", "ok"},
              {"content",
               {{"order_id", "LQP1"},
                {"order_title", "樱花粉单色"},
                {"order_price", "88.00"},
                {"red_price", "0.00"},
                {"pay_time_left", 1800},
                {"items_list", {{{"item_id", 70002}}}}}}}
      .dump();
}

// SetUp prepares the camera, the network, the user and the service's answer before open() builds
// the page, so a test that needs another state changes it in between. showCode() then plays the
// camera, and ordered() waits for the request that follows from it.
class ScanToPay : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    LoopbackScreenTest::SetUp();
    kit::CaptureDevice::Config camera;
    // The capture device hands out the fixture's own source, so a frame pushed into source is what
    // the page's session reads.
    camera.makeSource = [this](kit::Size, kit::Error*) { return source; };
    kit::CaptureDevice::setDevicesForTests({camera});
    kit::CaptureDevice::setAuthorizationStatusForTests(kit::AuthorizationStatus::Authorized);
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
    auto gdm = GlobalDataModel::sharedInstance();
    gdm->setUserId(std::string("1"));
    gdm->setUserSession(std::string("s"));
    // This number, not one from the code, is expected in the order requests.
    gdm->setUser_moible_phone(std::string("13800138000"));
    service.onJson("api/add_to_order", created());
  }
  void TearDown() override {
    // A test may end while the camera is still reading, so the session stops before the base class
    // takes down the screen. The page is null if open() was never reached.
    if (page && page->captureSession()) page->captureSession()->stopRunning();
    LoopbackScreenTest::TearDown();
  }
  void open() {
    auto root = kit::make<kit::ViewController>();
    root->init();
    show(root);
    page = std::dynamic_pointer_cast<VZScanCodeToPayVC>(VZRoutes::scanCodeToPay());
    // A failed ASSERT leaves open() only, not the test that called it; the cast gives null if the
    // route returns another kind of screen.
    ASSERT_TRUE(page);
    nav->pushViewController(page, false);
    kit::RunLoop::main().runPending();
  }
  // One camera frame with the code's picture at (x, y) in sensor pixels; the square holds (450, 250).
  void showCode(const std::string& text, int x = 450, int y = 250) {
    // cv::Mat takes rows before columns, so 720 by 1280 matches the 1280 x 720 of the source. The
    // ground is white in four channels.
    cv::Mat frame(720, 1280, CV_8UC4, cv::Scalar(255, 255, 255, 255));
    lqtest::pasteGrey(frame, lqtest::drawQRCode(text, 5), x, y);
    ASSERT_TRUE(source->push(*kit::imageFromMat(frame)));
    // The queues are emptied before the main loop runs, so whatever their work hands to the main
    // loop is also done when showCode() returns.
    kit::Queue::drainAll();
    kit::RunLoop::main().runPending();
  }
  std::string tip() const { return lqtest::hudText(*window, kTipViewTag); }
  void clearTip() { lqtest::clock().advance(2); }
  void settleFor(double seconds) {
    lqtest::clock().advance(seconds);
    kit::RunLoop::main().runPending();
  }
  // The count is the total since the test began, not since the last call: a second order is
  // awaited with 2.
  bool ordered(size_t count) { return waitFor("api/add_to_order", count); }

  std::shared_ptr<kit::TestCaptureSource> source = std::make_shared<kit::TestCaptureSource>(kit::Size{1280, 720});
  std::shared_ptr<VZScanCodeToPayVC> page;
};

TEST_F(ScanToPay, ACodeIsReadOnlyInsideTheSquareAndItsOrderOpensThePayPage) {
  open();
  EXPECT_EQ(page->title(), "扫码支付");
  // The square is centred across the 375 points of the screen: 62.5 + 250 + 62.5.
  EXPECT_EQ(page->frameView()->frame(), (kit::Rect{62.5, 172.5, 250, 250}));
  EXPECT_TRUE(page->captureSession()->isRunning());
  // Only x differs from the frame that is accepted below, so the place alone decides here.
  showCode(kShopCode, 900, 250);
  // That nothing was sent can be told only after a wrong request has had time to go out.
  settleFor(0.2);
  EXPECT_EQ(service.requestCount("api/add_to_order"), 0u) << "outside the square";
  showCode(kShopCode);
  // This is checked before the order is awaited: accepting the code stops the camera, not the
  // service's answer.
  EXPECT_FALSE(page->captureSession()->isRunning()) << "reading stops at an accepted code";
  ASSERT_TRUE(ordered(1));
  const auto sent = requestsTo("api/add_to_order")[0];
  EXPECT_EQ(sent.field("subscribe_func"), "store_pay");
  EXPECT_EQ(sent.field("pay_code"), "SP10001");
  EXPECT_EQ(sent.field("store_id"), "1");
  // The signed-in user's number goes out under two keys, though the code holds neither of them.
  EXPECT_EQ(sent.field("mobile_phone"), "13800138000");
  EXPECT_EQ(sent.field("mobilephone"), "13800138000");
  // The answer comes over the loopback service, so the pay page appears some time after the
  // request was counted.
  ASSERT_TRUE(lqtest::runUntil([&] { return nav->topViewController() != page; }));
  auto pay = std::dynamic_pointer_cast<VZOrderPayMoneyVC>(nav->topViewController());
  ASSERT_TRUE(pay);
  EXPECT_EQ(pay->fromeType(), VZOrderPayMoneyVC::Origin::ScanToPay);
  ASSERT_TRUE(pay->orderItem());
  EXPECT_EQ(pay->orderItem(), page->orderItem());
  EXPECT_EQ(pay->orderItem()->order_id, "LQP1");
  EXPECT_FALSE(page->captureSession()->isRunning()) << "back from the pay page the camera stays stopped";
}

TEST_F(ScanToPay, OnlyAFlatPayCodeWithoutTheUsersKeysIsAccepted) {
  // The key subscribe_func must be present and may be null, but not a boolean. Numbers pass as
  // values, while nested objects and arrays, or a list around the whole, do not. Keys such as
  // user_id or api_ver refuse the code, yet mobile_phone is allowed and its value replaced.
  struct Row {
    const char* text;
    bool accepted;
  } rows[] = {
      {R"({"subscribe_func":null,"store_id":"1"})", true},
      {R"({"subscribe_func":"store_pay","store_id":1,"amount":12.5,"mobile_phone":"13900000000"})", true},
      {R"([{"subscribe_func":"store_pay"}])", false},
      {"https://m.lacquer.example/pay?subscribe_func=1", false},
      {"42", false},
      {R"({"store_id":"1"})", false},
      {R"({"subscribe_func":"store_pay","extra":{"a":1}})", false},
      {R"({"subscribe_func":"store_pay","goods":[1,2]})", false},
      {R"({"subscribe_func":true})", false},
      {R"({"subscribe_func":"store_pay","user_id":"9"})", false},
      {R"({"subscribe_func":"store_pay","red_list":"1_2"})", false},
      {R"({"subscribe_func":"store_pay","geoID":"310100"})", false},
      {R"({"subscribe_func":"store_pay","api_ver":"9"})", false},
      {R"({"subscribe_func":"store_pay","lq_dt":"x"})", false},
  };
  // Far too deep for any code a camera reads, and refused before anything is built.
  EXPECT_FALSE(VZScanCodeToPayVC::payCodeParameters(R"({"subscribe_func":)" + std::string(100000, '[')));
  open();
  // This grows with accepted rows only, so after a refused row the service's total must still
  // equal it.
  size_t orders = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    // An accepted row leaves the camera stopped, and coming back from the pay page does not start
    // it again, so each row starts it itself.
    page->captureSession()->startRunning();
    showCode(row.text);
    if (row.accepted) {
      ASSERT_TRUE(ordered(++orders));
      // The second accepted row carries 13900000000, and still the user's own number is sent. The
      // newest request is the last one.
      EXPECT_EQ(requestsTo("api/add_to_order").back().field("mobile_phone"), "13800138000");
      ASSERT_TRUE(lqtest::runUntil([&] { return nav->topViewController() != page; }));
      // The next row needs the scan page on top again, as the wait above ends when another screen
      // covers it.
      nav->popToViewController(page, false);
    } else {
      EXPECT_EQ(tip(), "请扫码甲漆坊支付码");
      EXPECT_TRUE(page->captureSession()->isRunning()) << "reading goes on";
      settleFor(0.2);
      EXPECT_EQ(service.requestCount("api/add_to_order"), orders) << "nothing sent";
    }
    // Without this a refused row could pass on the tip left by the row before it.
    clearTip();
  }
}

TEST_F(ScanToPay, WithoutNetworkCodesAreIgnoredAndTheNoticeFollowsTheNetwork) {
  // The status is set before open(), since the notice is expected at opening without any
  // notification.
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  open();
  EXPECT_FALSE(page->notNetLabel()->isHidden());
  EXPECT_EQ(page->notNetLabel()->text(), "当前网络不可用\n请检查网络设置");
  EXPECT_FALSE(page->sweepLineView()->isHidden()) << "the line moves on at opening";
  showCode(kShopCode);
  settleFor(0.2);
  EXPECT_EQ(service.requestCount("api/add_to_order"), 0u);
  // A code read without network is passed over silently, without the tip that a refused code
  // brings.
  EXPECT_EQ(tip(), "");
  // The status has not changed since opening, so it is the notification that hides the sweep line.
  kit::NotificationCenter::defaultCenter().post(NetworkModel::kChange);
  EXPECT_TRUE(page->sweepLineView()->isHidden());
  // The post carries no status, so the new one must be in place before it.
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  kit::NotificationCenter::defaultCenter().post(NetworkModel::kChange);
  EXPECT_TRUE(page->notNetLabel()->isHidden());
  EXPECT_FALSE(page->sweepLineView()->isHidden());
  showCode(kShopCode);
  EXPECT_TRUE(ordered(1));
}

TEST_F(ScanToPay, SignedOutTheCodeLeadsToTheLoginAndTheCameraStaysStopped) {
  GlobalDataModel::sharedInstance()->loginOut();
  // The counter starts after loginOut(), so it counts only what the scanned code brings about.
  lqtest::NotificationCounter loggedOut("UserLogOutSuccessNotificationName");
  open();
  showCode(kShopCode);
  EXPECT_EQ(tip(), "你还没有登录呢");
  EXPECT_EQ(loggedOut.count, 1) << "the login screen's road";
  EXPECT_FALSE(page->captureSession()->isRunning());
  settleFor(0.2);
  EXPECT_EQ(service.requestCount("api/add_to_order"), 0u);
}

TEST_F(ScanToPay, AFailedOrderResumesReadingAndTheSameCodeIsSentAgain) {
  // This replaces the answer from SetUp, so the request succeeds as a transfer but the order is
  // refused.
  service.onJson("api/add_to_order", json{{"code", "0"}, {"msg", "支付码无效"}, {"message", "支付码无效"}}.dump());
  open();
  showCode(kShopCode);
  ASSERT_TRUE(ordered(1));
  // The restarted camera marks the end of the failed order; the loading view and the tip are
  // looked at only after it.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->captureSession()->isRunning(); }));
  EXPECT_EQ(lqtest::hudText(*window, kLoadingViewTag), "");
  EXPECT_EQ(tip(), "支付码无效");
  // The page does not hold back a code it has already sent: the same picture makes a second
  // request.
  showCode(kShopCode);
  EXPECT_TRUE(ordered(2));
  EXPECT_EQ(nav->topViewController(), page);
}

TEST_F(ScanToPay, TheScanPageIsDrawnWithItsSquareAndHint) {
  open();
  // The camera sees a counter without a code: the picture shows through the square only.
  cv::Mat counter(720, 1280, CV_8UC4, cv::Scalar(180, 200, 230, 255));
  // The frame's channels are blue, green, red and alpha, so its red is 230, the value measured at
  // the end.
  ASSERT_TRUE(source->push(*kit::imageFromMat(counter)));
  kit::Queue::drainAll();
  lqtest::clock().advance(1);
  window->layoutIfNeeded();
  // The picture is for looking at; no check reads it back.
  kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-pay-scan.png");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"扫码支付", "请将二维码放入框内，即可自动扫描"}));
  // The hint shares the square's left edge and width and starts 48 points below it, at 470.5.
  EXPECT_EQ(page->hintLabel()->frame(), (kit::Rect{62.5, 172.5 + 250 + 48, 250, 24}));
  EXPECT_EQ(page->dimmingView()->frame(), (kit::Rect{0, 64, 375, 667 - 64}));
  // The counter shows clear through the square and dimmed around it.
  auto picture = kit::Renderer::render(*window, 1);
  const cv::Mat& shown = kit::matOf(*picture);
  // At scale 1 a point is a pixel. The first patch, from (150, 280) to (170, 300), lies within the
  // square, which spans 62.5 to 312.5 across and 172.5 to 422.5 down; the second, from y 580, lies
  // below it. Averaging evens out single pixels.
  const cv::Scalar inside = cv::mean(shown(cv::Rect(150, 280, 20, 20))),
                   around = cv::mean(shown(cv::Rect(150, 580, 20, 20)));
  EXPECT_NEAR(inside[2], 230, 12) << "the square is clear";
  // Black at 60 % leaves 40 % of the picture: 230 * 0.4 = 92.
  EXPECT_NEAR(around[2], 230 * 0.4, 6) << "black at 60 % over the picture around it";
}

}  // namespace
