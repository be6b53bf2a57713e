// The booking result page, its header with the steps, and its rows, against the loopback service.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/VZWebViewController.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Notification.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/lists/TableView.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Reachability.h"
#include "kit/views/Window.h"
#include "lq/data/Model.h"
#include "order/VZOrderGoodsDetailShotVC.h"
#include "order/refunds/VZNailInfoView.h"
#include "order/refunds/VZOrderProcessView.h"
#include "order/results/VZNewOrderResultVC.h"
#include "order/results/VZOrderResultCell.h"
#include "order/results/VZOrderResultHeaderView.h"
#include "order/results/VZOrderResultSectionHeaderView.h"
#include "service/VZInterface.h"
#include "service/orders/VZSubscribeDetailItem.h"
#include "service/records/VZBannerItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/session/VZSessionNotifications.h"
#include "support/HUDText.h"
#include "support/LoopbackScreen.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "ui/routes/VZChatRoutes.h"
#include "ui/shop/VZShopQRCodeView.h"

namespace ordertest {
namespace {

using nlohmann::json;

// Code "1" marks a success; the last page test sends "0" for a failure. The unnamed namespace
// keeps this function apart from the one of the same name in the add-item test.
std::string answer(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}

json booking(const json& changes = json::object()) {
  json b = {{"id", 501},
            {"order_id", "S20261218001"},
            {"mode", 1},
            {"consume_secret", "8812 3344"},
            {"username", "林小姐"},
            {"mobile_phone", "13800138000"},
            {"subscribe_time", "2026-12-20 14:00:00+0800"},
            {"store_address", "朝阳区三里屯路19号"},
            {"subscribe_address", "海淀区中关村大街1号"},
            {"store_id", "12"},
            {"store_name", "指尖艺术美甲店"},
            {"store_logo", "logo1"},
            {"goods_image", "g1"},
            {"goods_title", "猫眼美甲"},
            {"goods_price", "88.00"},
            {"save_pay", "8.50"},
            {"payed_price", "79.50"},
            {"pay_party_str", "余额支付"},
            {"create_time", "2026-12-18 03:20:00+0000"}};
  b.update(changes);
  return b;
}

// Builds the item straight from the JSON, so headers and rows can be tested without a page or a
// request.
std::shared_ptr<VZSubscribeDetailItem> record(const json& changes = json::object()) {
  auto item = kit::make<VZSubscribeDetailItem>();
  lq::mapInto(*item, booking(changes));
  return item;
}

// Titles are numbered from 0, which lets a test tell which banner was opened. For n = 0 the result
// is an empty array, not null.
json banners(int n) {
  json list = json::array();
  for (int i = 0; i < n; ++i)
    list.push_back({{"banner_id", 9 + i}, {"banner_type", "link_1"}, {"title", "预约成功礼" + std::to_string(i)}});
  return list;
}

// Whether two pictures have the same pixels.
bool samePicture(const kit::ImagePtr& a, const kit::ImagePtr& b) {
  // A missing picture equals nothing, not even another missing one, so an image that failed to
  // load cannot make a comparison pass.
  if (!a || !b) return false;
  const cv::Mat &x = kit::matOf(*a), &y = kit::matOf(*b);
  // Size and type are compared first because cv::norm() raises an error when they differ. The
  // infinity norm is the largest single difference, so 0 means that all the pixels agree.
  return x.size() == y.size() && x.type() == y.type() && cv::norm(x, y, cv::NORM_INF) == 0;
}

// ---- The header and its steps ----

TEST(BookingResultHeader, VariantsByPayType) {
  // Pay type 0 is the online variant with five steps and three tips, 1 the variant without online
  // payment, with three steps and one tip.
  struct Case {
    int64_t payType;
    std::vector<std::string> steps;
    size_t tips;
    double height;
  };
  for (const Case& c : {Case{0, {"提交订单", "在线支付", "商家确认", "美甲服务", "评价晒单"}, 3, 365},
                        Case{1, {"提交订单", "美甲服务", "评价晒单"}, 1, 315}}) {
    auto header = kit::make<VZOrderResultHeaderView>();
    // Both variants are given a height of 365; the header sets its own, so pay type 1 must end up
    // 50 lower at 315.
    header->initWithFrame({0, 0, 375, 365}, c.payType);
    EXPECT_DOUBLE_EQ(header->frame().size.height, c.height) << c.payType;
    auto steps = header->orderProcessView();
    // This has to hold before the loop, which finds the captions and marks by step number.
    ASSERT_EQ(steps->numberOfStatus(), int64_t(c.steps.size()));
    for (size_t i = 0; i < c.steps.size(); ++i) {
      // Step i has its caption under tag 200 + i and its mark under 100 + i, so the third step is
      // found at 202 and 102.
      auto caption = std::dynamic_pointer_cast<kit::Label>(steps->viewWithTag(200 + long(i)));
      ASSERT_TRUE(caption);
      EXPECT_EQ(caption->text(), c.steps[i]);
      EXPECT_DOUBLE_EQ(caption->frame().size.width, steps->spacing()) << "captions are as wide as the spacing";
      auto mark = std::dynamic_pointer_cast<kit::Button>(steps->viewWithTag(100 + long(i)));
      ASSERT_TRUE(mark);
      EXPECT_TRUE(samePicture(mark->currentImage(), kit::Image::imageNamed(i == 0 ? "statusHasDone" : "statusUnDone")))
          << "only the first is lit";
    }
    ASSERT_EQ(header->tipButtons().size(), c.tips);
    // The last tip of the online variant continues the one above it: no icon.
    EXPECT_EQ(bool(header->tipButtons().back()->currentImage()), c.tips == 1);
  }
}

// Once filled, a booking paid online has "在线支付" lit after "提交订单"; one not paid yet, or the
// variant without online payment, keeps only the first step lit.
TEST(BookingResultHeader, APaymentOnlineLightsItsStep) {
  // The changes are laid over a booking that is already paid, so the first case needs none.
  struct Case {
    const char* name;
    int64_t payType;
    json changes;
    int64_t lit;  // the last step lit
  } cases[] = {
      {"paid from the balance", 0, json::object(), 1},
      {"free with a red packet", 0, {{"payed_price", 0}, {"pay_party_str", "免费"}}, 1},
      {"paid, its way not named", 0, {{"pay_party_str", nullptr}}, 1},
      {"not paid", 0, {{"payed_price", 0}, {"pay_party_str", "(null)"}}, 0},
      {"paid at the shop", 1, {{"mode", 0}, {"payed_price", 0}, {"pay_party_str", ""}}, 0},
  };
  // Either a price above zero or a named way of paying counts as paid online. The free booking has
  // only the name, the unnamed one only its 79.50, and the text "(null)" does not count as a name.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto header = kit::make<VZOrderResultHeaderView>();
    header->initWithFrame({0, 0, 375, 365}, c.payType);
    // The record decides the second step: straight after initWithFrame only the first is lit,
    // whatever the pay type.
    header->assigmentOrderResultHeaderViewWith(record(c.changes), false);
    const auto& steps = header->orderProcessView();
    EXPECT_EQ(steps->selectedIndex(), c.lit);
    // Every step up to the lit one is marked, not just that one: with lit = 1, marks 0 and 1 are
    // done and the rest are not.
    for (int64_t i = 0; i < steps->numberOfStatus(); ++i) {
      auto mark = std::dynamic_pointer_cast<kit::Button>(steps->viewWithTag(100 + long(i)));
      ASSERT_TRUE(mark);
      EXPECT_TRUE(
          samePicture(mark->currentImage(), kit::Image::imageNamed(i <= c.lit ? "statusHasDone" : "statusUnDone")))
          << i;
    }
  }
}

TEST(BookingResultHeader, FillingGrowsTheBlockForLongAddressesAndRemarks) {
  // Long enough to need more than one line in the address label.
  const std::string longText(80, 'x');
  // One filling of the header. The home flag picks the customer's address instead of the shop's,
  // and growth is what the block gains over its plain height of 100.
  struct Case {
    json changes;
    bool home;
    std::string names, address;
    double growth;  // below 0: 12, the measured one-line remark and 5
    bool remark;
  };
  const Case cases[] = {
      {json::object(), false, "林小姐  13800138000", "朝阳区三里屯路19号", 0, false},
      {{{"guest_username", "王女士"}, {"guest_mobilephone", "13900000000"}},
       true,
       "王女士  13900000000",
       "海淀区中关村大街1号",
       0,
       false},
      {{{"guest_mobilephone", "(null)"}}, false, "林小姐  13800138000", "朝阳区三里屯路19号", 0, false},
      {{{"store_address", longText}}, false, "林小姐  13800138000", longText, 15, false},
      {{{"user_description", "请用温和的卸甲水"}}, false, "林小姐  13800138000", "朝阳区三里屯路19号", -1, true},
      {{{"user_description", std::string(200, 'y')}, {"store_address", longText}},
       false,
       "林小姐  13800138000",
       longText,
       15 + 12 + 30 + 5,
       true},
  };
  // A second address line adds 15. A remark adds 12, its own height and 5, so a long remark of 30
  // with a long address gives 15 + 12 + 30 + 5 = 62.
  for (const Case& c : cases) {
    auto header = kit::make<VZOrderResultHeaderView>();
    header->initWithFrame({0, 0, 375, 365}, 0);
    header->assigmentOrderResultHeaderViewWith(record(c.changes), c.home);
    SCOPED_TRACE(c.changes.dump());
    EXPECT_EQ(header->orderNameAndPhoneLabel()->text(), c.names);
    EXPECT_EQ(header->orderAddressLabel()->text(), c.address);
    EXPECT_FALSE(header->orderTimeLabel()->text().empty());
    // A one-line remark grows the block by its measured line height.
    const double growth = c.growth < 0 ? 12 + header->orderRemarkLabel()->frame().size.height + 5 : c.growth;
    // The block and the whole header grow by the same amount. With 62 they reach 162 and 427.
    EXPECT_DOUBLE_EQ(header->orderInfoBackView()->frame().size.height, 100 + growth);
    EXPECT_DOUBLE_EQ(header->frame().size.height, 365 + growth);
    // However long the address is, its label stops at 30, which is why the growth for it never
    // exceeds 15 here.
    EXPECT_LE(header->orderAddressLabel()->frame().size.height, 30);
    // The lace hangs on the block's lower edge, 5 above its end, and has to move down with it: at
    // a growth of 62 its top is at 157.
    auto lace = header->orderInfoBackView()->viewWithTag(VZOrderResultHeaderView::kLaceTag);
    EXPECT_DOUBLE_EQ(lace->frame().origin.y, 100 + growth - 5);
    EXPECT_EQ(bool(header->orderRemarkLabel()), c.remark);
  }
}

// Keeps each index it receives, so a test can tell both that a tap arrived and that it arrived
// once.
class BannerTaps : public VZOrderResultHeaderViewDelegate {
 public:
  void clickCycleActivityWithIndex(long index) override { taps.push_back(index); }
  std::vector<long> taps;
};

TEST(BookingResultHeader, BannersWrapForAutomaticPlayAndMoveTheBlockDown) {
  // One banner stands still; several play automatically and need extra items at the ends so that
  // the strip can run round.
  for (int n : {1, 3}) {
    auto header = kit::make<VZOrderResultHeaderView>();
    header->initWithFrame({0, 0, 375, 365}, 0);
    // Both positions are read before the strip is added, as the base for the comparisons below.
    const double blockTop = header->orderInfoBackView()->frame().origin.y;
    const double stepsTop = header->orderProcessView()->frame().origin.y;
    std::vector<std::shared_ptr<VZBannerItem>> list;
    for (const auto& b : banners(n)) {
      auto item = kit::make<VZBannerItem>();
      lq::mapInto(*item, b);
      list.push_back(item);
    }
    header->addCycleActivityView(list);
    auto strip = header->focusImageView();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->autoPlay(), n > 1);
    if (n == 3) {
      // With banners A, B and C the strip has five items, beginning with a copy of C and ending
      // with a copy of A.
      ASSERT_EQ(strip->items().size(), 5u);
      EXPECT_EQ(strip->items().front(), list.back());
      EXPECT_EQ(strip->items().back(), list.front());
    } else {
      EXPECT_EQ(strip->items().size(), 1u);
    }
    // The strip takes the place where the block began, and the block moves down by 80 to make
    // room.
    EXPECT_DOUBLE_EQ(strip->frame().origin.y, blockTop);
    EXPECT_DOUBLE_EQ(header->orderInfoBackView()->frame().origin.y, blockTop + 80);
    EXPECT_DOUBLE_EQ(header->orderProcessView()->frame().origin.y, stepsTop) << "the steps stay";
    // Taps reach the delegate only when one is set.
    header->foucusImageFrame(*strip, 1);
    auto taps = std::make_shared<BannerTaps>();
    header->setDelegate(taps);
    header->foucusImageFrame(*strip, n - 1);
    // A single entry proves that the earlier call, made with no delegate, was not kept and
    // delivered later.
    EXPECT_EQ(taps->taps, std::vector<long>{n - 1});
  }
}

