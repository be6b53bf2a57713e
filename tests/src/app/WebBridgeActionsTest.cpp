/*
 * Tests the bridge between a web page and the app. A page follows a link whose scheme names an
 * action and whose payload is JSON; the action opens a screen or gathers data, and its answer
 * comes back as a script that calls the function named under "callback". The tests build links
 * with actionLink(), play the part of the opened screen, and read the answers with takeScripts().
 * Whether the page is an own or a foreign one decides if personal actions run at all. Session,
 * location, photo library and system version are shared by the process, so tests set them before
 * following a link.
 */
#include <gtest/gtest.h>

#include <functional>

#include <opencv2/core.hpp>

#include "WebPageFixture.h"
#include "amap/AMapSearchAPI.h"
#include "chat/VZChatViewController.h"
#include "deal/VZVoucherController.h"
#include "evaluation/VZEditEvaluateController.h"
#include "goods/VZOrderGoodsDetailVC.h"
#include "kit/core/Log.h"
#include "kit/graphics/ImageCV.h"
#include "kit/media/ImagePickerController.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/screens/NavigationItem.h"
#include "kit/stores/Settings.h"
#include "kit/system/Device.h"
#include "kit/views/Input.h"
#include "location/VZShopLocationController.h"
#include "order/VZOrderGoodsDetailShotVC.h"
#include "pay/VZOrderPayMoneyVC.h"
#include "service/location/VZLocationModel.h"
#include "service/session/GlobalDataModel.h"
#include "shop/VZStoreDetailController.h"
#include "support/LoopbackService.h"
#include "support/ServiceEnvironment.h"
#include "tryon/camera/VZCameraMainViewController.h"
#include "tutorial/VZDetailImageTextViewController.h"
#include "ui/photo/VZSelectImageTypeView.h"
#include "ui/shop/VZShopQRCodeView.h"

