// The merchant information block in its shop and refund forms: buttons by the kind of shop, the
// mark and the name's width, the call sheet, the distance after a location report and the taps
// handed to the delegate.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "kit/controls/ActionSheet.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/location/Location.h"
#include "kit/system/Application.h"
#include "lq/data/Model.h"
#include "lq/views/StarRatingView.h"
#include "service/location/VZLocationModel.h"
#include "service/orders/VZSubscribeOrderInfo.h"
#include "service/records/VZMantleStoreItem.h"
#include "service/records/VZShopProfileItem.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "support/TextMeasuring.h"
#include "ui/shop/VZShopInfoView.h"
#include "ui/shop/VZShopInfoViewDelegate.h"

namespace {

using nlohmann::json;

// Builds the merchant block from JSON records in its shop and refund forms and checks its frames,
// texts and reactions to taps. The fixture puts each block in the window under fixed text
// measuring, so widths can be worked out by hand. Button taps are sent straight to the control and
// end in a call sheet or in this delegate, which logs the calls in order. Location reports are
// handed to the block directly. Alerts and opened addresses are held by shared objects, so tests
// compare counts taken before and after a step.
struct Recorder : VZShopInfoViewDelegate {
  std::vector<std::string> calls;
  // This is both the answer to clickOnlineService and the switch for logging it. When it is false
  // the call leaves no entry.
  bool answersOnline = true;
  bool clickOnlineService() override {
    if (answersOnline) calls.push_back("clickOnlineService");
    return answersOnline;
  }
  bool clickStoreName() override {
    calls.push_back("clickStoreName");
    return true;
  }
  bool clickRefundOfEnterStore() override {
    calls.push_back("clickRefundOfEnterStore");
    return true;
  }
};

class MerchantBlock : public lqtest::WindowTest {
 protected:
  // The null second argument stands where a mantle shop could go, so the block takes its data from
  // the profile. Fields left out of the JSON are how the tests describe a shop without that value.
  std::shared_ptr<VZShopInfoView> shopForm(const json& fields) {
    auto block = kit::make<VZShopInfoView>();
    block->initWithFrame({0, 0, 375, VZShopInfoView::kShopFormHeight}, nullptr,
                         lq::modelByName<VZShopProfileItem>(fields));
    window->addSubview(block);
    return block;
  }
  // A status text in second place, with an order record after it, selects the refund form.
  std::shared_ptr<VZShopInfoView> refundForm(const json& fields, const std::string& status) {
    auto block = kit::make<VZShopInfoView>();
    block->initWithFrame({0, 100, 375, VZShopInfoView::kRefundFormHeight}, status,
                         lq::modelByName<VZSubscribeOrderInfo>(fields));
    window->addSubview(block);
    return block;
  }
  // The event is sent to the button itself and not through a point in the window, so blocks
  // stacked at the same place by a loop do not get in the way. The enabled check has to be made
  // here, since no touch handling comes before the send. The button must exist.
  static void tap(const std::shared_ptr<kit::Button>& button) {
    if (button->isEnabled()) button->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  }
  lqtest::FixedTextMeasuring fixed;  // a CJK character is its font size wide, a Latin one half
};

TEST_F(MerchantBlock, ThePhoneButtonIsForAShopWithPremises) {
  struct Row {
    json fields;
    bool phone;
  } rows[] = {
      {{{"store_type", 0}}, true}, {{{"store_type", 1}}, false}, {{{"store_type", 2}}, true}, {json::object(), true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fields.dump());
    auto block = shopForm(row.fields);
    EXPECT_EQ(block->onlineServiceButton()->titleForState(kit::ControlStateNormal), "联系客服");
    if (row.phone) {
      ASSERT_TRUE(block->phoneButton());
      // The two buttons share the width between margins of 15 with a gap of 24: (375 - 30 - 24) /
      // 2 = 160.5. The second starts at 15 + 160.5 + 24 = 199.5.
      EXPECT_EQ(block->phoneButton()->frame(), (kit::Rect{15, 101.5, 160.5, 28}));
      EXPECT_EQ(block->onlineServiceButton()->frame(), (kit::Rect{199.5, 101.5, 160.5, 28}));
    } else {
      EXPECT_FALSE(block->phoneButton());
      // Alone, the button is 128 wide and centred: (375 - 128) / 2 = 123.5.
      EXPECT_EQ(block->onlineServiceButton()->frame(), (kit::Rect{123.5, 101.5, 128, 28}));
    }
    EXPECT_EQ(block->titleLabel()->text(), "商家信息");
    EXPECT_EQ(block->shopbackButton()->frame(), (kit::Rect{0, 35.5, 375, 50}));
    EXPECT_EQ(block->addressIcon()->frame(), (kit::Rect{15, 147.5, 10, 13}));
  }
}

TEST_F(MerchantBlock, TheMarkFollowsTheNameWhoseWidthIsCapped) {
  auto shortName = shopForm({{"store_name", "小店"}, {"store_verify", 1}});
  // Two CJK characters at 14 points measure 28, so the name ends at 64 + 28 = 92 and the mark
  // follows 10 further on, at 102.
  EXPECT_EQ(shortName->shopNameLabel()->frame(), (kit::Rect{64, 13, 28, 15}));
  ASSERT_TRUE(shortName->certifiImageView());
  EXPECT_EQ(shortName->certifiImageView()->frame(), (kit::Rect{102, 14, 30, 14}));
  EXPECT_EQ(shortName->starView()->frame(), (kit::Rect{61, 35, 80, 13}));
  EXPECT_TRUE(shortName->starView()->allowIncompleteStar());
  EXPECT_FALSE(shortName->starView()->isUserInteractionEnabled());

  auto longName = shopForm({{"store_name", std::string(60, 'a')}, {"store_verify", 0}});
  // Sixty Latin letters would measure 60 × 7 = 420, far over the cap of 375 - 140 = 235.
  EXPECT_DOUBLE_EQ(longName->shopNameLabel()->frame().size.width, 375 - 140);
  EXPECT_FALSE(longName->certifiImageView());
}

TEST_F(MerchantBlock, CallsOfferTheShopsNumbers) {
  // The numbers are dialled through telprompt addresses, so that scheme is declared as installed
  // before a sheet is used.
  kit::Application::sharedApplication().setInstalledSchemesForTests({"telprompt"});
  struct Row {
    json first, second;
    std::vector<std::string> offered;
  } rows[] = {{"021-1", "139", {"021-1", "139"}},
              {"(null)", "139", {"139"}},
              {"021-1", "null", {"021-1"}},
              {"  ", nullptr, {}},
              {nullptr, nullptr, {}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.first.dump() + row.second.dump());
    json fields = json::object();
    // A null in the table means the key is left out, not that a JSON null is sent to the model.
    if (!row.first.is_null()) fields["store_phone_first"] = row.first;
    if (!row.second.is_null()) fields["store_phone_second"] = row.second;
    auto block = shopForm(fields);
    // Presented alerts pile up over the rows, so an empty row is judged by an unchanged count. An
    // empty list could not be expected after the first row.
    const auto before = kit::Alert::presented().size();
    tap(block->phoneButton());
    if (row.offered.empty()) {
      EXPECT_EQ(kit::Alert::presented().size(), before) << "no number, no sheet";
      continue;
    }
    auto sheet = std::dynamic_pointer_cast<kit::ActionSheet>(kit::Alert::top());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "拨打电话咨询");
    std::vector<std::string> offered;
    for (long i = sheet->firstOtherButtonIndex(); i < sheet->numberOfButtons(); ++i) {
      // The walk runs to the last button, and the cancel button may lie in that range, so it is
      // sorted out by its title.
      if (sheet->buttonTitleAtIndex(i) != "取消") offered.push_back(sheet->buttonTitleAtIndex(i));
    }
    EXPECT_EQ(offered, row.offered);
    auto& app = kit::Application::sharedApplication();
    const auto opened = app.openedURLsForTests().size();
    sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
    EXPECT_EQ(app.openedURLsForTests().size(), opened) << "取消 dials nothing";
    block->clickedButtonAtIndex(*sheet, sheet->firstOtherButtonIndex());
    ASSERT_EQ(app.openedURLsForTests().size(), opened + 1);
    EXPECT_EQ(app.openedURLsForTests().back(), "telprompt://" + row.offered[0]);
  }
}

