// The WeChat stand-in at the desktop: pay, sign-in and share requests show WeChat's development
// sheet, and the outcome comes back as WeChat's does, through a link of the registered application
// that the application hands back to the SDK for its delegate.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "common/ShareSheet.h"
#include "kit/controls/Alert.h"
#include "kit/controls/ImageView.h"
#include "kit/graphics/ImageCV.h"
#include "kit/system/Application.h"
#include "support/DeskChannelHost.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "wechat/WXApi.h"

namespace {

// The application's link entry as the application has it: every link is offered to WeChat.
struct Responses : WXApiDelegate, kit::ApplicationDelegate, std::enable_shared_from_this<Responses> {
  std::vector<std::string> links;
  std::vector<std::string> got;
  std::optional<bool> openURL(kit::Application&, const std::string& url, const std::string&,
                              const nlohmann::json&) override {
    // Recorded before WeChat is asked, so a link it declines is kept too.
    links.push_back(url);
    // shared_from_this needs this object to be owned by a shared_ptr, as the fixture's app is.
    return WXApi::handleOpenURL(url, shared_from_this());
  }
  void onResp(const BaseResp& resp) override {
    // All kinds of answer arrive through this one method, so the kind is taken from the dynamic
    // type. An unlisted type gives "?", which matches no expected answer.
    std::string kind = dynamic_cast<const PayResp*>(&resp)               ? "pay"
                       : dynamic_cast<const SendAuthResp*>(&resp)        ? "auth"
                       : dynamic_cast<const SendMessageToWXResp*>(&resp) ? "share"
                                                                         : "?";
    // A sign-in reads "auth state=s42 code 0" when a code came and "auth state=s42 -2" when none
    // did. The code's own text is left out and just its presence is told.
    if (auto* auth = dynamic_cast<const SendAuthResp*>(&resp))
      kind += " state=" + auth->state + (auth->code.empty() ? "" : " code");
    got.push_back(kind + " " + std::to_string(resp.errCode));
  }
};

// A window with the application registered as wx1234, a delegate that takes its links and a fake
// host behind the sheets. Delegate and host are set on shared objects, so TearDown takes both out
// again before the window goes.
class WXDesk : public lqtest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    WXApi::registerApp("wx1234");
    kit::Application::sharedApplication().setDelegate(app);
    devchannel::setHost(host);
  }
  void TearDown() override {
    devchannel::setHost(nullptr);
    kit::Application::sharedApplication().setDelegate(nullptr);
    WindowTest::TearDown();
  }
  // Chooses on the sheet in front and waits for the answer's link.
  std::string choose(const std::string& button) {
    // got grows through a whole test, so a new answer is known by the count rising above this one.
    const size_t before = app->got.size();
    EXPECT_TRUE(lqtest::deskchannel::choose(button)) << button;
    EXPECT_TRUE(lqtest::runUntil([&] { return app->got.size() > before; }));
    // Without a new answer the result is empty rather than the previous row's answer, which could
    // match the expected one by chance.
    return app->got.size() > before ? app->got.back() : "";
  }
  std::shared_ptr<Responses> app = std::make_shared<Responses>();
  std::shared_ptr<lqtest::deskchannel::FakeHost> host = std::make_shared<lqtest::deskchannel::FakeHost>();
};

// A plain picture of the size, as a share's thumbnail.
kit::ImagePtr thumbnail(int width = 120, int height = 120) {
  // Mat takes rows before columns, hence height first. The fourth channel is 255, so the picture
  // is opaque.
  return kit::imageFromMat(cv::Mat(height, width, CV_8UC4, cv::Scalar(120, 90, 230, 255)));
}

// Carries the prepay id alone; the item and the price on the sheet come from the host's order.
std::shared_ptr<PayReq> payRequest() {
  auto req = std::make_shared<PayReq>();
  req->prepayId = "wxPREPAY";
  return req;
}

