// What the group-deal page does when the user acts: the QR card's save, cancelling and paying an
// order, sharing, the chats with the shop's owner and the calls.
#include <opencv2/core.hpp>

#include "DealPageFixture.h"
#include "chat/VZChatViewController.h"
#include "kit/controls/Alert.h"
#include "kit/controls/ImageView.h"
#include "kit/graphics/ImageCV.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/system/Application.h"
#include "order/deals/VZOrderConfirmController.h"
#include "order/deals/VZSummitOrderController.h"
#include "service/records/VZRedPacketItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZUserInfoItem.h"
#include "share/VZSnsModel.h"
#include "support/NotificationCounter.h"
#include "ui/deal/VZTopBuyView.h"
#include "ui/share/ButtonView.h"
#include "ui/share/VZActivityView.h"
#include "ui/shop/VZShopQRCodeView.h"
#include "wechat/WXApi.h"

namespace dealtest {
namespace {

class DealActions : public DealPageTest {
 protected:
  // The QR card of a code, with its picture loaded.
  std::shared_ptr<VZShopQRCodeView> openCard(const std::string& code = "5550001") {
    // For a code the page refuses there is no card, and the helper returns null before touching
    // one.
    page->clickQRCodeActinWith(code);
    auto card = page->qrCodeView();
    if (!card) return nullptr;
    lqtest::clock().advance(0.3);
    // A small opaque black picture is put in by hand, so that saving has something to store
    // without a picture being loaded.
    card->codeImageView()->setImage(kit::imageFromMat(cv::Mat(8, 8, CV_8UC4, cv::Scalar(0, 0, 0, 255))));
    return card;
  }
  // Closes through the page's own tap handler, so that the page lets go of the card too. The clock
  // then runs past the closing animation.
  void closeCard() {
    page->codeTapGesture();
    lqtest::clock().advance(0.3);
  }
  // Sets the answer the shared photo library gives to a request for access. It holds until it is
  // set again.
  static void allowAlbum(bool allowed) {
    kit::PhotoLibrary::shared().setAuthorizationStatusForTests(allowed ? kit::PhotoAuthorizationStatus::Authorized
                                                                       : kit::PhotoAuthorizationStatus::Denied);
  }
  template <class T>
  std::shared_ptr<T> top() const {
    // Null when the top page is of another kind, so a false result also serves to show that a page
    // did not open.
    return std::dynamic_pointer_cast<T>(nav->topViewController());
  }
};

TEST_F(DealActions, TheQrCardSavesOnceAfterASuccessAndAgainAfterAFailureOrOnANewCard) {
  openOrder(0, orderAnswer({1, 1}));
  // The text "(null)" is refused as a code, although it is not empty.
  page->clickQRCodeActinWith("(null)");
  EXPECT_FALSE(page->qrCodeView()) << "no card for an invalid code";
  auto card = openCard();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->window(), window);
  EXPECT_DOUBLE_EQ(card->alpha(), 1.0);

  allowAlbum(false);
  // A refused save must not mark the card as saved, or the next tap would be turned away.
  card->downloadTapped();
  ASSERT_TRUE(lqtest::runUntil([&] { return tipText() == "保存失败"; }));
  // Lets the failure tip go, so that the tip read next belongs to the next tap.
  lqtest::clock().advance(2);
  allowAlbum(true);
  card->downloadTapped();
  ASSERT_TRUE(lqtest::runUntil([&] { return tipText() == "保存成功"; }));
  // Counted after the first success, as the library is shared and may hold earlier pictures. The
  // third tap must leave this number unchanged.
  const size_t saved = kit::PhotoLibrary::shared().assetPaths().size();
  lqtest::clock().advance(2);
  card->downloadTapped();
  EXPECT_EQ(tipText(), "图片已保存");
  EXPECT_EQ(kit::PhotoLibrary::shared().assetPaths().size(), saved);