TEST_F(MerchantBlock, TheDistanceFollowsEachLocationReportWhenTheShopHasCoordinates) {
  auto where = kit::make<kit::Location>();
  where->initWithLatitude(31.2304, 121.4737);
  // The user's position is already known to the shared model before the block is built, yet the
  // label stays empty. It is the report that fills it.
  VZLocationModel::shareIntance()->setUserLocation(where);
  // The shop has the user's latitude and lies 0.03 degrees further east. At 31.23 degrees north
  // that is about 0.03 × 111.3 × 0.855 = 2.86 km, shown as 2.9km.
  auto block = shopForm({{"store_address", "徐汇区1号"}, {"store_latitude", 31.2304}, {"store_longitude", 121.5037}});
  EXPECT_EQ(block->distanceLabel()->text(), "") << "empty until a report";
  EXPECT_EQ(block->distanceLabel()->frame(), (kit::Rect{310, 145.5, 50, 15}));
  EXPECT_EQ(block->shopAddressLabel()->frame(), (kit::Rect{31, 145.5, 259, 15}));
  // The cast picks the locationDelegate part of the block, whose address is the one the model's
  // delegate pointer holds.
  EXPECT_EQ(VZLocationModel::shareIntance()->delegate().get(), static_cast<locationDelegate*>(block.get()))
      << "building the shop form started the location";
  block->didMAlocationSuccess(where);
  EXPECT_EQ(block->distanceLabel()->text(), "2.9km");
  // Five Latin characters at 6 each make 30, plus 10 is 40. The right edge stays at 360, so the
  // left one moves from 310 to 320.
  EXPECT_EQ(block->distanceLabel()->frame(), (kit::Rect{320, 145.5, 40, 15})) << "measured width + 10";
  // The address starts at 31 and stops 20 before the distance, so it grows from 259 to 269 when
  // the distance label shrinks.
  EXPECT_DOUBLE_EQ(block->shopAddressLabel()->frame().size.width, 320 - 20 - 31) << "the address narrows with it";

  // A latitude without a longitude gives no position to measure from, so the same report leaves
  // the label empty.
  auto noCoordinates = shopForm({{"store_latitude", 31.2304}});
  noCoordinates->didMAlocationSuccess(where);
  EXPECT_EQ(noCoordinates->distanceLabel()->text(), "");
}