TEST(BookingResultHeader, TwoStepsHaveOneConnectingLine) {
  auto steps = kit::make<VZOrderProcessView>();
  // Two steps are the smallest case with a connecting line: the 2 is the number of steps and the 0
  // the selected one.
  steps->initWithFrame({0, 0, 375, 66}, 2, 0, {"一", "二"});
  // The hairline, two marks, one line and two captions.
  EXPECT_EQ(steps->subviews().size(), 6u);
  // The one gap between the marks is 301 wide here.
  EXPECT_DOUBLE_EQ(steps->spacing(), 375 - 60 - 14);
}

// ---- The rows ----

TEST(BookingResultRows, ConfigurationsByIndexPath) {
  // One row setup: which of the two configure methods is used, the index path as section and row,
  // and the texts, picture and hairline expected.
  struct Case {
    bool addItem;
    kit::IndexPath ip;
    json changes;
    std::string title, middle, right;
    bool image, line;
  };
  // For a booking, section 0 is the code row whatever the row number, and section 1 holds the
  // amounts. For an add-item order only the row number counts, so {5, 2} is still the way of
  // paying. Paths without a meaning leave the texts empty.
  const Case cases[] = {
      {false, {0, 0}, json::object(), "消费密码", "8812 3344", "", true, false},
      {false, {0, 3}, json::object(), "消费密码", "8812 3344", "", true, false},
      {false, {1, 0}, {{"save_pay", "0"}}, "红包", "", "-￥0.00", false, true},
      {false, {1, 1}, {{"payed_price", "12.5"}}, "实付金额", "", "￥12.50", false, true},
      {false, {1, 2}, json::object(), "支付方式", "", "余额支付", false, true},
      {false, {1, 2}, {{"pay_party_str", "  "}}, "支付方式", "", "到店付款", false, true},
      {false, {1, 2}, {{"pay_party_str", "(null)"}}, "支付方式", "", "到店付款", false, true},
      {false, {1, 3}, json::object(), "", "", "", false, true},
      {false, {2, 0}, json::object(), "", "", "", false, true},
      {true, {0, 1}, json::object(), "实付金额", "", "￥79.50", false, true},
      {true, {5, 2}, {{"pay_party_str", ""}}, "支付方式", "", "到店付款", false, true},
      {true, {0, 3}, json::object(), "", "", "", false, true},
  };
  for (const Case& c : cases) {
    // The cases share most of their texts, so a failure is traced by variant, section and row.
    SCOPED_TRACE(std::to_string(c.addItem) + " " + std::to_string(c.ip.section) + "," + std::to_string(c.ip.row));
    auto cell = kit::make<VZOrderResultCell>();
    cell->initWithStyle(kit::TableViewCellStyle::Default, "r");
    if (c.addItem) {
      cell->configAddOrderCellWithOrderInfo(record(c.changes), c.ip);
    } else {
      // Amounts are given two decimals, so "12.5" is shown as "￥12.50". A way of paying that is
      // empty, blank or "(null)" falls back to "到店付款".
      cell->assigementResultCellWithOrderInfo(record(c.changes), c.ip);
    }
    EXPECT_EQ(cell->titleLabel()->text(), c.title);
    EXPECT_EQ(cell->middleLabel()->text(), c.middle);
    EXPECT_EQ(cell->rightLabel()->text(), c.right);
    EXPECT_EQ(bool(cell->rightImageView()->image()), c.image);
    // The flag states that the line is visible, hence the negation. Only the code row goes without
    // it.
    EXPECT_EQ(!cell->topLineView()->isHidden(), c.line);
  }
}

