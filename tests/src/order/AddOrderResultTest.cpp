// The result page of an add-item order paid by scanning a shop's code, against the loopback service.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Renderer.h"
#include "kit/lists/TableView.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"
#include "lq/data/Model.h"
#include "order/results/VZAddOrderResultHeaderView.h"
#include "order/results/VZAddOrderSuccessVC.h"
#include "order/results/VZOrderResultCell.h"
#include "service/orders/VZSubscribeDetailItem.h"
#include "support/LoopbackScreen.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"

namespace ordertest {
namespace {

using nlohmann::json;

// Wraps the content in the envelope of a successful answer, so that tests write only the part they
// care about.
std::string answer(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}

// A complete order paid with 20.00 and no named way of paying. A test passes just the fields it
// wants different.
json addItemOrder(const json& changes = json::object()) {
  json o = {{"id", 601},
            {"order_id", "A20261218007"},
            {"mode", 1},
            {"username", "林小姐"},
            {"mobile_phone", "13800138000"},
            {"subscribe_time", "2026-12-20 14:00:00+0800"},
            {"store_id", "12"},
            {"store_name", "指尖艺术美甲店"},
            {"goods_title", "手部护理加项"},
            {"save_pay", "0"},
            {"payed_price", "20.00"},
            {"pay_party_str", ""},
            {"create_time", "2026-12-18 03:20:00+0000"}};
  // update() replaces a key that exists and adds one that does not; a null given here stays in the
  // record as null.
  o.update(changes);
  return o;
}

TEST(AddOrderResultHeader, TimeTextAndTheMarkFileByScreenWidth) {
  struct Case {
    kit::Size screen;
    double scale;
    const char* file;
  };
  for (const Case& c : {Case{{375, 667}, 2, "evalutionSuccess@2x"}, Case{{414, 736}, 3, "evalutionSuccess@3x"}}) {
    // The screen is replaced for one round only, so the file name and the header are both asked
    // for while it is in force.
    kit::ScopedScreen screen(c.screen, c.scale);
    EXPECT_EQ(VZAddOrderResultHeaderView::successImageFile(), c.file);
    auto header = kit::make<VZAddOrderResultHeaderView>();
    header->initWithFrame({0, 0, c.screen.width, 215});
    EXPECT_TRUE(header->successImageView()->image());
    // The mark and the text are centred as one group.
    const double left = header->successImageView()->frame().origin.x;
    // 5 comes off the label's right edge before the margins are compared. On a 375 wide screen, a
    // mark starting at 100 needs an adjusted right edge of 275.
    const double right = header->successTipsLabel()->frame().maxX() - 5;
    EXPECT_NEAR(left, c.screen.width - right, 0.01);
  }
  auto header = kit::make<VZAddOrderResultHeaderView>();
  header->initWithFrame({0, 0, 375, 215});
  // An empty string, the text "(null)" and a JSON null are all treated as a missing time. The name
  // line must still be filled in each case.
  for (const json& time : {json(""), json("(null)"), json(nullptr)}) {
    auto item = kit::make<VZSubscribeDetailItem>();
    lq::mapInto(*item, addItemOrder({{"subscribe_time", time}}));
    header->configAddOrderHeaderViewWith(item);
    EXPECT_EQ(header->orderTimeLabel()->text(), "预约时间出错") << time.dump();
    EXPECT_EQ(header->orderNameAndPhoneLabel()->text(), "林小姐  13800138000");
  }
}

class AddOrderResultPage : public lqtest::LoopbackScreenTest {
 protected:
  void open(const json& changes = json::object()) {
    // Both answers are registered before the push, because the page asks for them by itself once
    // it is shown.
    service.onJson("mapi/get_subscribe_info", answer(addItemOrder(changes)));
    service.onJson("mapi/get_one_store", answer({{"store_id", 12}}));
    root = kit::make<kit::ViewController>();
    root->init();
    show(root);
    page = kit::make<VZAddOrderSuccessVC>();
    page->initWithShowBackButton(false);
    page->setSubscribe_id(std::string("601"));
    nav->pushViewController(page, false);
    // The table exists only after the order has arrived, so its presence marks the end of loading.
    ASSERT_TRUE(lqtest::runUntil([&] { return page->resultTableView() != nullptr; }));
    // Advancing the test clock lets timed work fall due; the short run with a condition that is
    // never true then gives the loop time to carry it out.
    lqtest::clock().advance(1);
    lqtest::runUntil([] { return false; }, 0.05);
  }
  std::shared_ptr<kit::ViewController> root;
  std::shared_ptr<VZAddOrderSuccessVC> page;
};

TEST_F(AddOrderResultPage, ThreeRowsTheFooterAndDoneBackToTheRoot) {
  open();
  EXPECT_EQ(requestsTo("mapi/get_subscribe_info").back().field("subscribe_id"), "601");
  // The test never gives the page a store id: 12 is taken from the order's own answer, so the
  // second request depends on the first.
  EXPECT_EQ(requestsTo("mapi/get_one_store").back().field("store_id"), "12");
  window->layoutIfNeeded();
  kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-add-order-result.png");
  // Two texts are derived: a save_pay of "0" is shown as "-￥0.00", and the empty way of paying
  // becomes "到店付款".
  EXPECT_TRUE(lqtest::showsReadably(
      *window, {"支付结果", "完成", "支付成功!", "林小姐  13800138000", "预约时间：", "指尖艺术美甲店", "联系客服",
                "加项服务", "加项描述：手部护理加项", "红包", "-￥0.00", "实付金额", "￥20.00", "支付方式", "到店付款",
                "订单号：A20261218007"}));
  // The server's UTC time (03:20) in the phone's time zone, Asia/Shanghai, eight hours on.
  bool orderTime = false;
  for (const auto& seen : lqtest::seenTexts(*window))
    orderTime = orderTime || seen.text == "下单时间：2026-12-18 11:20";
  EXPECT_TRUE(orderTime);

  ASSERT_TRUE(nav->interactivePopGestureRecognizer());
  // The swipe back is refused and there is no left button, which leaves the button on the right as
  // the way out.
  EXPECT_FALSE(page->gestureRecognizerShouldBegin(*nav->interactivePopGestureRecognizer()));
  page->clickContactService();
  EXPECT_EQ(nav->topViewController(), page) << "no shop owner: nothing";
  auto done = page->navigationItem()->rightBarButtonItem();
  ASSERT_TRUE(done);
  EXPECT_EQ(done->title(), "完成");
  EXPECT_FALSE(page->navigationItem()->leftBarButtonItem());
  // action() returns the stored handler and the second pair of parentheses runs it, as a tap on
  // the button would. The return to the root may be animated, so it is awaited.
  done->action()();
  ASSERT_TRUE(lqtest::runUntil([&] { return nav->topViewController() == root; }));
}

}  // namespace
}  // namespace ordertest
