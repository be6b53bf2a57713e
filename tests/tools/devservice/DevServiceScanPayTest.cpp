// Scan to pay and the web cashier against the development service: the first shop's pay code,
// scanned by the camera, orders its goods and opens the pay page on the order; the cashier's pages
// pay an order and end on the success page the cashier recognises.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>

#include "DevServiceFixture.h"
#include "devservice/Service.h"
#include "kit/capture/CaptureDevice.h"
#include "kit/capture/CaptureSource.h"
#include "kit/core/Queue.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/ImageCV.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/Settings.h"
#include "kit/system/Reachability.h"
#include "kit/views/Window.h"
#include "pay/VZBaiduPayWebVC.h"
#include "pay/VZOrderPayMoneyVC.h"
#include "pay/VZScanCodeToPayVC.h"
#include "service/orders/VZSubscribeOrderPayInfo.h"
#include "service/session/GlobalDataModel.h"
#include "support/CodePictures.h"
#include "support/TestWindow.h"

namespace {

using nlohmann::json;

// The tests here reach the service in two ways: the first drives the scanning page with frames fed
// to a fake camera, the second talks to the service directly and shows no screen. `page` and
// `window` therefore stay null in the second test.
class DevServiceScanPay : public devtest::DevServiceTest {
 protected:
  void SetUp() override {
    DevServiceTest::SetUp();
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
    kit::CaptureDevice::Config camera;
    // Whatever size is asked for, the session gets the fixture's own source, so a frame pushed
    // into `source` reaches the page as if the camera had seen it.
    camera.makeSource = [this](kit::Size, kit::Error*) { return source; };
    kit::CaptureDevice::setDevicesForTests({camera});
    kit::CaptureDevice::setAuthorizationStatusForTests(kit::AuthorizationStatus::Authorized);
  }
  void TearDown() override {
    // The session stops while the page, window and service still exist. Both null checks are
    // needed, since a test may end before it has made either one.
    if (page && page->captureSession()) page->captureSession()->stopRunning();
    if (window) window->setHidden(true);
    DevServiceTest::TearDown();
  }