TEST(BookingResultRows, AReusedCodeRowShowsItsHairlineAgain) {
  auto cell = kit::make<VZOrderResultCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, "r");
  // The code row hides the hairline and sets a picture. Both stay on the cell until
  // prepareForReuse() resets them, and another row would otherwise inherit them.
  cell->assigementResultCellWithOrderInfo(record(), {0, 0});
  ASSERT_TRUE(cell->topLineView()->isHidden());
  cell->prepareForReuse();
  EXPECT_FALSE(cell->topLineView()->isHidden());
  EXPECT_EQ(cell->titleLabel()->text(), "");
  EXPECT_FALSE(cell->rightImageView()->image());
}

// Implements the contact and shop taps but leaves out the goods tap, so the header also has to
// cope with a delegate that does not handle it.
class HeaderTaps : public VZOrderResultSectionHeaderViewDelegate {
 public:
  void clickContactService() override { seen.push_back("contact"); }
  void clickShopIcon() override { seen.push_back("shop"); }
  std::vector<std::string> seen;
};

TEST(BookingResultRows, SectionHeaderShowsTheShopAndGoodsAndForwardsTaps) {
  auto header = kit::make<VZOrderResultSectionHeaderView>();
  header->initWithFrame({0, 0, 375, 138}, record());
  EXPECT_EQ(header->shopNameLabel()->text(), "指尖艺术美甲店");
  ASSERT_TRUE(header->nailInfoView());
  EXPECT_EQ(header->nailInfoView()->goodsName(), "猫眼美甲");
  // The goods block shows the price of the goods, not the 79.50 paid after the red packet.
  EXPECT_EQ(header->nailInfoView()->discountPrice(), "￥88.00");
  // Without a delegate, and with one lacking the goods tap, nothing happens.
  header->contactAction();
  auto taps = std::make_shared<HeaderTaps>();
  header->setDelegate(taps);
  header->contactAction();
  // The goods tap is tried twice, by calling the method and by sending the button's touch event.
  // Neither may add an entry.
  header->enterGoodsShot();
  header->nailInfoView()->backButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  EXPECT_EQ(taps->seen, std::vector<std::string>{"contact"});

  auto add = kit::make<VZOrderResultSectionHeaderView>();
  // An add-item order has a description in place of the goods block. 300 characters must still fit
  // two lines and a height of 30.
  add->initAddOrderResultWithFrame({0, 0, 375, 131}, record({{"goods_title", std::string(300, 'z')}}));
  EXPECT_FALSE(add->nailInfoView());
  ASSERT_TRUE(add->addItemDescriptionLabel());
  EXPECT_LE(add->addItemDescriptionLabel()->frame().size.height, 30);
  EXPECT_EQ(add->addItemDescriptionLabel()->numberOfLines(), 2);
}