// Sets each button of the payment sheet against what the host says when told to settle. The pay
// button reaches the host once, even when the host refuses and the answer turns to -1; the cancel
// and failure buttons never reach it.
TEST_F(WXDesk, APaymentIsSettledBeforeItsSuccessAndEachOutcomeHasItsCode) {
  host->prepayOrder = devchannel::Order{"LQ20261210002", "法式美甲", 9900};
  struct Row {
    const char* button;
    std::optional<std::string> refusal;
    bool unanswered;
    const char* answer;
    size_t settled;
  } rows[] = {
      {"立即支付", std::nullopt, false, "pay 0", 1},
      {"立即支付", "支付金额与订单不符", false, "pay -1", 1},
      // The notice got no answer: WeChat took the payment; the service may not have it yet.
      {"立即支付", std::nullopt, true, "pay 0", 1},
      {"取消", std::nullopt, false, "pay -2", 0},
      {"支付失败", std::nullopt, false, "pay -1", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.button);
    // One host serves all rows, so this list is emptied for each row's count. The asked list is
    // left to grow and must hold five ids after the loop.
    host->settled.clear();
    host->refusal = row.refusal;
    host->unanswered = row.unanswered;
    WXApi::sendReq(payRequest());
    auto sheet = kit::Alert::top();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "微信支付（开发环境）");
    // The order's 9900 must read ￥99.00, so the amount is held in hundredths.
    for (const char* part : {"法式美甲", "LQ20261210002", "￥99.00"})
      EXPECT_NE(sheet->message().find(part), std::string::npos) << part;
    EXPECT_EQ(choose(row.button), row.answer);
    EXPECT_EQ(host->settled.size(), row.settled);
    if (row.settled) {
      // The settlement carries the amount undivided, as 9900, after the channel and the order
      // number.
      EXPECT_EQ(host->settled[0], "weixin LQ20261210002 9900");
    }
  }
  EXPECT_EQ(host->asked, std::vector<std::string>(5, "wxPREPAY"));
  ASSERT_FALSE(app->links.empty());
  // rfind from position 0 can match only at the very start, so this is a prefix test and leaves
  // the rest of the link open.
  EXPECT_EQ(app->links.back().rfind("wx1234://pay/", 0), 0u) << app->links.back();
}

// The host is given no order here. The sheet says so, and its return button answers -1, the same
// code as a failed payment.
TEST_F(WXDesk, AnUnknownPrepayIdIsAFailureAndNothingIsSettled) {
  WXApi::sendReq(payRequest());
  ASSERT_TRUE(kit::Alert::top());
  EXPECT_NE(kit::Alert::top()->message().find("订单不存在或已支付"), std::string::npos);
  EXPECT_EQ(choose("返回"), "pay -1");
  EXPECT_TRUE(host->settled.empty());
}

TEST_F(WXDesk, SignInAndShareAnswerWithTheirOwnResponses) {
  auto auth = std::make_shared<SendAuthReq>();
  auth->scope = "snsapi_userinfo";
  auth->state = "s42";
  WXApi::sendReq(auth);
  ASSERT_TRUE(kit::Alert::top());
  EXPECT_EQ(kit::Alert::top()->title(), "微信（开发环境）");
  // The state set on the request comes back with both outcomes, the code only with consent.
  EXPECT_EQ(choose("同意"), "auth state=s42 code 0");
  WXApi::sendReq(auth);
  EXPECT_EQ(choose("取消"), "auth state=s42 -2");

  auto share = std::make_shared<SendMessageToWXReq>();
  share->scene = WXSceneTimeline;
  share->message = std::make_shared<WXMediaMessage>();
  // Title and description are the same text, yet the Moments sheet must carry it once. The chat
  // test below gives two different texts and expects both.
  share->message->title = "樱花季美甲";
  share->message->description = "樱花季美甲";
  share->message->thumbData = *kit::pngRepresentation(*thumbnail());
  auto page = std::make_shared<WXWebpageObject>();
  page->webpageUrl = "http://127.0.0.1/detail.html?id=1";
  share->message->mediaObject = page;
  for (const auto& [button, answer] : {std::pair{"发送", "share 0"}, {"取消", "share -2"}, {"发送失败", "share -3"}}) {
    WXApi::sendReq(share);
    ASSERT_TRUE(kit::Alert::top());
    EXPECT_EQ(kit::Alert::top()->message(), "分享到朋友圈\n樱花季美甲\nhttp://127.0.0.1/detail.html?id=1")
        << "Moments shows the link's title once";
    EXPECT_EQ(choose(button), answer);
  }
}