namespace {

using nlohmann::json;
using webtest::actionLink;
using webtest::kForeignPage;
using webtest::kOwnPage;
using webtest::replyOf;

class WebBridgeActions : public webtest::WebPage {
 protected:
  // Opens an own page and lets it finish. The scripts run during loading are taken away, so that
  // later counts hold answers only.
  void openOwn() {
    open(kOwnPage);
    finish();
    takeScripts();
  }
  // The same for a foreign page, for which the actions on personal data are refused while plain
  // navigation still works.
  void openForeign() {
    open(kForeignPage);
    finish();
    takeScripts();
  }
  // Takes the chosen city and the city of the position separately, because the answer depends on
  // whether they agree. Province, district and coordinates stay fixed.
  void locate(const std::string& selected, const std::string& located) {
    GlobalDataModel::sharedInstance()->setUser_selected_city(selected);
    auto location = VZLocationModel::shareIntance();
    location->setCity(located);
    location->setProvince(std::string("北京"));
    location->setDistrict(std::string("朝阳"));
    auto fix = kit::make<kit::Location>();
    fix->initWithLatitude(39.9, 116.4);
    location->setUserLocation(fix);
  }
  // Settles first, so a push still under way is finished. The result is null when the top screen
  // has another type, which lets a test use it to show that nothing was opened.
  template <class T>
  std::shared_ptr<T> top() {
    settle();
    return std::dynamic_pointer_cast<T>(nav->topViewController());
  }
};

TEST_F(WebBridgeActions, PayloadRuleFollowsTheSystemVersion) {
  openOwn();
  // A percent-encoded JSON object with a store_id of 12.
  const std::string encoded = "%7B%22callback%22%3A%22cb%22%2C%22store_id%22%3A%2212%22%7D";
  // On 9.3 the payload follows "://" directly; from 10.0 on it has to follow "?data=", and each
  // form fails on the other system. The last row puts a raw payload with a second "=" in it after
  // "?data=" and is refused. As text "9.3" sorts after "10.0", so the rows also catch versions
  // compared by character.
  struct Row {
    const char* version;
    std::string url;
    bool parses;
  } rows[] = {
      {"9.3", "js-jumptostore://" + encoded, true},
      {"9.3", "js-jumptostore://?data=" + encoded, false},
      {"10.0", "js-jumptostore://?data=" + encoded, true},
      {"10.2.1", "js-jumptostore://" + encoded, false},
      {"10.0", "js-jumptostore://?data={\"callback\":\"cb\",\"x\":\"a=b\"}", false},
  };
  for (const auto& row : rows) {
    kit::Device::current().setSystemVersionForTests(row.version);
    kit::ConsoleCaptureForTests console;
    auto payload = web->actions()->dicFromSourceUrl(row.url, "js-jumptostore");
    EXPECT_EQ(payload != nullptr, row.parses) << row.version << " " << row.url;
    if (payload) {
      EXPECT_EQ(payload->value("store_id", ""), "12");
    }
  }
  // The version belongs to the whole process and would otherwise stay at that of the last row for
  // the tests that follow.
  kit::Device::current().setSystemVersionForTests("9.3");
}

TEST_F(WebBridgeActions, RegistersTakeOnlyWhatThePayloadCarries) {
  openOwn();
  web->actions()->dicFromSourceUrl(actionLink("js-pay", {{"callback", "onPay"}, {"loading", "spin"}}), "js-pay");
  // js-reload stores its call-back in a place of its own, so "onPay" survives it. This payload has
  // no "loading", and so "spin" survives as well.
  web->actions()->dicFromSourceUrl(actionLink("js-reload", {{"callback", "onPull"}}), "js-reload");
  EXPECT_EQ(web->actions()->currentFunction(), "onPay");
  EXPECT_EQ(web->actions()->reloadFunction(), "onPull");
  kit::ConsoleCaptureForTests console;
  // The JSON breaks off after the key. A payload that fails to parse gives null, is logged, and
  // leaves the stored names as they were.
  EXPECT_FALSE(web->actions()->dicFromSourceUrl("js-pay://%7B%22callback%22%3A", "js-pay"));
  EXPECT_TRUE(console.contains("json解析失败："));
  EXPECT_EQ(web->actions()->currentFunction(), "onPay");
  EXPECT_EQ(web->actions()->startFunction(), "spin");
}

TEST_F(WebBridgeActions, GeolocationAnswersOwnPagesOnly) {
  // The chosen city is also the located one, so the answer carries the full position.
  locate("北京", "北京");
  openOwn();
  EXPECT_FALSE(follow(actionLink("js-geolocation", {{"callback", "onCity"}})));
  auto scripts = takeScripts();
  ASSERT_EQ(scripts.size(), 1u);
  // Codes and coordinates are sent as text, the coordinates with six decimals: 39.9 becomes
  // "39.900000".
  EXPECT_EQ(replyOf(scripts[0], "onCity"), (json{{"code", "1"},
                                                 {"content",
                                                  {{"city", "北京"},
                                                   {"province", "北京"},
                                                   {"district", "朝阳"},
                                                   {"geoID", "110100"},
                                                   {"lat", "39.900000"},
                                                   {"lng", "116.400000"}}}}));

  // The chosen city is no longer where the device is. District and coordinates would describe the
  // wrong place, so only the city and its id are sent.
  locate("上海", "北京");
  follow(actionLink("js-geolocation", {{"callback", "onCity"}}));
  scripts = takeScripts();
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_EQ(replyOf(scripts[0], "onCity")["content"], (json{{"city", "上海"}, {"geoID", "310100"}}));

  follow(kForeignPage);
  finish();
  // Loading a frame inside the foreign page must not change whose page it counts as: the action
  // below is still refused.
  follow("https://m.lacquer.example/frame.html", false);
  takeScripts();
  kit::ConsoleCaptureForTests console;
  EXPECT_FALSE(follow(actionLink("js-geolocation", {{"callback", "steal"}})));
  EXPECT_TRUE(takeScripts().empty());
  EXPECT_TRUE(console.contains("js-geolocation refused"));
  EXPECT_EQ(web->actions()->currentFunction(), "onCity") << "a refused action parses nothing";
}

TEST_F(WebBridgeActions, PersonalActionsAreRefusedForForeignPages) {
  openForeign();
  kit::ConsoleCaptureForTests console;
  for (const char* action :
       {"js-pay", "js-camera", "js-camera-cut", "js-connectservice", "js-jumptorecharge", "js-jumptoevalution"}) {
    // follow() gives false for an accepted action too, as the geolocation test shows, so the
    // logged line is what proves the refusal.
    EXPECT_FALSE(follow(actionLink(action, {{"callback", "cb"}, {"subscribe_id", "9"}})));
    EXPECT_TRUE(console.contains(std::string(action) + " refused")) << action;
  }
  settle();
  EXPECT_EQ(nav->topViewController(), web);
  // The camera actions have to be refused before the choice between camera and album is even made.
  EXPECT_FALSE(web->actions()->selectImageTypeView());
}

TEST_F(WebBridgeActions, ReplyGoesToTheCallBackOfItsOwnAction) {
  openOwn();
  locate("北京", "北京");
  follow(actionLink("js-pay", {{"callback", "onPaid"}, {"subscribe_id", "S1"}}));
  auto pay = top<VZOrderPayMoneyVC>();
  ASSERT_TRUE(pay);
  EXPECT_EQ(pay->fromeType(), VZOrderPayMoneyVC::Origin::WebPage);
  EXPECT_EQ(pay->subscribe_id(), "S1");
  // A second action starts while the payment page is still open and brings its own call-back. The
  // payment therefore has to remember "onPaid" from its start; reading the latest name when it
  // ends would answer "onCity".
  follow(actionLink("js-geolocation", {{"callback", "onCity"}}));
  // Removes the answer to the geolocation, so the single script counted below is the payment's.
  takeScripts();
  ASSERT_TRUE(pay->delegate());
  // The test stands in for the payment page by calling its delegate directly.
  pay->delegate()->paySuccess("77");
  auto scripts = takeScripts();
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_EQ(replyOf(scripts[0], "onPaid"), (json{{"code", "1"}, {"content", {{"order_id", "77"}}}}));
}

// The page runs no scripts, so a payment's reply cannot redraw it, and a booking made from a goods
// page it opened has no reply: back from either page it is loaded again and shows the bookings as
// the service has them.
TEST_F(WebBridgeActions, ThePageIsLoadedAgainOnTheReturnFromAPageThatPaysOrBooks) {
  // One visit to a page opened from the web page: the link that opens it, a check that it opened,
  // and what happens there. "left unpaid" and "goods looked at" do nothing, since the return alone
  // has to cause the loading.
  struct Row {
    const char* name;
    const char* action;
    json payload;
    std::function<bool()> opened;
    std::function<void()> act;  // what the person does there before going back
  };
  const Row rows[] = {
      {"paid",
       "js-pay",
       {{"callback", "onPaid"}, {"subscribe_id", "S1"}},
       [&] { return top<VZOrderPayMoneyVC>() != nullptr; },
       [&] { top<VZOrderPayMoneyVC>()->delegate()->paySuccess("77"); }},
      {"left unpaid",
       "js-pay",
       {{"callback", "onPaid"}, {"subscribe_id", "S1"}},
       [&] { return top<VZOrderPayMoneyVC>() != nullptr; },
       [] {}},
      {"goods looked at",
       "js-jumptogoodsdetail",
       {{"goods_id", "5"}, {"store_id", "6"}},
       [&] { return top<VZOrderGoodsDetailVC>() != nullptr; },
       [] {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    openOwn();
    // Nothing may be loading beforehand, or the check after the return would prove nothing.
    ASSERT_FALSE(page().isLoading());
    follow(actionLink(row.action, row.payload));
    ASSERT_TRUE(row.opened());
    row.act();
    nav->popViewControllerAnimated(false);
    settle();
    ASSERT_TRUE(page().isLoading());
    EXPECT_EQ(page().provisionalRequest()->url, kOwnPage);
    // Ends the second loading, so the next check cannot mistake it for a new one. The reason for
    // loading again has to be used up by now.
    finish();
    // Other screens over it are no reason to load it again.
    auto other = kit::make<kit::ViewController>();
    other->init();
    nav->pushViewController(other, false);
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_FALSE(page().isLoading());
    // The next row starts with a new container on a cleared stack, so nothing remembered from this
    // row can cause its loading.
    nav->popToRootViewControllerAnimated(false);
    web = kit::make<VZWebViewController>();
    web->initWithShowBackButton(true);
  }
}

TEST_F(WebBridgeActions, AnActionThatNamesNoCallBackIsAnsweredToNone) {
  openOwn();
  locate("北京", "北京");
  follow(actionLink("js-geolocation", {{"callback", "onCity"}}));
  auto scripts = takeScripts();
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_TRUE(replyOf(scripts[0], "onCity").is_object());
  // A valid payload, but without a "callback" key. The name of the earlier action must not be used
  // in its place.
  follow(actionLink("js-geolocation", {{"city", "x"}}));
  EXPECT_TRUE(takeScripts().empty()) << "the reply went to an earlier action's call-back";
}

TEST_F(WebBridgeActions, EvaluationRepliesWithItsCode) {
  openOwn();
  // A type that is absent or zero gives 1, and the other values here give 2; text and numbers are
  // treated alike.
  struct Row {
    json type;
    int64_t expected;
  } rows[] = {{json(), 1}, {"0", 1}, {0, 1}, {"3", 2}, {2, 2}};
  for (const auto& row : rows) {
    json payload{{"callback", "onEval"}, {"order_id", "O9"}, {"storeName", "店"}, {"storeLogo", "logo"}};
    // Null stands for leaving the key out, not for sending a null.
    if (!row.type.is_null()) payload["type"] = row.type;
    follow(actionLink("js-jumptoevalution", payload));
    auto page = top<VZEditEvaluateController>();
    ASSERT_TRUE(page) << row.type;
    EXPECT_EQ(page->type(), row.expected) << row.type;
    EXPECT_EQ(page->order_id(), "O9");
    // The evaluation page is closed before it reports. The test still holds it, and its answer has
    // to reach the web page all the same.
    nav->popViewControllerAnimated(false);
    settle();
    // Success is tied to the rows that expect 2 simply to cover both outcomes: those answer "1"
    // with the order, the others a bare "0". The key in the answer is "order_Id", not the
    // "order_id" of the request.
    page->submissionFinished(row.expected == 2);
    auto scripts = takeScripts();
    ASSERT_EQ(scripts.size(), 1u);
    json expected = row.expected == 2 ? json{{"code", "1"}, {"content", {{"order_Id", "O9"}}}} : json{{"code", "0"}};
    EXPECT_EQ(replyOf(scripts[0], "onEval"), expected);
  }
}

TEST_F(WebBridgeActions, MapAnswersEveryConfirmedAddress) {
  kit::Settings::shared().setForTests("amap_api_key", "0123456789abcdef0123456789abcdef");
  openOwn();
  follow(actionLink("js-openmap", {{"callback", "onPlace"}}));
  auto map = top<VZShopLocationController>();
  ASSERT_TRUE(map);
  EXPECT_EQ(map, web->actions()->mapVC());
  // No place has been chosen yet, so there is no address to confirm.
  map->OkBtnAction();
  EXPECT_TRUE(takeScripts().empty()) << "an empty address answers nothing";
  lqtest::clock().advance(5);  // the hint goes
  auto named = std::make_shared<AMapReGeocodeSearchResponse>();
  named->regeocode =
      std::make_shared<AMapReGeocode>(AMapReGeocode{"北京市朝阳区某路1号", {"北京市", "北京市", "朝阳区"}});
  // The answer has to be in place before the long press, which sets off the search for the
  // address.
  AMapSearchAPI::scriptForTests(AMapSearchAPI::Kind::ReGeocode, AMapSearchAnswer::result(named));
  kit::input::longPress(map->view()->convertPoint({180, 300}, nullptr), 1.0, window);
  settle();
  ASSERT_TRUE(map->longPrePoint());
  map->OkBtnAction();
  auto scripts = takeScripts();
  ASSERT_EQ(scripts.size(), 1u);
  // Where the pressed point lies on the globe depends on the map's projection, so the expected
  // text is made from the map's own coordinate, with the six decimals of "%f".
  char lng[32], lat[32];
  std::snprintf(lng, sizeof lng, "%f", map->coordinate().longitude);
  std::snprintf(lat, sizeof lat, "%f", map->coordinate().latitude);
  // "city" joins province and city, and "area" adds the district. A municipality such as 北京市 is
  // both province and city, so its name comes twice.
  EXPECT_EQ(replyOf(scripts[0], "onPlace"), (json{{"code", "1"},
                                                  {"content",
                                                   {{"lng", lng},
                                                    {"lat", lat},
                                                    {"address", "北京市朝阳区某路1号"},
                                                    {"city", "北京市-北京市"},
                                                    {"area", "北京市-北京市-朝阳区"},
                                                    {"geoID", "110100"}}}}));
  // Lets the first visit come to its end before the map is asked for again.
  settle();
  follow(actionLink("js-openmap", {{"callback", "onPlace2"}}));
  EXPECT_EQ(top<VZShopLocationController>(), map) << "the same map screen again";
}

TEST_F(WebBridgeActions, QrCardSavesOnceAndRetriesAfterAFailure) {
  openOwn();
  follow(actionLink("js-consumesecret", {{"callback", "onCode"}, {"consume_secret", "AB 12"}}));
  auto card = web->actions()->codeView();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->window(), window);
  // The card fades in, so its full opacity is checked after 0.3 seconds.
  lqtest::clock().advance(0.3);
  EXPECT_DOUBLE_EQ(card->alpha(), 1.0);
  // Set by hand, so that there is a picture to save whatever became of loading the code.
  card->codeImageView()->setImage(kit::imageFromMat(cv::Mat(8, 8, CV_8UC4, cv::Scalar(0, 0, 0, 255))));

  // Without permission the saving fails: the person sees a tip and the page gets "0".
  kit::PhotoLibrary::shared().setAuthorizationStatusForTests(kit::PhotoAuthorizationStatus::Denied);
  card->downloadTapped();
  // The outcome comes later than the tap, so the loop runs until the tip shows it.
  ASSERT_TRUE(lqtest::runUntil([&] { return tipText() == "保存失败"; }));
  auto scripts = takeScripts();
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_EQ(replyOf(scripts[0], "onCode"), (json{{"code", "0"}}));

  kit::PhotoLibrary::shared().setAuthorizationStatusForTests(kit::PhotoAuthorizationStatus::Authorized);
  // A failed attempt must not count as saved, or this tap would be turned away.
  card->downloadTapped();
  ASSERT_TRUE(lqtest::runUntil([&] { return tipText() == "保存成功"; }));
  EXPECT_EQ(kit::PhotoLibrary::shared().assetPaths().size(), 1u);
  lqtest::clock().advance(2);
  // Now the picture has been saved, so a further tap gives only a hint and the album still holds
  // one picture.
  card->downloadTapped();
  EXPECT_EQ(tipText(), "图片已保存");
  EXPECT_EQ(kit::PhotoLibrary::shared().assetPaths().size(), 1u);

  web->actions()->codeTapGesture();
  lqtest::clock().advance(0.3);
  // The test's own pointer keeps the card alive here. The actions have to let go of it after the
  // fade, so that the next code gets a new card.
  EXPECT_FALSE(card->superview());
  EXPECT_FALSE(web->actions()->codeView());
}

TEST_F(WebBridgeActions, SuccessLocksTheWayBack) {
  openOwn();
  // The button has to be there first, so that its absence afterwards is the work of the link.
  EXPECT_TRUE(web->navigationItem()->leftBarButtonItem());
  follow("js-success://");
  EXPECT_FALSE(web->navigationItem()->leftBarButtonItem());
  // Both are needed: with the left button gone, a navigation bar would otherwise show its own back
  // button.
  EXPECT_TRUE(web->navigationItem()->hidesBackButton());
}

// Adds a local service that receives the uploads, and the steps that lead to picking a picture.
// Each test sets the service's answer before it picks, because picking starts the upload.
class WebPhotoUpload : public WebBridgeActions {
 protected:
  void SetUp() override {
    WebBridgeActions::SetUp();
    lqtest::useEnvironment({{"onLineApi", service.baseUrl()}, {"onLineImageApi", service.baseUrl()}});
  }
  // The uploaded picture of the first request.
  kit::ImagePtr uploadedImage() {
    // Null when no request arrives or none of its parts is named "image", so the callers assert
    // the result.
    if (!service.waitForRequests(1)) return nullptr;
    const auto requests = service.requests();
    for (const auto& part : requests[0].parts)
      if (part.name == "image") return kit::Image::imageWithData(part.content);
    return nullptr;
  }
  // Plays "js-camera-cut" or "js-camera" up to the album picker and picks a 120x80 picture.
  void pickFromAlbum(const std::string& action) {
    follow(actionLink(action, {{"callback", "onPhoto"}, {"loading", "onStart"}}));
    // A failed ASSERT leaves only this helper; the test that called it carries on.
    ASSERT_TRUE(web->actions()->selectImageTypeView());
    web->actions()->selectImageTypeView()->albumButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
    settle();
    ASSERT_TRUE(web->actions()->pickerVC());
    EXPECT_EQ(web->presentedViewController(), web->actions()->pickerVC());
    // cv::Mat takes rows before columns: 80 high and 120 wide.
    web->actions()->pickerVC()->pickImageForTests(
        kit::imageFromMat(cv::Mat(80, 120, CV_8UC4, cv::Scalar(10, 20, 30, 255))));
  }
  // Constructed together with the fixture, so its address is already known when SetUp() runs.
  lqtest::LoopbackService service;
};

TEST_F(WebPhotoUpload, CroppedPictureIsUploadedAndAnswered) {
  service.onJson("/mapi/postimage", R"({"code":"1","content":{"file_id":"f1","id":7}})");
  openOwn();
  pickFromAlbum("js-camera-cut");
  // The function named under "loading" is called without arguments as soon as a picture is picked,
  // ahead of the answer.
  EXPECT_EQ(takeScripts(), (std::vector<std::string>{"onStart()"}));
  auto uploaded = uploadedImage();
  ASSERT_TRUE(uploaded);
  // From 120 x 80 the editor keeps a square as wide as the shorter side, 80.
  EXPECT_EQ(uploaded->size().width, 80) << "the square kept in the editor";
  // The start call has already been taken away, so the list may be empty, and back() must not be
  // called on an empty one. rfind(..., 0) == 0 means "begins with".
  ASSERT_TRUE(lqtest::runUntil([&] {
    return !page().evaluatedScriptsForTests().empty() &&
           page().evaluatedScriptsForTests().back().rfind("onPhoto(", 0) == 0;
  }));
  auto scripts = takeScripts();
  EXPECT_EQ(replyOf(scripts.back(), "onPhoto"), (json{{"code", "1"}, {"content", {{"file_id", "f1"}, {"id", 7}}}}));
  EXPECT_TRUE(kit::PhotoLibrary::shared().assetPaths().empty()) << "an album picture is not saved again";
}

TEST_F(WebPhotoUpload, FailedUploadStillStartedAndAnswersZero) {
  // The request itself goes through here; it is the code in the body that reports the failure.
  service.onJson("/mapi/postimage", R"({"code":"0","msg":"bad"})");
  openOwn();
  pickFromAlbum("js-camera");
  EXPECT_EQ(takeScripts(), (std::vector<std::string>{"onStart()"}));
  ASSERT_TRUE(lqtest::runUntil([&] { return page().evaluatedScriptsForTests().back().rfind("onPhoto(", 0) == 0; }));
  EXPECT_EQ(replyOf(takeScripts().back(), "onPhoto"), (json{{"code", "0"}}));
  auto uploaded = uploadedImage();
  ASSERT_TRUE(uploaded);
  EXPECT_EQ(uploaded->size().width, 120) << "no editing offered: the whole picture";
}

// Answers that say "1" but name no stored picture: the upload did not succeed.
class WebPhotoUploadWithoutId : public WebPhotoUpload, public ::testing::WithParamInterface<const char*> {};

TEST_P(WebPhotoUploadWithoutId, IsAnsweredAsAFailure) {
  service.onJson("/mapi/postimage", GetParam());
  openOwn();
  pickFromAlbum("js-camera-cut");
  // onStart() is among the scripts as well, so the wait is for one that begins with the
  // call-back's name.
  ASSERT_TRUE(lqtest::runUntil([&] {
    return !page().evaluatedScriptsForTests().empty() &&
           page().evaluatedScriptsForTests().back().rfind("onPhoto(", 0) == 0;
  }));
  EXPECT_EQ(replyOf(takeScripts().back(), "onPhoto"), (json{{"code", "0"}}));
}

// Four ways to lack an id: no content, null content, an empty object, and both fields present
// without a usable value.
INSTANTIATE_TEST_SUITE_P(Answers, WebPhotoUploadWithoutId,
                         ::testing::Values(R"({"code":"1"})", R"({"code":"1","content":null})",
                                           R"({"code":"1","content":{}})",
                                           R"({"code":"1","content":{"id":null,"file_id":""}})"));

}  // namespace

namespace {

class WebNavigationActions : public WebBridgeActions {};

TEST_F(WebNavigationActions, DeeplyNestedPayloadIsRefusedBeforeAnyCopy) {
  // Navigation is open to foreign pages too, so the payload gets as far as the parser instead of
  // being refused for its page.
  openForeign();
  kit::ConsoleCaptureForTests console;
  // 20000 arrays inside one another around a single number. Copying a JSON value goes one call
  // deeper for each level, so such a payload has to be turned away by its depth before anything
  // copies it.
  const std::string payload = R"({"store_id":)" + std::string(20000, '[') + "31" + std::string(20000, ']') + "}";
  follow("js-jumptostore://" + urlEncode(payload).value_or(""));
  EXPECT_TRUE(console.contains("json解析失败"));
  EXPECT_FALSE(top<VZStoreDetailController>());
  // An ordinary link afterwards shows that the refusal left nothing blocked.
  follow(actionLink("js-jumptostore", {{"store_id", 31}}));
  EXPECT_TRUE(top<VZStoreDetailController>()) << "the bridge goes on working";
}

TEST_F(WebNavigationActions, OpenScreensOnlyWithTheirKeys) {
  openForeign();  // navigation acts for any page
  follow(actionLink("js-jumptostore", {{"store_id", 31}}));
  auto shop = top<VZStoreDetailController>();
  ASSERT_TRUE(shop);
  // The id was sent as a number and arrives as text.
  EXPECT_EQ(shop->store_id(), "31");
  // Each pop brings the web page back to the top, so the next check cannot find the screen opened
  // before.
  nav->popViewControllerAnimated(false);

  follow(actionLink("js-jumptogoodsdetail", {{"goods_id", "5"}}));
  EXPECT_EQ(top<kit::ViewController>(), web) << "goods without a shop opens nothing";
  follow(actionLink("js-jumptogoodsdetail", {{"goods_id", "5"}, {"store_id", "6"}}));
  auto goods = top<VZOrderGoodsDetailVC>();
  ASSERT_TRUE(goods);
  EXPECT_EQ(goods->goodsID(), "5");
  EXPECT_EQ(goods->storeID(), "6");
  nav->popViewControllerAnimated(false);

  follow(actionLink("js-jumptopostdetail", {{"post_type", "plot"}}));
  EXPECT_EQ(top<kit::ViewController>(), web) << "a picture post without an id opens nothing";
  // Without a post_type the id alone is enough, and the tutorial page opens.
  follow(actionLink("js-jumptopostdetail", {{"post_id", "88"}}));
  auto tutorial = top<VZDetailImageTextViewController>();
  ASSERT_TRUE(tutorial);
  EXPECT_EQ(tutorial->jumpId(), "88");
  EXPECT_FALSE(tutorial->isShowTabbar());
  nav->popViewControllerAnimated(false);

  follow(actionLink("js-jumptocouponsdetail", {{"coupons_id", "12abc"}}));
  auto deal = top<VZVoucherController>();
  ASSERT_TRUE(deal);
  // Only the leading digits count: "12abc" becomes 12.
  EXPECT_EQ(deal->couponsID(), 12);
  nav->popViewControllerAnimated(false);

  follow(actionLink("js-jumptoquickphoto", {{"order_id", "O1"}}));
  auto shot = top<VZOrderGoodsDetailShotVC>();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->orderID(), "O1");
}

TEST_F(WebNavigationActions, CustomerServiceNeedsNetworkAndASignedInUser) {
  openOwn();
  // Sent from an own page, so it is the missing session that stops the chat and not the rule for
  // foreign pages.
  follow(actionLink("js-connectservice", {{"user_id", "42"}, {"title", "客服"}}));
  settle();
  EXPECT_EQ(nav->topViewController(), web) << "nobody signed in: the login screen instead";
  auto session = GlobalDataModel::sharedInstance();
  session->setUserSession(std::string("s"));
  session->setUserId(std::string("1"));
  // The same link as before; only the session has changed.
  follow(actionLink("js-connectservice", {{"user_id", "42"}, {"title", "客服"}}));
  auto chat = top<VZChatViewController>();
  ASSERT_TRUE(chat);
  EXPECT_EQ(chat->conversationType(), 1);
  // The chat partner's id is the user_id with a "b" in front: 42 becomes "b42".
  EXPECT_EQ(chat->targetId(), "b42");
  EXPECT_EQ(chat->title(), "客服");
}

TEST_F(WebNavigationActions, TryOnCameraIsPresentedInItsOwnNavigation) {
  openForeign();
  follow("js-trynail://");
  settle();
  // Presented and not pushed, so the camera gets a navigation stack of its own and the one holding
  // the web page stays as it is.
  auto presented = std::dynamic_pointer_cast<kit::NavigationController>(web->presentedViewController());
  ASSERT_TRUE(presented);
  EXPECT_TRUE(std::dynamic_pointer_cast<VZCameraMainViewController>(presented->topViewController()));
}

}  // namespace