// ---- The page ----

class BookingResultPage : public lqtest::LoopbackScreenTest {
 protected:
  // The base class is set up first, since the answers below go to its service. The network is
  // reported as WiFi because banners are requested only with a connection, and the list is empty
  // by default so that the header keeps its plain height.
  void SetUp() override {
    LoopbackScreenTest::SetUp();
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
    service.onJson("mapi/get_subscribe_info", answer(booking()));
    service.onJson("mapi/get_one_store", answer({{"store_id", 12},
                                                 {"store_name", "指尖艺术美甲店"},
                                                 {"store_owner_info", {{"user_id", 77}, {"user_nick", "店主小美"}}}}));
    service.onJson("mapi/get_activity_banners", answer(banners(0)));
  }

  // Builds a new root and page each time, so a test can call it repeatedly. It replaces only the
  // booking's answer; the shop and banner answers stay as the test last set them and must be set
  // before the call.
  void open(const json& changes = json::object()) {
    service.onJson("mapi/get_subscribe_info", answer(booking(changes)));
    root = kit::make<kit::ViewController>();
    root->init();
    show(root);
    page = kit::make<VZNewOrderResultVC>();
    page->initWithShowBackButton(false);
    page->setSubscribe_id(std::string("501"));
    nav->pushViewController(page, false);
    settle();
    // The table is created once the booking has arrived. A failed assertion here leaves only
    // open(), not the test that called it.
    ASSERT_TRUE(lqtest::runUntil([&] { return page->resultTableView() != nullptr; }));
    settle();
  }
  // The first run lets answers arrive and start their animations, the clock then moves past them,
  // and the second run carries out what has fallen due.
  void settle() {
    lqtest::runUntil([] { return false; }, 0.05);
    lqtest::clock().advance(1);
    lqtest::runUntil([] { return false; }, 0.05);
  }

