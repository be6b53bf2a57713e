// The recharge cards page with its card rows, and the redeem page it keeps.
#include <nlohmann/json.hpp>

#include "WalletScreenFixture.h"
#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/core/Clock.h"
#include "kit/lists/CollectionView.h"
#include "kit/stores/Settings.h"
#include "kit/views/Input.h"
#include "lq/DeviceIdentifier.h"
#include "lq/data/Model.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "service/orders/VZRechargebleCardItem.h"
#include "service/parsing/VZApiParser.h"
#include "support/ScreenCheck.h"
#include "support/ServiceFixture.h"
#include "support/TextMeasuring.h"
#include "wallet/balance/VZCardsCell.h"
#include "wallet/balance/VZExchangeVC.h"
#include "wallet/balance/VZRechargeSucVC.h"
#include "wallet/balance/VZRechargeVC.h"
#include "wallet/balance/VZRechargeableCardsVC.h"

namespace wallettest {
namespace {

// SetUp stores this key in the settings and the signature test appends it to the text it hashes;
// both must use the same value or the digests differ.
constexpr char kRedeemKey[] = "ZYXWVUTSRQPONMLKJIHGFEDCBA987654";

// Ids count up from first, while names and amounts depend on the position alone: cards(2, 50)
// gives ids 50 and 51 with amounts 100 and 101. A different first therefore marks a new batch by
// its ids.
json cards(int count, int first = 1) {
  json list = json::array();
  for (int i = 0; i < count; ++i)
    list.push_back(card(first + i, std::to_string(100 + i) + "元充值卡", 100 + i, 100 + i));
  return list;
}

class RechargeCardsTest : public WalletScreenTest {
 protected:
  // Defaults for a logged-in user with three cards on sale. Tests that need another list register
  // it before open(), since opening the page already fetches it.
  void SetUp() override {
    WalletScreenTest::SetUp();
    kit::Settings::shared().setForTests("redeem_signing_key", kRedeemKey);
    service.onJson("mapi/get_gift_card_list", answer(cards(3)));
    service.onJson("mapi/get_activity_banners", answer(json::array()));
  }
  // Pushes the cards page and waits until its list is loaded. expectedCards has to match the
  // registered answer or the wait fails. With 0 the size fits from the start, so the request count
  // and the end of loading have to show that the answer came.
  void open(int64_t fromType = 0, size_t expectedCards = 3) {
    page = kit::make<VZRechargeableCardsVC>();
    page->initWithShowBackButton(true);
    page->setRechargeCardsFromType(fromType);
    push(page);
    ASSERT_TRUE(waitFor("mapi/get_gift_card_list", 1));
    ASSERT_TRUE(lqtest::runUntil([&] { return page->cardsList().size() == expectedCards && loading().empty(); }));
  }
  // Gives null when the tap did not lead to the redeem page, so callers check the result before
  // using it.
  std::shared_ptr<VZExchangeVC> openRedeem() {
    kit::input::tap(page->rightBtn());
    settle();
    return std::dynamic_pointer_cast<VZExchangeVC>(nav->topViewController());
  }
  // The text is set before the event is sent, so whatever handles the edit reads the new code.
  void type(const std::shared_ptr<VZExchangeVC>& redeem, const std::string& text) {
    redeem->codeField()->setText(text);
    redeem->codeField()->sendActionsForControlEvents(kit::ControlEventEditingChanged);
  }