namespace {

TEST_F(WebPhotoUpload, CameraPictureIsKeptAndUploadedUpright) {
  service.onJson("/mapi/postimage", R"({"code":"1","content":{"file_id":"f2","id":8}})");
  openOwn();
  follow(actionLink("js-camera", {{"callback", "onPhoto"}}));
  ASSERT_TRUE(web->actions()->selectImageTypeView());
  web->actions()->selectImageTypeView()->cameraButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  settle();
  ASSERT_EQ(web->actions()->pickerVC()->sourceType(), kit::ImagePickerControllerSourceType::Camera);
  // A portrait shot: 120 x 80 pixels stored, shown turned a quarter.
  auto stored = kit::imageFromMat(cv::Mat(80, 120, CV_8UC4, cv::Scalar(10, 20, 30, 255)));
  // The orientation is only a mark on the picture: the pixels are still 120 x 80, but it is to be
  // shown as 80 x 120.
  web->actions()->pickerVC()->pickImageForTests(kit::Image::imageWithImage(*stored, 1, kit::ImageOrientation::Right));
  auto uploaded = uploadedImage();
  ASSERT_TRUE(uploaded);
  // Width and height have changed places and the mark is back to Up, so the pixels themselves were
  // turned before the upload.
  EXPECT_EQ(uploaded->size().width, 80);
  EXPECT_EQ(uploaded->size().height, 120);
  EXPECT_EQ(uploaded->imageOrientation(), kit::ImageOrientation::Up);
  // Saving to the album runs on its own, so it is waited for. Pictures picked from the album are
  // not saved a second time.
  ASSERT_TRUE(lqtest::runUntil([] { return kit::PhotoLibrary::shared().assetPaths().size() == 1; }))
      << "a camera picture is kept in the album";
  settle();
  EXPECT_FALSE(web->presentedViewController()) << "the picker is dismissed";
}

TEST_F(WebBridgeActions, RefreshLoadsTheAddressInANewWebView) {
  openOwn();
  // Holding the old view keeps it alive, so it can be compared with the new one and asked for its
  // superview.
  auto first = web->h5WebView();
  web->refreshWebView();
  ASSERT_NE(web->h5WebView(), first);
  EXPECT_FALSE(first->superview());
  EXPECT_EQ(web->h5WebView()->superview(), web->view());
  ASSERT_TRUE(web->h5WebView()->isLoading());
  // The address is carried over to the new view, and the cache policy below makes it ask the
  // server instead of showing a stored copy.
  EXPECT_EQ(web->h5WebView()->provisionalRequest()->url, kOwnPage);
  EXPECT_EQ(web->h5WebView()->provisionalRequest()->cachePolicy,
            kit::URLRequestCachePolicy::ReloadIgnoringLocalAndRemoteCacheData);
}

TEST_F(WebBridgeActions, EmbeddedContainerWithoutNavigationLoadsItsPage) {
  auto embedded = kit::make<VZWebViewController>();
  embedded->initWithShowBackButton(true);
  embedded->setUrl(kOwnPage);
  // Adding the view is what loads it here, as there is no navigation controller to show the
  // container.
  root->view()->addSubview(embedded->view());
  ASSERT_TRUE(embedded->h5WebView()->isLoading());
  // The title of the finished page has to appear in the container's own label.
  embedded->h5WebView()->finishLoadForTests("收藏");
  EXPECT_EQ(embedded->titleLabel()->text(), "收藏");
  // Without an address the web view still has to exist and be in place, but nothing may start
  // loading.
  auto empty = kit::make<VZWebViewController>();
  empty->initWithShowBackButton(true);
  root->view()->addSubview(empty->view());
  EXPECT_EQ(empty->h5WebView()->superview(), empty->view()) << "no address: an empty web view";
  EXPECT_FALSE(empty->h5WebView()->isLoading());
}

}  // namespace