  std::shared_ptr<kit::ViewController> root;
  // Replaced by each open(), so references taken from an earlier page must not be used after the
  // next call.
  std::shared_ptr<VZNewOrderResultVC> page;
};

// The code row needs both a mode other than 0 and a usable code. An empty code or the text
// "(null)" removes the row just as mode 0 does, but leaves the pay type at 0.
TEST_F(BookingResultPage, CodeRowByModeAndCode) {
  struct Case {
    json changes;
    int64_t rows;
    double footer;
    int64_t payType;
  };
  for (const Case& c : {Case{{{"mode", 0}}, 0, 0.1, 1}, Case{{{"mode", 1}, {"consume_secret", "(null)"}}, 0, 0.1, 0},
                        Case{{{"mode", 2}, {"consume_secret", ""}}, 0, 0.1, 0}, Case{{{"mode", 1}}, 1, 13, 0},
                        Case{{{"mode", 2}}, 1, 13, 0}}) {
    SCOPED_TRACE(c.changes.dump());
    open(c.changes);
    auto& table = *page->resultTableView();
    EXPECT_EQ(page->numberOfRowsInSection(table, 0), c.rows);
    // With the row the section has a footer of 13; without it the height is 0.1 rather than 0.
    EXPECT_EQ(page->heightForFooterInSection(table, 0), c.footer);
    EXPECT_EQ(page->orderResultHeaderView()->payType(), c.payType);
    // Only mode 2 gives type 2; modes 0 and 1 both give 1.
    EXPECT_EQ(page->type(), c.changes["mode"] == 2 ? 2 : 1);
    // Each round shows a new screen, so the one just checked is hidden first.
    window->setHidden(true);
  }
  EXPECT_EQ(requestsTo("mapi/get_subscribe_info").back().field("subscribe_id"), "501");
  EXPECT_EQ(requestsTo("mapi/get_one_store").back().field("store_id"), "12");
}