  closeCard();
  EXPECT_FALSE(card->superview());
  EXPECT_FALSE(page->qrCodeView());
  lqtest::clock().advance(2);
  // Whether a picture has been saved is remembered per card, so a new card starts afresh and adds
  // exactly one picture.
  auto second = openCard("5550002");
  second->downloadTapped();
  ASSERT_TRUE(lqtest::runUntil([&] { return tipText() == "保存成功"; }));
  EXPECT_EQ(kit::PhotoLibrary::shared().assetPaths().size(), saved + 1) << "a new card saves again";
  closeCard();
}

TEST_F(DealActions, CancellingPopsOnlyOnDoneAndEveryAnswerReloadsTheLists) {
  // Only the content "done" counts as cancelled. Any other answer, even null, gives the failure
  // tip and keeps the page, but the notification is still posted once.
  struct Row {
    json answerContent;
    bool pops;
    const char* tip;
  } rows[] = {{"done", true, "订单已经取消"}, {"fail", false, "取消订单失败"}, {json(nullptr), false, "取消订单失败"}};
  for (const auto& row : rows) {
    openOrder(1, orderAnswer({0}));
    page->cancelOrderalert();
    auto alert = kit::Alert::top();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "一旦取消订单，将不能恢复");
    EXPECT_EQ(alert->transitionStyle(), kit::Alert::kTransitionBounce);
    // Set before the click, because the click sends the request.
    service.onJson("api/cancel_order", answer(row.answerContent));
    // Made anew for each row, so that its count starts from 0.
    lqtest::NotificationCounter cancelled("CancelGroupOrderSuccessName");
    // The service keeps counting across the rows, so the wait is for one request more than before.
    const size_t before = service.requestCount("api/cancel_order");
    alert->clickButtonAtIndex(1);
    ASSERT_TRUE(waitFor("api/cancel_order", before + 1));
    EXPECT_EQ(requestsTo("api/cancel_order").back().field("order_id"), "A100");
    ASSERT_TRUE(lqtest::runUntil([&] { return cancelled.count == 1; })) << row.tip;
    EXPECT_EQ(tipText(), row.tip);
    lqtest::clock().advance(1);
    // The page leaves a moment after the tip appears, hence the second on the clock. The
    // comparison reads as "still on top exactly when this row does not pop".
    EXPECT_EQ(nav->topViewController() == page, !row.pops) << row.tip;
    lqtest::clock().advance(2);
    window->setHidden(true);
  }
  // A failed request posts nothing and the page stays.
  openOrder(1, orderAnswer({0}));
  service.on("api/cancel_order", {500, "{}"});
  lqtest::NotificationCounter cancelled("CancelGroupOrderSuccessName");
  // Called directly, without the question to the user, as only the failed request matters here.
  page->cancelOrder();
  // The three rows above sent one request each, so this is the fourth.
  ASSERT_TRUE(waitFor("api/cancel_order", 4));
  // Gives a wrongly posted notification the time to arrive before the count is checked.
  settle();
  EXPECT_EQ(cancelled.count, 0);
  EXPECT_EQ(nav->topViewController(), page);
}

TEST_F(DealActions, PayingHandsOverARedPacketOnlyForAPositiveValue) {
  // No value, 0 and the text "0.00" all mean that no red packet was used, so the amount is
  // compared as a number. A positive amount is handed over as plain text without padding: 5
  // becomes "5", not "5.00".
  struct Row {
    json redPrice;
    std::optional<std::string> handed;
  } rows[] = {{json(nullptr), std::nullopt}, {0, std::nullopt}, {"0.00", std::nullopt}, {5, "5"}, {"2.5", "2.5"}};
  for (const auto& row : rows) {
    openOrder(1, orderAnswer({0}), orderRow({{"red_price", row.redPrice}}));
    page->payOrder();
    auto confirm = top<VZOrderConfirmController>();
    ASSERT_TRUE(confirm) << row.redPrice.dump();
    EXPECT_EQ(confirm->orderCount(), "3");
    EXPECT_EQ(confirm->orderType(), "coupons");
    EXPECT_EQ(confirm->orderID(), "A100");
    EXPECT_TRUE(confirm->rePay());
    // The confirm page works on the page's own record, not on a copy.
    EXPECT_EQ(confirm->orderInfo(), page->item());
    if (row.handed) {
      ASSERT_TRUE(confirm->userRed()) << row.redPrice.dump();
      EXPECT_EQ(confirm->userRed()->red_value, row.handed);
    } else {
      EXPECT_FALSE(confirm->userRed()) << row.redPrice.dump();
    }
    window->setHidden(true);
  }
}

TEST_F(DealActions, BuyingOpensTheSubmitPageWithTheLoadedDeal) {
  openDeal();
  page->buyView()->buyVouchers();
  auto submit = top<VZSummitOrderController>();
  ASSERT_TRUE(submit);
  // Compared by pointer: the submit page gets the deal object that was loaded here.
  EXPECT_EQ(submit->item(), page->item());
}