  std::shared_ptr<kit::TestCaptureSource> source = std::make_shared<kit::TestCaptureSource>(kit::Size{1280, 720});
  std::shared_ptr<VZScanCodeToPayVC> page;
  std::shared_ptr<kit::Window> window;
};

TEST_F(DevServiceScanPay, TheShopsPayCodeOrdersItsGoodsAndOpensThePayPage) {
  login();
  GlobalDataModel::sharedInstance()->setUser_moible_phone(std::string("13800138000"));
  auto root = kit::make<kit::ViewController>();
  root->init();
  auto nav = kit::make<kit::NavigationController>();
  nav->initWithRootViewController(root);
  window = lqtest::keyWindow(nav);
  page = kit::make<VZScanCodeToPayVC>();
  page->initWithShowBackButton(true);
  nav->pushViewController(page, false);
  // Work that the push left on the main run loop runs before a frame is offered to the page.
  kit::RunLoop::main().runPending();

  // cv::Mat takes rows before columns, so 720, 1280 matches the source's 1280 x 720. The opaque
  // white ground leaves the code a clear margin on each side.
  cv::Mat frame(720, 1280, CV_8UC4, cv::Scalar(255, 255, 255, 255));
  lqtest::pasteGrey(frame, lqtest::drawQRCode(devservice::shopPayCodeText("SP10001", 1), 5), 450, 250);
  ASSERT_TRUE(source->push(*kit::imageFromMat(frame)));
  kit::Queue::drainAll();
  // Any change of the top controller ends the wait. The cast below then decides whether the page
  // that opened is the pay page.
  ASSERT_TRUE(lqtest::runUntil([&] { return nav->topViewController() != page; }, 10));
  auto pay = std::dynamic_pointer_cast<VZOrderPayMoneyVC>(nav->topViewController());
  ASSERT_TRUE(pay);
  EXPECT_EQ(pay->fromeType(), VZOrderPayMoneyVC::Origin::ScanToPay);
  ASSERT_TRUE(pay->orderItem());
  EXPECT_EQ(pay->orderItem()->order_title, "樱花粉单色");
  // Prices are counted in hundredths: the same goods show as ￥88.00 on the cashier's page in the
  // next test.
  EXPECT_EQ(pay->orderItem()->order_price, 8800);
  ASSERT_TRUE(pay->orderItem()->pay_time_left);
  EXPECT_GT(*pay->orderItem()->pay_time_left, 0);

  // A code of another shop, or one the service never issued, orders nothing.
  for (const auto& forged : {devservice::shopPayCodeText("SP10001", 2), devservice::shopPayCodeText("SP99999", 1)}) {
    json form = json::parse(forged);
    // The code's text is itself a JSON object, and update() adds the phone fields to it. The form
    // then matches the one that succeeds in the next test except for the goods and shop pair.
    form.update(json{{"mobile_phone", "1"}, {"mobilephone", "1"}});
    auto o = send("api/add_to_order", form);
    EXPECT_EQ(o.successes, 0) << forged;
  }
}

TEST_F(DevServiceScanPay, TheCashierPaysTheOrderAndEndsOnItsSuccessPage) {
  login();
  json form = json::parse(devservice::shopPayCodeText("SP10001", 1));
  form.update(json{{"mobile_phone", "13800138000"}, {"mobilephone", "13800138000"}});
  auto created = send("api/add_to_order", form);
  // The steps depend on each other: the order gives the id, the id gives the pay address, and that
  // page gives the confirm link. Each reply is asserted before its fields are read.
  ASSERT_EQ(created.successes, 1) << created.response.dump();
  const std::string orderId = created.response["content"]["order_id"].get<std::string>();
  auto handed = send("api/pay_order", {{"order_id", orderId}, {"third_party", "baiduweb"}});
  ASSERT_EQ(handed.successes, 1) << handed.response.dump();
  const std::string payUrl = handed.response["content"]["pay_url"].get<std::string>();
  // The base address ends in a slash, and taking one character less than its length keeps that
  // slash as the start of the path. With a base of 22 characters, substr(21) yields
  // "/cashier/...".
  const std::string path = payUrl.substr(server.baseUrl().size() - 1);

  // httplib does not follow redirects unless told to, so the 302 and its Location header can be
  // examined below.
  httplib::Client client("127.0.0.1", server.port());
  auto forged = client.Get(("/cashier/pay.html?order_id=" + orderId + "&token=nope").c_str());
  ASSERT_TRUE(forged);
  EXPECT_EQ(forged->body.find("确认支付"), std::string::npos) << "no pay button without the payment's token";
  auto cashierPage = client.Get(path.c_str());
  ASSERT_TRUE(cashierPage);
  EXPECT_NE(cashierPage->body.find("￥88.00"), std::string::npos);
  EXPECT_NE(cashierPage->body.find("网页支付（开发环境）"), std::string::npos) << "plainly the development stand-in";
  const size_t href = cashierPage->body.find("confirm?");
  ASSERT_NE(href, std::string::npos);
  // The link runs from "confirm?" to the quote that closes the attribute, so its length is the
  // quote's position less `href`.
  std::string confirm = cashierPage->body.substr(href, cashierPage->body.find('"', href) - href);
  // The link was cut out of HTML, where & is written as the five characters &amp;. Left as it is,
  // "a=1&amp;b=2" would send a parameter named "amp;b". Each pass shortens the string, so the loop
  // ends.
  for (size_t at; (at = confirm.find("&amp;")) != std::string::npos;) confirm.replace(at, 5, "&");
  auto paid = client.Get(("/cashier/" + confirm).c_str());
  ASSERT_TRUE(paid);
  ASSERT_EQ(paid->status, 302);
  // Location begins with a slash and the base address ends with one, so one of the two is dropped.
  const std::string success = server.baseUrl() + paid->get_header_value("Location").substr(1);
  EXPECT_EQ(send("api/get_payment_result", {{"order_id", orderId}}).response["content"], "done");
  auto successPage = client.Get(paid->get_header_value("Location").c_str());
  ASSERT_TRUE(successPage);
  EXPECT_NE(successPage->body.find("支付成功"), std::string::npos);
  EXPECT_NE(successPage->body.find("网页支付（开发环境）"), std::string::npos);
  // The booking paid there says how it was paid.
  const json booking =
      send("mapi/get_subscribe_info",
           {{"subscribe_id", lq::convert::describe(created.response["content"]["items_list"][0]["item_id"])}})
          .response["content"];
  // This is the name shown for the "baiduweb" third party that the order was handed to above.
  EXPECT_EQ(booking["pay_party_str"], "百度支付");

  // The cashier takes that page for the pay site's success once the web domain is the service's.
  kit::Settings::shared().setForTests(VZBaiduPayWebVC::kWebDomainSetting, "127.0.0.1");
  EXPECT_TRUE(VZBaiduPayWebVC::isPaySuccessAddress(success)) << success;
  // The very same link is sent again, so the earlier payment is the only thing that has changed.
  auto again = client.Get(("/cashier/" + confirm).c_str());
  ASSERT_TRUE(again);
  EXPECT_NE(again->status, 302) << "an order is paid once";
}

}  // namespace