TEST_F(BookingResultPage, TheQRCardOfTheCodeFadesInAndOutAndSaves) {
  // The code contains a slash and a hash, which would end a path segment or start a fragment if
  // they were put into the address as they are.
  open({{"consume_secret", "88/12#3"}});
  const std::string base = VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("");
  // The slash becomes %2F and the hash %23, so "88/12#3" is sent as "88%2F12%233" after the letter
  // Y.
  EXPECT_EQ(page->codeImageAddress(), base + "image/qrcode/Y88%2F12%233") << "the code cannot change the path";
  page->didSelectRowAtIndexPath(*page->resultTableView(), {1, 0});
  EXPECT_FALSE(page->codeView()) << "only the code row opens the card";
  page->didSelectRowAtIndexPath(*page->resultTableView(), {0, 0});
  auto card = page->codeView();
  ASSERT_TRUE(card);
  // The card lies in the key window, not in the page's own view.
  EXPECT_EQ(card->window(), kit::Window::keyWindow());
  // The card fades in, so its full opacity is checked only after the animation.
  settle();
  EXPECT_DOUBLE_EQ(card->alpha(), 1);
  // Closing fades the card out first; afterwards the page has forgotten it and it has left the
  // window. The local reference keeps the old card alive for these checks.
  page->codeTapGesture();
  settle();
  EXPECT_FALSE(page->codeView());
  EXPECT_FALSE(card->superview());
  page->didSelectRowAtIndexPath(*page->resultTableView(), {0, 0});
  ASSERT_TRUE(page->codeView());
  // The old card is still held here, so the new one cannot happen to get the same address.
  EXPECT_NE(page->codeView(), card) << "a new card each time";

  // Saving: no picture yet fails and may be tried again; a saved card only says it is saved.
  auto tip = [&] { return lqtest::hudText(*::window(*page), kTipViewTag); };
  auto& library = kit::PhotoLibrary::shared();
  // With access already granted, saving does not depend on a permission question.
  library.setAuthorizationStatusForTests(kit::PhotoAuthorizationStatus::Authorized);
  // The library is shared, so the count is compared with its value before saving instead of with
  // zero.
  const size_t before = library.assetPaths().size();
  // Without a picture the save fails, and the card must not count as saved: the next tap has to
  // try again.
  page->codeView()->codeImageView()->setImage(nullptr);
  page->codeView()->downloadTapped();
  EXPECT_EQ(tip(), "保存失败");
  // A small picture is enough; the last channel is 255, so it is opaque.
  page->codeView()->codeImageView()->setImage(kit::imageFromMat(cv::Mat(40, 40, CV_8UC4, cv::Scalar(0, 0, 0, 255))));
  page->codeView()->downloadTapped();
  EXPECT_TRUE(lqtest::runUntil([&] { return tip() == "保存成功"; }));
  EXPECT_EQ(library.assetPaths().size(), before + 1);
  // The same card is tapped again after a successful save. The tip changes and the library must
  // not gain a second copy.
  page->codeView()->downloadTapped();
  EXPECT_TRUE(lqtest::runUntil([&] { return tip() == "图片已保存"; }));
  EXPECT_EQ(library.assetPaths().size(), before + 1);
}

TEST_F(BookingResultPage, ChatIsWithTheShopUnderItsNameNeedsItsOwnerAndASignedInUser) {
  // The session object is shared with the page, which reads the current user from it when the chat
  // is asked for.
  auto gdm = GlobalDataModel::sharedInstance();
  gdm->setUserId(std::string("501"));
  gdm->setUserSession(std::string("s"));
  // The shop is known here but has no owner, which alone is enough to prevent a chat.
  service.onJson("mapi/get_one_store", answer({{"store_id", 12}}));
  open();
  page->clickContactService();
  settle();
  EXPECT_EQ(nav->topViewController(), page) << "no owner known: nothing";
  window->setHidden(true);

  const json shop = {{"store_id", 12},
                     {"store_name", "指尖艺术美甲店"},
                     {"store_owner_info", {{"user_id", 77}, {"user_nick", "店主小美"}}}};
  service.onJson("mapi/get_one_store", answer(shop));
  open();
  // The chat item appears once the shop's answer has arrived. Asking for the header earlier could
  // show the button in its state before the owner is known.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->chatItem() != nullptr; }));
  auto header = std::dynamic_pointer_cast<VZOrderResultSectionHeaderView>(
      page->viewForHeaderInSection(*page->resultTableView(), 1));
  ASSERT_TRUE(header);
  EXPECT_FALSE(header->contactButton()->isHidden());
  page->clickContactService();
  settle();
  ASSERT_TRUE(VZRoutes::isChat(*nav->topViewController()));
  EXPECT_EQ(nav->topViewController()->title(), "指尖艺术美甲店") << "the shop's name, not its owner's nickname";
  // Back to the page, so that the next check can see whether something was opened on top of it.
  nav->popViewControllerAnimated(false);
  settle();

  // Only the session is removed and the user id stays, so the missing session by itself has to
  // stop the chat.
  gdm->setUserSession(std::nullopt);
  page->clickContactService();
  settle();
  EXPECT_EQ(nav->topViewController(), page) << "signed out: no chat";
  window->setHidden(true);

  // The shop's own owner is offered no chat with herself: no button once the shop is known, and
  // nothing opens.
  gdm->setUserId(std::string("77"));
  gdm->setUserSession(std::string("s"));
  open();
  ASSERT_TRUE(lqtest::runUntil([&] { return page->chatItem() != nullptr; }));
  header = std::dynamic_pointer_cast<VZOrderResultSectionHeaderView>(
      page->viewForHeaderInSection(*page->resultTableView(), 1));
  ASSERT_TRUE(header);
  EXPECT_TRUE(header->contactButton()->isHidden());
  // The method is called although the button is hidden, so the refusal must be in the method as
  // well.
  page->clickContactService();
  settle();
  EXPECT_EQ(nav->topViewController(), page) << "her own shop: no chat";
}