  std::shared_ptr<VZRechargeableCardsVC> page;
};

TEST_F(RechargeCardsTest, PagesTwentyCardsAtATimeAndRefreshReplacesTheList) {
  // The first answer is a full page of 20, the size asked for, so there may be more; the second is
  // empty and ends the paging.
  service.onSequence("mapi/get_gift_card_list", {{200, answer(cards(20))}, {200, answer(cards(0))}});
  open(0, 20);
  EXPECT_EQ(requestsTo("mapi/get_gift_card_list")[0].field("page_size"), "20");
  EXPECT_EQ(requestsTo("mapi/get_gift_card_list")[0].field("page_index"), "0");
  EXPECT_EQ(page->cardsCollectionView()->numberOfItemsInSection(0), 20);
  page->refreshFooter()->beginRefreshing();
  ASSERT_TRUE(waitFor("mapi/get_gift_card_list", 2));
  // The empty page must switch the footer to its final state and leave the 20 loaded cards alone.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->refreshFooter()->state() == lq::RefreshState::NoMoreData; }));
  EXPECT_EQ(requestsTo("mapi/get_gift_card_list")[1].field("page_index"), "1");
  EXPECT_EQ(page->cardsList().size(), 20u);

  // Two cards with ids from 50. After the refresh a size of 2, not 22, and a first id of 50 show
  // that the list was replaced, and the page index is back at 0.
  service.onJson("mapi/get_gift_card_list", answer(cards(2, 50)));
  page->refreshHeader()->beginRefreshing();
  ASSERT_TRUE(waitFor("mapi/get_gift_card_list", 3));
  ASSERT_TRUE(lqtest::runUntil([&] { return page->cardsList().size() == 2; }));
  EXPECT_EQ(requestsTo("mapi/get_gift_card_list")[2].field("page_index"), "0");
  EXPECT_EQ(page->cardsList()[0]->gcard_id, 50);
}

TEST_F(RechargeCardsTest, NoCardsForSaleShowsTheEmptyText) {
  service.onJson("mapi/get_gift_card_list", answer(json::array()));
  open(0, 0);
  ASSERT_TRUE(page->emptyLabel());
  EXPECT_FALSE(page->emptyLabel()->isHidden());
  EXPECT_EQ(page->emptyLabel()->text(), "暂时没有余额卡可以购买~~");
}

TEST_F(RechargeCardsTest, BuyingAndRedeemingAskForALoginFirst) {
  // The session is dropped before the page opens: the list still loads without a user, and just
  // buying and redeeming are held back.
  GlobalDataModel::sharedInstance()->setUserSession(std::nullopt);
  open();
  page->didSelectItemAtIndexPath(*page->cardsCollectionView(), {0, 0});
  settle();
  EXPECT_EQ(nav->topViewController(), page);
  // Cleared between the two tries, so that the redeem tap does not run with the first login still
  // marked as showing.
  GlobalDataModel::sharedInstance()->setIsShowingLogin(false);
  kit::input::tap(page->rightBtn());
  settle();
  EXPECT_EQ(nav->topViewController(), page);
  // Without a login the redeem page is not even created, let alone pushed.
  EXPECT_FALSE(page->exchangeVC());
}

TEST_F(RechargeCardsTest, ACardOpensItsRechargePageAndTheRedeemPageIsKept) {
  open(1);
  // Ids start at 1, so item 1 is the card with id 2. The source type given to open() must arrive
  // on the recharge page, and later on the redeem page too.
  page->didSelectItemAtIndexPath(*page->cardsCollectionView(), {0, 1});
  settle();
  auto recharge = std::dynamic_pointer_cast<VZRechargeVC>(nav->topViewController());
  ASSERT_TRUE(recharge);
  EXPECT_EQ(recharge->item()->gcard_id, 2);
  EXPECT_EQ(recharge->rechargeCardsFromType(), 1);
  nav->popToViewController(page, false);
  settle();

  auto redeem = openRedeem();
  ASSERT_TRUE(redeem);
  EXPECT_EQ(redeem->rechargeCardsFromType(), 1);
  type(redeem, "ABCD");
  nav->popToViewController(page, false);
  settle();
  // Compares pointers: the second tap has to push the same object again, which is why the
  // half-typed "ABCD" is still there.
  EXPECT_EQ(openRedeem(), redeem);
  EXPECT_EQ(redeem->codeField()->text(), "ABCD");
}

TEST_F(RechargeCardsTest, TheCardRowShowsNameValueAndCallToAction) {
  // Has to live until the end of the test, because every layout below relies on its fixed
  // character widths.
  lqtest::FixedTextMeasuring measuring;
  auto cell = kit::make<VZCardsCell>();
  cell->initWithFrame({0, 0, 375, 48});
  auto item = lq::modelOfClass<VZRechargebleCardItem>(card(1, "春季卡", 100, 100));
  cell->dataWithItem(item);
  cell->layoutIfNeeded();
  EXPECT_EQ(cell->valueDisL()->text(), "面额");
  EXPECT_EQ(cell->cardValueL()->text(), "100.00元");
  EXPECT_EQ(cell->rechargeNowL()->text(), "立即充值");
  EXPECT_EQ(cell->cardTitleL()->text(), "春季卡");
  // Fixed metrics: a CJK character is one font size wide, any other half of it.
  EXPECT_EQ(cell->valueDisL()->frame(), kit::Rect(15, 0, 28, 48));
  // The caption ends at 15 + 28 = 43, and a gap of 3 points gives 46.
  EXPECT_EQ(cell->cardValueL()->frame().x(), 46);
  EXPECT_EQ(cell->cardTitleL()->frame().x(), cell->cardValueL()->frame().maxX() + 3);
  // The arrow ends at 353 + 7 = 360, 15 points from the right edge, and (48 - 13) / 2 = 17.5
  // centres it in the row. The call to action ends 6 points before it, at 347.
  EXPECT_EQ(cell->disclosureIndicator()->frame(), kit::Rect(353, 17.5, 7, 13));
  EXPECT_EQ(cell->rechargeNowL()->frame().maxX(), 353 - 6);
  // Half a point high and starting at 47.5, the line closes exactly on the row's lower edge at 48.
  EXPECT_EQ(cell->separateLine()->frame(), kit::Rect(0, 47.5, 375, 0.5));
  // A long name stays inside its label; the call to action does not move.
  cell->dataWithItem(lq::modelOfClass<VZRechargebleCardItem>(card(2, std::string(60, 'N'), 5, 5)));
  cell->layoutIfNeeded();
  EXPECT_EQ(cell->rechargeNowL()->frame().maxX(), 353 - 6);
  EXPECT_LE(cell->cardTitleL()->frame().x(), cell->rechargeNowL()->frame().x());
  EXPECT_EQ(cell->cardValueL()->text(), "5.00元");
}

TEST_F(RechargeCardsTest, SubmitNeedsSixteenCharactersThatAreNotAllBlank) {
  open();
  auto redeem = openRedeem();
  ASSERT_TRUE(redeem);
  // The Chinese sample is 16 characters long but 48 bytes in UTF-8. Fifteen letters are too short,
  // and sixteen blanks are long enough but still refused.
  struct Row {
    std::string text;
    bool enabled;
  } rows[] = {{std::string(15, 'a'), false},
              {std::string(16, ' '), false},
              {std::string(16, 'a'), true},
              {"兑换码兑换码兑换码兑换码兑换码兑", true},
              {"", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    type(redeem, row.text);
    EXPECT_EQ(redeem->summitBtn()->isEnabled(), row.enabled);
    // The colour must change together with the enabled state, in both directions, as the rows run
    // on one page.
    EXPECT_EQ(redeem->summitBtn()->backgroundColor(), colorWithHex(row.enabled ? 0xFF4770 : 0xF89BB3));
  }
}

TEST_F(RechargeCardsTest, TheCodeIsSentCleanedAndSignedAndOpensTheSuccessPage) {
  service.onJson("mapi/recharge_by_gift_card_code", answer(card(3, "500元充值卡", 500, 50)));
  open(1);
  auto redeem = openRedeem();
  ASSERT_TRUE(redeem);
  // Typed with 19 characters; without the three blanks and in upper case, 16 are sent.
  type(redeem, "lq88 88ab cdef 1234");
  // The fraction is .75 so that cutting and rounding give different results: "ts" must be
  // 1700000000, not 1700000001. The clock is set right before the tap that reads it.
  lqtest::clock().setDate(1700000000.75);
  kit::input::tap(redeem->summitBtn());
  ASSERT_TRUE(waitFor("mapi/recharge_by_gift_card_code", 1));
  const auto sent = requestsTo("mapi/recharge_by_gift_card_code")[0];
  EXPECT_EQ(sent.field("secret_code"), "LQ8888ABCDEF1234");
  EXPECT_EQ(sent.field("ts"), "1700000000");
  EXPECT_EQ(sent.field("user_id"), "501");
  // The signed text joins each name directly to its value: api_ver, secret_code, ts and user_id in
  // alphabetical order, then lq_dt, and the key last. Any other order gives another digest.
  // api_ver and lq_dt are copied from the request itself, so the checks below test them
  // separately.
  const std::string text = "api_ver" + sent.field("api_ver") +
                           "secret_codeLQ8888ABCDEF1234ts1700000000user_id501lq_dt" + sent.field("lq_dt") + kRedeemKey;
  EXPECT_EQ(sent.field("lq_sign"), svc::referenceMd5(text));
  EXPECT_EQ(sent.field("lq_dt"), lq::DeviceIdentifier::value());
  EXPECT_FALSE(sent.field("api_ver").empty());

  ASSERT_TRUE(lqtest::runUntil(
      [&] { return std::dynamic_pointer_cast<VZRechargeSucVC>(nav->topViewController()) != nullptr; }));
  settle();
  auto success = std::dynamic_pointer_cast<VZRechargeSucVC>(nav->topViewController());
  // The card has the amounts 500 and 50; the page must show the second, which is the value
  // credited, not the price.
  EXPECT_EQ(success->chargeDetailL()->text(), "本次充值金额为50.00元!");
  EXPECT_EQ(success->rechargeSuccFromType(), 1);
}

TEST_F(RechargeCardsTest, TheReturnKeySendsShortCodesButOneRequestAtATime) {
  // Held requests stay unanswered until released, which keeps the first redeem pending while the
  // test tries to start others.
  service.hold("mapi/recharge_by_gift_card_code");
  open();
  auto redeem = openRedeem();
  ASSERT_TRUE(redeem);
  // Ten characters leave the button disabled, but the Return key does not go by the
  // sixteen-character rule and sends them.
  type(redeem, "abcdefghij");
  EXPECT_FALSE(redeem->summitBtn()->isEnabled());
  EXPECT_TRUE(redeem->textFieldShouldReturn(*redeem->codeField()));
  // The first request has to be under way before the further tries, or they would not meet a
  // pending one.
  ASSERT_TRUE(service.waitForHeld("mapi/recharge_by_gift_card_code", 1));
  redeem->textFieldShouldReturn(*redeem->codeField());
  type(redeem, "abcdefghijklmnop");
  kit::input::tap(redeem->summitBtn());
  // The condition never holds, so this just runs the loop for 0.2 s and gives an unwanted second
  // request time to arrive before the count.
  lqtest::runUntil([] { return false; }, 0.2);
  EXPECT_EQ(service.heldCount("mapi/recharge_by_gift_card_code"), 1u);
  service.release("mapi/recharge_by_gift_card_code", 0,
                  lqtest::LoopbackService::Response{200, refusal("0", "兑换码不存在")});
  ASSERT_TRUE(waitForTip("兑换码不存在"));
  // The refusal belongs to the first, short code; the text typed while it was pending must survive
  // it.
  EXPECT_EQ(redeem->codeField()->text(), "abcdefghijklmnop");
  service.unhold("mapi/recharge_by_gift_card_code");
  clearTip();
  // After the refusal the same button sends again. The count of 2 includes the request that was
  // held.
  kit::input::tap(redeem->summitBtn());
  EXPECT_TRUE(waitFor("mapi/recharge_by_gift_card_code", 2));
}

TEST_F(RechargeCardsTest, BlankCodesAndNoNetworkSendNothing) {
  open();
  auto redeem = openRedeem();
  ASSERT_TRUE(redeem);
  type(redeem, "    ");
  // Blanks leave the button disabled, so the Return key is the way to reach this tip.
  redeem->textFieldShouldReturn(*redeem->codeField());
  EXPECT_TRUE(waitForTip("请输入正确的兑换码！"));
  clearTip();
  // Cut off after the pages have loaded and the blank code was tried, so the first tip cannot come
  // from the network check. The code typed next is long enough, which leaves the network as the
  // one reason to stop.
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  type(redeem, "abcdefghijklmnop");
  kit::input::tap(redeem->summitBtn());
  EXPECT_TRUE(waitForTip("您当前没有网络,请检查您的网络"));
  EXPECT_EQ(service.requestCount("mapi/recharge_by_gift_card_code"), 0u);
}

TEST_F(RechargeCardsTest, DrawnReadably) {
  open();
  lqtest::clock().advance(1);
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(
      *window, {"余额充值", "兑换", "选择充值金额", "充值说明", "面额", "100.00元", "100元充值卡", "立即充值"}));
  auto redeem = openRedeem();
  ASSERT_TRUE(redeem);
  lqtest::clock().advance(1);
  window->layoutIfNeeded();
  // The code field reaches one point past each side of the screen, so that only its top and
  // bottom lines show; its placeholder is drawn inside, after the 15-point margin.
  bool placeholderSeen = false, submitSeen = false;
  // Goes through the texts one by one because the placeholder needs its own rule: its field is
  // wider than the screen, so its rectangle is compared instead of its reported problem.
  for (const auto& seen : lqtest::seenTexts(*window)) {
    if (seen.text == "请输入您的充值序列号") {
      placeholderSeen = true;
      EXPECT_EQ(seen.rect, kit::Rect(-1, 84, 377, 45));
      continue;
    }
    submitSeen |= seen.text == "提交";
    EXPECT_TRUE(seen.problem.empty()) << seen.text << ": " << seen.problem;
  }
  // Without these two flags the loop would also pass if the texts were not drawn at all.
  EXPECT_TRUE(placeholderSeen);
  EXPECT_TRUE(submitSeen);
}

}  // namespace
}  // namespace wallettest