TEST_F(MerchantBlock, TapsGoToTheDelegateInOrderAndNotAfterTheSnapshotSwitch) {
  auto delegate = std::make_shared<Recorder>();
  // The shop has a number on purpose: a tap on its phone button would normally open a sheet, which
  // gives the silence after the switch something to prove.
  auto block = shopForm({{"store_phone_first", "021-1"}});
  tap(block->onlineServiceButton());
  EXPECT_TRUE(delegate->calls.empty()) << "no delegate, nothing";
  block->setDelegate(delegate);
  tap(block->shopbackButton());
  tap(block->onlineServiceButton());
  // One tap on the online button makes two calls. clickRefundOfEnterStore follows
  // clickOnlineService even though that one answered true.
  EXPECT_EQ(delegate->calls,
            (std::vector<std::string>{"clickStoreName", "clickOnlineService", "clickRefundOfEnterStore"}));

  delegate->calls.clear();
  // From here both buttons stay visible but their taps reach neither the delegate nor the call
  // sheet.
  block->setShotPhoneAndOnlinService();
  const auto sheets = kit::Alert::presented().size();
  tap(block->onlineServiceButton());
  tap(block->phoneButton());
  EXPECT_TRUE(delegate->calls.empty());
  EXPECT_EQ(kit::Alert::presented().size(), sheets);
  EXPECT_FALSE(block->phoneButton()->isHidden());
  EXPECT_FALSE(block->onlineServiceButton()->isHidden());
}

TEST_F(MerchantBlock, TheRefundFormEntersTheShopThroughItsDelegate) {
  auto delegate = std::make_shared<Recorder>();
  delegate->answersOnline = false;
  auto block = refundForm({{"store_name", "指尖花园"}, {"store_phone_second", "139"}}, "退款中");
  block->setDelegate(delegate);
  EXPECT_EQ(block->shopLogoImageView()->frame(), (kit::Rect{15, 10, 33, 33}));
  EXPECT_EQ(block->statusLabel()->frame(), (kit::Rect{300, 19, 60, 15}));
  EXPECT_EQ(block->statusLabel()->text(), "退款中");
  // The name is bounded by the status here: 55 + 225 = 280, which is 20 before the status label at
  // 300.
  EXPECT_EQ(block->shopNameLabel()->frame(), (kit::Rect{55, 19, 225, 15}));
  EXPECT_EQ(block->phoneButton()->frame(), (kit::Rect{15, 53, 160.5, 28}));
  EXPECT_EQ(block->onlineServiceButton()->titleForState(kit::ControlStateNormal), "进入店铺");
  // The title and the stars are not built at all in this form, so their accessors give null, not
  // hidden views.
  EXPECT_FALSE(block->titleLabel());
  EXPECT_FALSE(block->starView());
  tap(block->onlineServiceButton());
  EXPECT_EQ(delegate->calls, std::vector<std::string>{"clickRefundOfEnterStore"});
  // An absent first number stays absent. The second is not moved up into its place.
  EXPECT_EQ(block->phoneNum1(), std::nullopt);
  EXPECT_EQ(block->phoneNum2(), "139");
}

TEST_F(MerchantBlock, AMantleShopWinsOverTheProfile) {
  auto mantle = lq::modelByName<VZMantleStoreItem>(
      {{"store_name", "外层店"}, {"store_type", 1}, {"extinfo", {{"logo", "L"}}}, {"store_verify", 1}});
  auto block = kit::make<VZShopInfoView>();
  // Both records are given and they disagree on the name. Type and verification stand in the
  // mantle record alone, so the missing phone button and the mark must come from it too.
  block->initWithFrame({0, 0, 375, 178}, mantle, lq::modelByName<VZShopProfileItem>({{"store_name", "档案店"}}));
  EXPECT_TRUE(block->isMantleStore());
  EXPECT_EQ(block->shopNameLabel()->text(), "外层店");
  EXPECT_FALSE(block->phoneButton()) << "a virtual shop";
  EXPECT_TRUE(block->certifiImageView());
}

}  // namespace