// Signing in or out on the page moves the button: the owner who signs in from "联系客服" is not
// left with a button that does nothing.
TEST_F(BookingResultPage, TheChatButtonFollowsTheLogin) {
  auto gdm = GlobalDataModel::sharedInstance();
  // The session outlives a single test, so the signed-out start is made explicit.
  gdm->loginOut();
  open();
  ASSERT_TRUE(lqtest::runUntil([&] { return page->chatItem() != nullptr; }));
  // The header is fetched once and kept through all steps. It must therefore change in place,
  // without the table asking for it again.
  auto header = std::dynamic_pointer_cast<VZOrderResultSectionHeaderView>(
      page->viewForHeaderInSection(*page->resultTableView(), 1));
  ASSERT_TRUE(header);
  auto& center = kit::NotificationCenter::defaultCenter();
  // A login state, the notification that announces it, and whether the button must then be hidden.
  // A null notice stands for the state the page was opened in.
  struct Step {
    std::optional<std::string> user;
    const char* notice;
    bool hidden;
  };
  // The button disappears only for user 77, who owns the shop. It is there for a signed-out user
  // and for user 501.
  for (const Step& step :
       {Step{std::nullopt, nullptr, false}, Step{"77", vzsession::kLoginSuccess, true},
        Step{std::nullopt, vzsession::kLogOut, false}, Step{"501", vzsession::kLoginSuccess, false}}) {
    // The session is changed before the notification is posted, because whoever receives it has to
    // find the new user already stored.
    gdm->setUserId(step.user);
    gdm->setUserSession(step.user ? std::optional<std::string>("s") : std::nullopt);
    if (step.notice) center.post(step.notice);
    EXPECT_EQ(header->contactButton()->isHidden(), step.hidden) << step.user.value_or("signed out");
  }
  // Leaves nobody signed in for the tests that follow.
  gdm->loginOut();
}

TEST_F(BookingResultPage, BannersOnlyWithANetworkAndTapsWithinTheList) {
  // Set before open(), since the page asks for the banners while it loads.
  service.onJson("mapi/get_activity_banners", answer(banners(3)));
  open();
  ASSERT_TRUE(lqtest::runUntil([&] { return page->activityArray().size() == 3; }));
  EXPECT_EQ(requestsTo("mapi/get_activity_banners").back().field("channel"), "channel_subscribe");
  EXPECT_TRUE(page->orderResultHeaderView()->focusImageView());
  // The strip adds its 80 to the plain 365, so the header is 445 high.
  EXPECT_DOUBLE_EQ(page->orderResultHeaderView()->frame().size.height, 365 + 80);
  // An index past the end opens nothing; a negative one opens the first.
  page->clickCycleActivityWithIndex(3);
  page->clickCycleActivityWithIndex(99);
  settle();
  EXPECT_EQ(nav->topViewController(), page);
  page->clickCycleActivityWithIndex(-1);
  settle();
  auto opened = std::dynamic_pointer_cast<VZWebViewController>(nav->topViewController());
  ASSERT_TRUE(opened) << "a negative index opens the first banner";
  // The title ends in 0, which identifies the first banner of the list.
  EXPECT_EQ(opened->baseTitle(), "预约成功礼0");
  nav->popViewControllerAnimated(false);
  settle();
  window->setHidden(true);

  // The connection is taken away before the page is opened, because the decision to ask is made
  // during loading.
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  // Requests of the first half are still recorded, so the number is compared instead of being
  // expected to be zero.
  const size_t asked = requestsTo("mapi/get_activity_banners").size();
  open();
  EXPECT_EQ(requestsTo("mapi/get_activity_banners").size(), asked) << "no network, no banner request";
  EXPECT_FALSE(page->orderResultHeaderView()->focusImageView());
  EXPECT_DOUBLE_EQ(page->orderResultHeaderView()->frame().size.height, 365);
}