// The share sheet shows the picture a share carries where WeChat's composer shows it: the image
// sent, else the link's thumbnail, under the title and above the text, within the sheet; a chat
// shows the description under the title.
TEST_F(WXDesk, AShareSheetShowsItsPictureAboveTheText) {
  auto share = std::make_shared<SendMessageToWXReq>();
  share->scene = WXSceneSession;
  share->message = std::make_shared<WXMediaMessage>();
  share->message->title = "樱花季美甲";
  share->message->description = "来看看我的美甲";
  // The size is 300 by 200 so that the width identifies this picture and the proportions, 300 /
  // 200 = 1.5, can be checked on screen.
  share->message->thumbData = *kit::pngRepresentation(*thumbnail(300, 200));
  WXApi::sendReq(share);
  // The cast proves that the alert in front is a share sheet and gives access to its picture view.
  auto sheet = std::dynamic_pointer_cast<devchannel::ShareSheet>(kit::Alert::top());
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->message(), "发送给朋友\n樱花季美甲\n来看看我的美甲");
  ASSERT_TRUE(lqtest::deskchannel::shownPicture());
  EXPECT_EQ(lqtest::deskchannel::shownPicture()->pixelWidth(), 300);
  const auto* picture = sheet->pictureView().get();
  // The picture's bounds are brought into the sheet's coordinates to be compared with the
  // rectangles of the texts seen on that sheet.
  const kit::Rect shown = picture->convertRect(picture->bounds(), sheet.get());
  kit::Rect title, text;
  for (const auto& seen : lqtest::seenTexts(*sheet)) {
    if (seen.text == sheet->title()) title = seen.rect;
    if (seen.text == sheet->message()) text = seen.rect;
  }
  EXPECT_GE(shown.minY(), title.maxY()) << "under the title";
  EXPECT_LE(shown.maxY(), text.minY()) << "above the text";
  EXPECT_NEAR(shown.width() / shown.height(), 1.5, 0.02) << "its proportions kept";
  EXPECT_LE(shown.height(), devchannel::ShareSheet::kPictureHeight);
  // A frame is already in its superview's coordinates, so it is held against those bounds without
  // conversion.
  EXPECT_TRUE(picture->superview()->bounds().contains(picture->frame())) << "within the sheet";
  EXPECT_TRUE(lqtest::showsReadably(*sheet, {"微信（开发环境）", "来看看我的美甲", "发送"}));
  EXPECT_EQ(choose("取消"), "share -2");

  // An image message shows the image itself; a text message shows no picture.
  auto image = std::make_shared<WXImageObject>();
  image->imageData = *kit::pngRepresentation(*thumbnail(80, 80));
  // The message still has its 300-pixel thumbnail, so a shown width of 80 proves that the image
  // object goes first.
  share->message->mediaObject = image;
  WXApi::sendReq(share);
  ASSERT_TRUE(lqtest::deskchannel::shownPicture());
  EXPECT_EQ(lqtest::deskchannel::shownPicture()->pixelWidth(), 80);
  EXPECT_EQ(choose("取消"), "share -2");
  auto plain = std::make_shared<SendMessageToWXReq>();
  // This request has no media message, so there is neither an image nor a thumbnail to show.
  plain->bText = true;
  plain->text = "来自甲漆坊的分享";
  WXApi::sendReq(plain);
  ASSERT_TRUE(kit::Alert::top());
  EXPECT_FALSE(lqtest::deskchannel::shownPicture());
  EXPECT_EQ(choose("取消"), "share -2");
}

TEST_F(WXDesk, WithoutAHostRequestsShowNoSheetAndOtherLinksAreNotTaken) {
  // SetUp has installed a host, so it must be withdrawn before anything is sent.
  devchannel::setHost(nullptr);
  WXApi::sendReq(payRequest());
  EXPECT_FALSE(kit::Alert::top());
  // The link has the registered wx1234 scheme and the form of a payment answer, and still must be
  // declined without a call to the delegate.
  EXPECT_FALSE(WXApi::handleOpenURL("wx1234://pay/?returnKey=&ret=0", app)) << "no answer is waiting for a link";
  EXPECT_TRUE(app->got.empty());
}

}  // namespace