TEST_F(DealActions, SharingNeedsTheNetworkAndWeChat) {
  openDeal();
  // The network is checked before the share sheet is built, so without one there is a tip and no
  // sheet. WeChat is checked later, when a button is tapped, so the sheet opens even where it is
  // not installed.
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  page->share();
  EXPECT_EQ(tipText(), "您当前没有网络,请检查您的网络!~");
  EXPECT_FALSE(page->activityView());
  lqtest::clock().advance(3);
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  WXApi::setInstalledForTests(false);
  page->share();
  ASSERT_TRUE(page->activityView());
  // The list of shares belongs to a shared model and may not be empty, so the checks count from
  // here.
  const size_t before = VZSnsModel::shareInstance()->bannerSharesForTests().size();
  page->activityView()->buttonViews()[0]->buttonTapped();
  EXPECT_EQ(tipText(), "您当前没有安装微信!~");
  EXPECT_EQ(VZSnsModel::shareInstance()->bannerSharesForTests().size(), before);
  WXApi::setInstalledForTests(true);
  page->activityView()->buttonViews()[0]->buttonTapped();
  page->activityView()->buttonViews()[1]->buttonTapped();
  const auto& shares = VZSnsModel::shareInstance()->bannerSharesForTests();
  ASSERT_EQ(shares.size(), before + 2);
  for (size_t i : {before, before + 1}) {
    // Compares the path and the deal's id and leaves the start of the address open.
    EXPECT_TRUE(shares[i].url.ends_with("/GroupPurchase/groupdetails.html?id=31")) << shares[i].url;
    EXPECT_EQ(shares[i].title, "【团购】甲漆坊天河店 开团啦～姐妹们，速来抢！仅售35元！");
  }
  // The flag reads contrary to its name: the first button, for Moments, sets isFriend, and the
  // second, for a single friend, does not.
  EXPECT_TRUE(shares[before].isFriend) << "微信朋友圈";
  EXPECT_FALSE(shares[before + 1].isFriend) << "微信好友";
  // The flag is shared, so it is put back for later tests.
  WXApi::setInstalledForTests(false);
}

TEST_F(DealActions, ChatsOpenOnlyForAnOwnerWithAnId) {
  openDeal();
  // Not logged in: the login screen; logged in: the owner's conversation.
  page->clickOnlineService();
  EXPECT_FALSE(top<VZChatViewController>());
  logIn();
  page->clickOnlineService();
  auto chat = top<VZChatViewController>();
  ASSERT_TRUE(chat);
  // The conversation's id is the letter b followed by the owner's user id: 900 gives "b900".
  EXPECT_EQ(chat->targetId(), "b900");
  EXPECT_EQ(chat->title(), "店长小鹿");
  // Back to the deal page, or the next check for it on top would fail because of the first chat.
  nav->popToViewController(page, false);
  // The shop block's owner without an id, and the appointment chats without a chat shop: nothing.
  page->item()->store_info->store_owner_info->user_id.reset();
  page->item()->store_info->ownerItem.reset();
  page->clickOnlineService();
  page->nailAppointmentBtnClick();
  EXPECT_EQ(nav->topViewController(), page);
  // The appointment chat uses the shop set here and not the deal's own, whose owner still has no
  // id.
  auto shop = kit::make<VZShopProfileItem>();
  shop->ownerItem = kit::make<VZUserInfoItem>();
  shop->ownerItem->user_id = 901;
  page->setChatStoreItem(shop);
  page->nailAppointmentBtnClick();
  chat = top<VZChatViewController>();
  ASSERT_TRUE(chat);
  EXPECT_EQ(chat->targetId(), "b901");
}

// The numbers offered are those of the shop handed over by the opener. That is why the page is
// built by hand, with the shop set before the push.
TEST_F(DealActions, TheCallSheetOffersTheOpenersNumbersOnce) {
  struct Row {
    json first, second;
    std::vector<std::string> offered;
  } rows[] = {
      {"020-1", "020-1", {"020-1"}},
      {"020-1", "020-2", {"020-1", "020-2"}},
      {"(null)", "020-2", {"020-2"}},
      {nullptr, "", {}},
  };
  for (const auto& row : rows) {
    service.onJson("mapi/get_coupons_info", answer(dealAnswer()));
    auto shop =
        lq::modelByName<VZShopProfileItem>(json{{"store_phone_first", row.first}, {"store_phone_second", row.second}});
    auto vc = kit::make<VZVoucherController>();
    vc->initWithShowBackButton(true);
    vc->setCouponsID(31);
    vc->setStore_item(shop);
    push(vc);
    // Waits for the deal to be loaded and shown before the call button is used.
    ASSERT_TRUE(lqtest::runUntil([&] { return page->detailView() != nullptr; }));
    page->contactPhoneBtnClick();
    auto shown = kit::Alert::presented();
    if (row.offered.empty()) {
      EXPECT_TRUE(shown.empty());
      EXPECT_EQ(tipText(), "该店还没有电话~");
    } else {
      ASSERT_FALSE(shown.empty());
      auto sheet = shown.back();
      std::vector<std::string> titles;
      // The cancel button is one of the sheet's buttons, so it is skipped to leave just the
      // numbers.
      for (long i = 0; i < sheet->numberOfButtons(); ++i)
        if (i != sheet->cancelButtonIndex()) titles.push_back(sheet->buttonTitleAtIndex(i));
      EXPECT_EQ(titles, row.offered) << row.first.dump();
      auto& app = kit::Application::sharedApplication();
      // The application keeps a running list of opened addresses, so its length before the tap is
      // the measure.
      const size_t before = app.openedURLsForTests().size();
      sheet->clickButtonAtIndex(sheet->cancelButtonIndex());
      EXPECT_EQ(app.openedURLsForTests().size(), before) << "取消 dials nothing";
    }
    // Lets the tip go before the next row opens its page.
    lqtest::clock().advance(3);
    window->setHidden(true);
  }
}

}  // namespace
}  // namespace dealtest