TEST_F(BookingResultPage, NoWayBackButHomeAndALateFailureIsSilent) {
  open();
  EXPECT_EQ(page->title(), "预约结果");
  EXPECT_FALSE(page->navigationItem()->leftBarButtonItem());
  // The recognizer has to exist, otherwise the refusal below would say nothing about the swipe.
  ASSERT_TRUE(nav->interactivePopGestureRecognizer());
  EXPECT_FALSE(page->gestureRecognizerShouldBegin(*nav->interactivePopGestureRecognizer()));
  page->clickNailInfo();
  settle();
  auto shot = std::dynamic_pointer_cast<VZOrderGoodsDetailShotVC>(nav->topViewController());
  ASSERT_TRUE(shot);
  // The goods page is given the order's number, not the booking id 501 the result page was opened
  // with.
  EXPECT_EQ(shot->orderID(), "S20261218001");
  nav->popViewControllerAnimated(false);
  settle();
  // The button on the right goes to the root of the stack. action() returns the handler and the
  // second call runs it.
  page->navigationItem()->rightBarButtonItem()->action()();
  settle();
  EXPECT_EQ(nav->topViewController(), root);
  window->setHidden(true);

  // A failure that arrives after the page was left shows nothing.
  service.onJson("mapi/get_subscribe_info", json{{"code", "0"}, {"msg", "预约不存在"}}.dump());
  // The page is built by hand here because open() expects a table, which a failed booking never
  // gets.
  root = kit::make<kit::ViewController>();
  root->init();
  show(root);
  page = kit::make<VZNewOrderResultVC>();
  page->initWithShowBackButton(false);
  page->setSubscribe_id(std::string("501"));
  nav->pushViewController(page, false);
  // The page is removed straight after the push, before the loop has run and delivered the answer.
  // The fixture's pointer still keeps the page object alive, so it is the page itself that has to
  // stay quiet.
  nav->popToRootViewControllerAnimated(false);
  settle();
  // Neither a table on the page nor anything presented over the root may result from the failure.
  EXPECT_FALSE(page->resultTableView());
  EXPECT_FALSE(root->presentedViewController());
}

// ---- Drawn ----

TEST_F(BookingResultPage, DrawnInBothVariantsWithBanners) {
  service.onJson("mapi/get_activity_banners", answer(banners(2)));
  // Mode 1 draws the online variant with the code row, mode 0 the shorter one without it.
  for (int mode : {1, 0}) {
    open({{"mode", mode}, {"user_description", "请用温和的卸甲水"}});
    // The banners push the address block down, so the drawing waits until they have arrived.
    ASSERT_TRUE(lqtest::runUntil([&] { return page->activityArray().size() == 2; }));
    settle();
    window->layoutIfNeeded();
    // The picture is written for looking at, one file per mode; the checks themselves read the
    // texts in the window.
    kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-booking-result-" + std::to_string(mode) + ".png");
    std::vector<std::string> expected = {
        "预约结果",   "返回首页",   "恭喜您，订单提交成功!", "提交订单",   "评价晒单",        "林小姐  13800138000",
        "预约时间：", "服务地址：", "朝阳区三里屯路19号",    "备注信息：", "请用温和的卸甲水"};
    // The two variants differ in their steps and tips: only the online one names the payment, the
    // shop's confirmation and the rule for the code.
    if (mode == 1) {
      expected.insert(expected.end(), {"在线支付", "商家确认", "商家确认订单后，消费密码方可验证使用"});
    } else {
      expected.push_back("预约成功，请按时到美甲店进行美甲服务");
    }
    EXPECT_TRUE(lqtest::showsReadably(*window, expected)) << mode;
    const std::string time = page->orderResultHeaderView()->orderTimeLabel()->text();
    // rfind() with position 0 matches only at the start, so the text must begin with this day; the
    // hour may follow anywhere.
    EXPECT_EQ(time.rfind("2026年12月20日", 0), 0u) << time;
    EXPECT_NE(time.find("14:00"), std::string::npos) << time;
    // The rest of the page, scrolled into view.
    auto& table = *page->resultTableView();
    // Scrolls 60 past the end of the content, which brings the lowest rows into view. With a
    // content of 900 and a visible height of 600 the offset is 360.
    table.setContentOffset({0, table.contentSize().height - table.bounds().size.height + 60});
    settle();
    window->layoutIfNeeded();
    kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-booking-result-" + std::to_string(mode) + "-rows.png");
    std::vector<std::string> rows = {"指尖艺术美甲店", "联系客服", "猫眼美甲", "红包",     "-￥8.50",
                                     "实付金额",       "￥79.50",  "支付方式", "余额支付", "订单号：S20261218001"};
    // The code row is missing in mode 0, so its texts are expected only in mode 1.
    if (mode == 1) rows.insert(rows.end(), {"消费密码", "8812 3344"});
    EXPECT_TRUE(lqtest::showsReadably(*window, rows)) << mode;
    // The length is in bytes: five Chinese characters of 3 bytes make 15, the date with its space
    // 11 and "hh:mm" 5, together 31. A time with seconds would be longer and fail.
    bool orderTime = false;  // in local time, to the minute
    for (const auto& seen : lqtest::seenTexts(*window))
      orderTime = orderTime || (seen.text.rfind("下单时间：2026-12-18 ", 0) == 0 && seen.text.size() == 31);
    EXPECT_TRUE(orderTime);
    // The next mode opens a new screen, so this one is hidden first.
    window->setHidden(true);
  }
}

}  // namespace
}  // namespace ordertest
