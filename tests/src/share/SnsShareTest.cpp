#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>
#include <thread>
#include <vector>

#include "common/SDKCallLog.h"
#include "facebook/FBSDKShareKit.h"
#include "kit/core/Clock.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/ImageCV.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/Settings.h"
#include "kit/stores/UserDefaults.h"
#include "kit/text/Text.h"
#include "lq/images/ImageCache.h"
#include "pay/VZPayModel.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZMantleStoreItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/session/CHKeychain.h"
#include "service/session/GlobalDataModel.h"
#include "share/VZShareData.h"
#include "share/VZSnsData.h"
#include "share/VZSnsModel.h"
#include "support/ServiceEnvironment.h"
#include "support/TestEnvironment.h"
#include "tencent/QQApiInterface.h"
#include "tencent/TencentOAuth.h"
#include "wechat/WXApi.h"
#include "weibo/WeiboSDK.h"

namespace {

// Ends at "id=", so an expected page address is this constant followed directly by the post id, as
// in kPage + "p1".
constexpr const char* kPage = "https://m.example/detail.html?from_share=1&id=";
// Picture addresses append id, width and height: "img9_300_600" for the post built by the fixture.
constexpr const char* kImages = "https://img.example/image/getimage/";
// Stands in for missing content on WeChat, on Weibo and in the QQ zone post share; the other two
// QQ shares fall back to kLike.
constexpr const char* kBrowse = "亲，甲漆坊里有超多可以借鉴的美甲样式，亲也来选一款心水的样式妆点你的指尖吧~";
constexpr const char* kLike = "亲，这里有好多让你心里长草的美甲炫图，我也贡献了一张，快戳进来帮我点赞！~";

// Everything the model reports, in order, as "operation site code" lines.
struct Receiver : VZResultDelegate {
  std::vector<std::string> reports;
  // Grows with reports, one flag per line. Tests that clear reports leave this list alone, so
  // after a clear the indexes no longer match and only the last entry is sure to belong to the
  // last report.
  std::vector<bool> onMainThread;
  void add(std::string line) {
    reports.push_back(std::move(line));
    onMainThread.push_back(kit::isMainThread());
  }
  bool onPublishFinished(int64_t site) override {
    add("finished " + std::to_string(site));
    return true;
  }
  bool onPublishFailed(int64_t site, const std::string& message) override {
    add("failed " + std::to_string(site) + " " + message);
    return true;
  }
  bool onCancel(int64_t site) override {
    add("cancel " + std::to_string(site));
    return true;
  }
  bool evalutionShareSuccess() override {
    add("success");
    return true;
  }
  bool evalutionShareFail() override {
    add("fail");
    return true;
  }
  bool onShareCallBack(int64_t site, int64_t code) override {
    add("callback " + std::to_string(site) + " " + std::to_string(code));
    return true;
  }
};

// OpenCV takes rows before columns, hence height first. The fourth channel is 255, an opaque
// picture.
kit::ImagePtr picture(int width, int height) {
  return kit::imageFromMat(cv::Mat(height, width, CV_8UC4, cv::Scalar(40, 80, 160, 255)));
}

// Measures an encoded picture by decoding it. Bytes that do not decode give {0, 0}, so a broken
// picture shows up as a size mismatch instead of a null dereference.
std::pair<int, int> sizeOf(const std::string& bytes) {
  auto image = kit::Image::imageWithData(bytes);
  if (!image) return {0, 0};
  return {image->pixelWidth(), image->pixelHeight()};
}

// Common ground for the share tests. The recorded requests are read from the end of each SDK's
// list, but some tests also compare a list's total size with their own number of sends, so those
// lists must be empty when a test starts.
class SnsShare : public ::testing::Test {
 protected:
  void SetUp() override {
    lqtest::useEnvironment({{"onLineShare", kPage}, {"onLineImageApi", kImages}});
    kit::Settings::shared().setForTests("web_site", "https://www.example");
    model = VZSnsModel::shareInstance();
    model->setDelegate(receiver);
  }

  // A post with every text filled in, so that a test reaches a default by blanking one field.
  // Width and height differ on purpose of the address check: swapped, they would give
  // "img9_600_300". No picture is attached; tests that need one set shareImage.
  std::shared_ptr<VZShareData> post() {
    auto data = std::make_shared<VZShareData>();
    data->postId = "p1";
    data->content = "好看的猫眼";
    data->postTitle = "标题";
    data->userName = "阿漆";
    data->imageId = "img9";
    data->imageWidth = 300;
    data->imageHeight = 600;
    return data;
  }

  // Call only after something was sent, since back() on an empty list is undefined. The model
  // reuses its WeChat request for most shares, so a pointer kept from an earlier call shows the
  // values of the latest share.
  std::shared_ptr<SendMessageToWXReq> lastWX() {
    return std::dynamic_pointer_cast<SendMessageToWXReq>(WXApi::sentRequestsForTests().back());
  }
  // Two casts: first to the send request, then from its message to a news object. A message of
  // another kind comes back as null.
  std::shared_ptr<QQApiNewsObject> lastQQ() {
    auto req = std::dynamic_pointer_cast<SendMessageToQQReq>(QQApiInterface::sentRequestsForTests().back());
    return std::dynamic_pointer_cast<QQApiNewsObject>(req->message);
  }
  std::shared_ptr<WBMessageObject> lastWeibo() {
    auto req = std::dynamic_pointer_cast<WBSendMessageToWeiboRequest>(WeiboSDK::sentRequestsForTests().back());
    return req->message;
  }
  // Counts the analytics calls whose first argument is the given event id. The log keeps growing
  // until it is cleared, so a test expecting exactly one event per operation clears it first.
  size_t events(const std::string& id) {
    size_t n = 0;
    for (const auto& call : SDKCallLog::shared().callsOf("MobClick"))
      if (!call.arguments.empty() && call.arguments[0] == id) ++n;
    return n;
  }

  std::shared_ptr<VZSnsModel> model;
  // The fixture owns the delegate, which keeps it alive until the test ends, including while
  // queued reports are run.
  std::shared_ptr<Receiver> receiver = std::make_shared<Receiver>();
};

TEST_F(SnsShare, WeChatTitleAndDescriptionByScene) {
  struct Case {
    bool isFriend;
    // Optional, because a missing text and an empty one are separate inputs, even where both lead
    // to the same default.
    std::optional<std::string> content, title;
    std::string wantTitle, wantDescription;
  };
  // With content "C" and title "T", the timeline share uses "C" for both texts, while the session
  // share takes "T" as title and "C" as description. Without usable content the description falls
  // back to kBrowse.
  const std::vector<Case> cases = {
      {true, "C", "T", "C", "C"},
      {false, "C", "T", "T", "C"},
      {true, std::nullopt, std::nullopt, "甲漆坊里的美甲款式太有爱了！", kBrowse},
      {false, "", std::nullopt, "甲漆坊里的美甲款式太有爱了！", kBrowse},
      // Blanks are no content for WeChat.
      {true, "  ", "T", "甲漆坊里的美甲款式太有爱了！", kBrowse},
      {false, "  ", "  ", "甲漆坊里的美甲款式太有爱了！", kBrowse},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wantTitle + " / " + std::to_string(c.isFriend));
    auto data = post();
    data->content = c.content;
    data->postTitle = c.title;
    model->sentToWX(data, c.isFriend);
    auto req = lastWX();
    // A true flag selects the timeline, which is moments, and a false one selects a chat, whatever
    // the flag's name suggests.
    EXPECT_EQ(req->scene, c.isFriend ? WXSceneTimeline : WXSceneSession);
    // False tells WeChat to use the media message; the text is filled in all the same.
    EXPECT_FALSE(req->bText);
    EXPECT_EQ(req->text, "来自甲漆坊的分享");
    EXPECT_EQ(req->message->title, c.wantTitle);
    EXPECT_EQ(req->message->description, c.wantDescription);
    auto page = std::dynamic_pointer_cast<WXWebpageObject>(req->message->mediaObject);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->webpageUrl, std::string(kPage) + "p1");
  }
  // One request object, reused by every WeChat share.
  auto sent = WXApi::sentRequestsForTests();
  // Compares pointers, not contents. As every list entry is the same object, earlier entries
  // already show the last case's values, which is why the texts are checked right after each send.
  EXPECT_EQ(sent.front(), sent.back());
  EXPECT_EQ(events("sharetoweixin"), cases.size());

  // A null post is dropped before anything is sent, so the count stays at one request per case.
  model->sentToWX(nullptr, true);
  EXPECT_EQ(WXApi::sentRequestsForTests().size(), cases.size());
}

TEST_F(SnsShare, ThumbnailsAreScaledDownPerNetwork) {
  struct Case {
    int width, height;
    std::pair<int, int> weChat, weibo;
  };
  // The ratio is width over height. WeChat normally fits the width to 200: 2000x400 becomes
  // 200x40. Past 6.4 it fits the height to 640: 4550x650 has ratio 7, so 7 * 640 = 4480 wide.
  // Weibo past 3.5 fits the height to 350: 2000x400 has ratio 5, so 5 * 350 = 1750 wide. For
  // 1000x200 that same 1750 would exceed the 1000 available, so the picture stays as it is.
  const std::vector<Case> cases = {
      {2000, 400, {200, 40}, {1750, 350}},    // ratio 5: above Weibo's 3.5, not above WeChat's 6.4
      {1000, 200, {200, 40}, {1000, 200}},    // Weibo's target is wider than the picture: kept
      {100, 100, {100, 100}, {100, 100}},     // never enlarged
      {4550, 650, {4480, 640}, {2450, 350}},  // ratio 7: above WeChat's limit too
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    auto data = post();
    data->shareImage = picture(c.width, c.height);
    model->sentToWX(data, true);
    EXPECT_EQ(sizeOf(lastWX()->message->thumbData), c.weChat);
    // Sent second from the same post, so this also shows that the WeChat share left the picture at
    // full size: 1750x350 could not be had from a 200x40 thumbnail without enlarging.
    model->shareToSina(data, std::nullopt);
    EXPECT_EQ(sizeOf(lastWeibo()->imageObject->imageData), c.weibo);
  }
  // No picture: no thumbnail, and Weibo's image object goes without data.
  auto bare = post();
  model->sentToWX(bare, false);
  EXPECT_TRUE(lastWX()->message->thumbData.empty());
  model->shareToSina(bare, std::nullopt);
  ASSERT_TRUE(lastWeibo()->imageObject);
  EXPECT_TRUE(lastWeibo()->imageObject->imageData.empty());
}

TEST_F(SnsShare, QQNewsMessagesPerOperation) {
  using Op = void (VZSnsModel::*)(const std::shared_ptr<VZShareData>&, const std::optional<std::string>&);
  struct Case {
    const char* name;
    // A pointer to a member function, so one loop can run three operations that share a signature.
    Op op;
    const char* sentWith;
    std::string defaultTitle, defaultDescription, preview;
    // Only the zone post share treats a title of blanks as missing; the other two send the blanks
    // as they are.
    bool blankTitleIsDefault;
  };
  const std::string thumb300 = std::string(kImages) + "img9_300_300";
  const std::string sized = std::string(kImages) + "img9_300_600";  // width first, as the image server reads it
  const std::vector<Case> cases = {
      {"friend", &VZSnsModel::shareToQQFriend, "sendReq", "甲漆坊里的美甲款式太有爱了！", kLike, thumb300, false},
      {"zone", &VZSnsModel::shareToQQZone, "SendReqToQZone", "来自甲漆坊的美图！", kLike, thumb300, false},
      {"zone post", &VZSnsModel::shareToQQZonePost, "SendReqToQZone",
       "我在甲漆坊上分享了一张美图,朋友们快来给我点赞吧！~", kBrowse, sized, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto data = post();
    // Cleared for each case, so the counts of one SDK call and one analytics event below belong to
    // this operation alone. The further sends in the loop come after those counts were taken.
    SDKCallLog::shared().clear();
    ((*model).*c.op)(data, std::nullopt);
    ASSERT_EQ(SDKCallLog::shared().callsOf("QQApiInterface").size(), 1u);
    EXPECT_EQ(SDKCallLog::shared().callsOf("QQApiInterface")[0].operation, c.sentWith);
    EXPECT_EQ(events("sharetoqq"), 1u);
    auto news = lastQQ();
    EXPECT_EQ(news->title, "标题");
    EXPECT_EQ(news->description, "好看的猫眼");
    EXPECT_EQ(news->url, std::string(kPage) + "p1");
    EXPECT_EQ(news->previewImageURL, c.preview);
    EXPECT_EQ(news->targetContentType, QQApiURLTargetTypeNews);

    // A missing title and an empty description are tried together; both must give way to the
    // operation's defaults.
    data->postTitle = std::nullopt;
    data->content = "";
    ((*model).*c.op)(data, std::nullopt);
    EXPECT_EQ(lastQQ()->title, c.defaultTitle);
    EXPECT_EQ(lastQQ()->description, c.defaultDescription);

    data->postTitle = "  ";
    ((*model).*c.op)(data, std::nullopt);
    EXPECT_EQ(lastQQ()->title, c.blankTitleIsDefault ? c.defaultTitle : "  ");
  }
}

TEST_F(SnsShare, QQSharesFillTheUserNameAndMakeAFreshEngineEachTime) {
  GlobalDataModel::sharedInstance()->setUserName("会话用户");
  auto data = post();
  data->userName = std::nullopt;
  // The session's user name is written into the caller's own record, not just into the message, as
  // the next check on data shows.
  model->shareToQQZone(data, std::nullopt);
  EXPECT_EQ(data->userName, "会话用户");
  auto first = model->tencentOAuth();
  model->shareToQQFriend(data, std::nullopt);
  ASSERT_TRUE(model->tencentOAuth());
  // Compares the engines by identity: a second share must replace the engine, not go on using the
  // first.
  EXPECT_NE(model->tencentOAuth(), first);

  // The post share cuts its description to 79 characters past 80.
  data->content = std::string(80, 'a');
  model->shareToQQZonePost(data, std::nullopt);
  EXPECT_EQ(lastQQ()->description, std::string(80, 'a'));
  data->content = std::string(81, 'a');
  model->shareToQQZonePost(data, std::nullopt);
  EXPECT_EQ(lastQQ()->description, std::string(79, 'a'));
}

TEST_F(SnsShare, WeiboTextIsCutForItsLimitAndSignedBySignInState) {
  const std::string link = std::string(kPage) + "p1";
  auto data = post();
  // 150 characters of Chinese text: each counts one, and only the content is cut (to 139).
  std::string longText;
  // The character takes three bytes in UTF-8, so cutting by bytes would split one: 139 is not a
  // multiple of 3. The expected value is therefore built with the text helper and not with substr.
  for (int i = 0; i < 150; ++i) longText += "甲";
  data->content = longText;
  model->shareToSina(data, std::nullopt);
  const std::string expectedCut = kit::text::prefix(longText, 139);
  // Link and signature are joined on after the cut and arrive whole, whatever the length of the
  // content.
  EXPECT_EQ(lastWeibo()->text, expectedCut + link + "甲漆坊用户阿漆的作品");

  // The 140 Latin letters go out uncut, although that is more characters than the 139 kept of the
  // Chinese text above.
  data->content = std::string(140, 'x');
  model->shareToSinaPost(data);
  EXPECT_EQ(lastWeibo()->text, std::string(140, 'x') + link + "甲漆坊用户阿漆的作品");

  data->content = std::nullopt;
  auto session = GlobalDataModel::sharedInstance();
  // With session, user id and name set, shareToSina signs as the signed-in user, here "我的分享".
  // Before that, signed out, it signed with the name from the post.
  session->setUserSession("s");
  session->setUserId("u1");
  session->setUserName("我");
  model->shareToSina(data, std::nullopt);
  EXPECT_EQ(lastWeibo()->text, kBrowse + link + "甲漆坊用户我的分享");
  // The post share always names the payload's user.
  model->shareToSinaPost(data);
  EXPECT_EQ(lastWeibo()->text, kBrowse + link + "甲漆坊用户阿漆的作品");
}

// The cached picture wins over the one attached to the post. The two have different sizes, 150x60
// and 100x100, so the size alone tells which was sent.
TEST_F(SnsShare, WeiboPostShareTakesTheCachedPictureOfThePayloadsSize) {
  auto data = post();
  data->shareImage = picture(100, 100);
  model->shareToSinaPost(data);
  EXPECT_EQ(sizeOf(lastWeibo()->imageObject->imageData), std::make_pair(100, 100));

  // The key has to match the address the model builds from the post, id then width then height;
  // with another size in the key the cached picture would not be the one for this post.
  lq::ImageCache::sharedImageCache()->storeImage(picture(150, 60), std::string(kImages) + "img9_300_600", false);
  model->shareToSinaPost(data);
  EXPECT_EQ(sizeOf(lastWeibo()->imageObject->imageData), std::make_pair(150, 60));
  // The cache is shared, so the entry is dropped before it can reach another test. The text check
  // below reads a request that was already sent and is unaffected.
  lq::ImageCache::sharedImageCache()->clearMemory();
  EXPECT_EQ(lastWeibo()->text, std::string("好看的猫眼") + kPage + "p1甲漆坊用户阿漆的作品");
}

TEST_F(SnsShare, FacebookLinksThePostsPageWithThePicture) {
  // The outcome is set before sharing, because the share call itself uses it.
  FBSDKShareAPI::setOutcomeForTests(FBSDKShareAPI::Outcome::Completed);
  auto noPost = post();
  noPost->postId.reset();
  model->shareTOFaceBook(noPost);
  EXPECT_EQ(FBSDKShareAPI::sharedContentsForTests().back()->contentURL, "https://www.example")
      << "without a post, the web site";
  model->shareTOFaceBook(post());
  auto content = FBSDKShareAPI::sharedContentsForTests().back();
  EXPECT_EQ(content->contentURL, std::string(kPage) + "p1");
  // Facebook gets the user's name as title, not the post's own title "标题".
  EXPECT_EQ(content->contentTitle, "阿漆");
  EXPECT_EQ(content->contentDescription, "好看的猫眼");
  EXPECT_EQ(content->imageURL, std::string(kImages) + "img9_300_600");
  // Runs what the two shares left on the main loop; only then are both successes sure to be in the
  // list.
  kit::RunLoop::main().runPending();
  EXPECT_EQ(receiver->reports, (std::vector<std::string>{"success", "success"}));

  // A failed or cancelled Facebook share reports nothing.
  for (auto outcome : {FBSDKShareAPI::Outcome::Failed, FBSDKShareAPI::Outcome::Cancelled}) {
    FBSDKShareAPI::setOutcomeForTests(outcome);
    model->shareTOFaceBook(post());
  }
  kit::RunLoop::main().runPending();
  EXPECT_EQ(receiver->reports.size(), 2u);
}

TEST_F(SnsShare, NetworkAnswersReachTheDelegate) {
  // The response is owned by a temporary pointer that lives until the call in the case has
  // returned, so the model must take what it needs from it during that call.
  auto wx = [](int code, int type) {
    auto r = std::make_shared<SendMessageToWXResp>();
    r->errCode = code;
    r->type = type;
    return r;
  };
  auto weibo = [](int status) {
    auto r = std::make_shared<WBSendMessageToWeiboResponse>();
    r->statusCode = status;
    return r;
  };
  auto qq = [](const char* result) {
    auto r = std::make_shared<SendMessageToQQResp>();
    r->result = result;
    return r;
  };
  struct Case {
    std::function<void(VZSnsModel&)> answer;
    std::vector<std::string> reports;
  };
  // A WeChat answer always gives the callback line with site 64 and its code; the success or fail
  // line follows only for type 0, so code 0 with type 1 gives the callback alone. Weibo gives just
  // success or fail. The casts on the QQ answers pick the QQ overload of onResp; result "0" is a
  // success and "1" reports nothing.
  const std::vector<Case> cases = {
      {[&](VZSnsModel& m) { m.onResp(*wx(0, 0)); }, {"callback 64 0", "success"}},
      {[&](VZSnsModel& m) { m.onResp(*wx(-2, 0)); }, {"callback 64 -2", "fail"}},
      {[&](VZSnsModel& m) { m.onResp(*wx(-3, 0)); }, {"callback 64 -3", "fail"}},
      {[&](VZSnsModel& m) { m.onResp(*wx(0, 1)); }, {"callback 64 0"}},
      {[&](VZSnsModel& m) { m.didReceiveWeiboResponse(*weibo(0)); }, {"success"}},
      {[&](VZSnsModel& m) { m.didReceiveWeiboResponse(*weibo(-1)); }, {"fail"}},
      {[&](VZSnsModel& m) { m.onResp(static_cast<const QQBaseResp&>(*qq("0"))); }, {"success"}},
      {[&](VZSnsModel& m) { m.onResp(static_cast<const QQBaseResp&>(*qq("1"))); }, {}},
      {[&](VZSnsModel& m) {
         // The server's answer goes to the publish operations instead of success and fail, and is
         // reported for site 8, QQ zone. A nonzero code carries the server's message along.
         m.addShareResponse(APIResponse{0, ""});
       },
       {"finished 8"}},
      {[&](VZSnsModel& m) {
         m.addShareResponse(APIResponse{100030, "没有权限"});
       },
       {"failed 8 没有权限"}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    receiver->reports.clear();
    cases[i].answer(*model);
    // Read without running the main loop: an answer that arrives on the main thread has to be
    // reported before the call returns.
    EXPECT_EQ(receiver->reports, cases[i].reports);
  }
}

TEST_F(SnsShare, AnswersComeThroughTheSDKsLinksAndOnTheMainThread) {
  auto resp = std::make_shared<SendMessageToWXResp>();
  resp->errCode = WXErrCodeUserCancel;
  // Prepares the answer that handleOpenURL will hand to the model. The user-cancel code is -2,
  // hence the "callback 64 -2" line.
  WXApi::setHandlesURLsForTests(true, resp);
  WXApi::handleOpenURL("wx://share", model);
  EXPECT_EQ(receiver->reports, (std::vector<std::string>{"callback 64 -2", "fail"}));

  // An answer handed over on another thread is reported on the main loop's next turn.
  receiver->reports.clear();
  auto weibo = std::make_shared<WBSendMessageToWeiboResponse>();
  // The join makes sure the answer was handed over before the list is checked, so finding it empty
  // means the report is waiting on the main loop and not that the thread is late.
  std::thread([&] { model->didReceiveWeiboResponse(*weibo); }).join();
  EXPECT_TRUE(receiver->reports.empty());
  kit::RunLoop::main().runPending();
  EXPECT_EQ(receiver->reports, std::vector<std::string>{"success"});
  EXPECT_TRUE(receiver->onMainThread.back());
}

TEST_F(SnsShare, CancelledAuthorizationsAndReleasedDelegate) {
  TencentOAuth::setAuthorizationForTests(TencentOAuth::Authorization::Cancelled);
  // Starting authorization for site 8 runs into the cancelled outcome set above, which comes back
  // through the main loop.
  model->initSnsEngineWithSupportSite(8, true);
  kit::RunLoop::main().runPending();
  EXPECT_EQ(receiver->reports, std::vector<std::string>{"cancel 8"});
  auto weiboCancel = std::make_shared<WBAuthorizeResponse>();
  // For an authorization, status -1 is reported as a cancel for site 2. The same status on a
  // message response is reported as a fail, so the model tells the two apart by response type.
  weiboCancel->statusCode = -1;
  model->didReceiveWeiboResponse(*weiboCancel);
  EXPECT_EQ(receiver->reports, (std::vector<std::string>{"cancel 8", "cancel 2"}));

  // From here on answers find no delegate; the receiver still exists, so its unchanged count shows
  // that nothing reached it.
  model->releaseDelegate();
  EXPECT_EQ(model->delegate(), nullptr);
  auto resp = std::make_shared<SendMessageToWXResp>();
  model->onResp(*resp);  // dropped: nobody listens
  EXPECT_EQ(receiver->reports.size(), 2u);
}

TEST_F(SnsShare, SyncSwitchIsStoredPerSiteAndReadBack) {
  VZSnsData weibo;
  weibo.site = VZSupportSiteSina;
  weibo.updateSyncStatus(false);
  // The switch is kept as the text "true" or "false" under a key that ends in the site code, 2 for
  // Weibo.
  EXPECT_EQ(kit::UserDefaults::standard().stringForKey("Sns_Sync_Status_Key_2"), "false");
  EXPECT_FALSE(weibo.getSyncStatus());
  weibo.updateSyncStatus(true);
  EXPECT_FALSE(weibo.isSync);  // storing does not change the record
  kit::UserDefaults::standard().reloadForTests();
  // A record fetched from the model picks up the stored switch, unlike the local record above. QQ
  // zone has nothing stored and reads as off.
  EXPECT_TRUE(model->getSnsData(VZSupportSiteSina)->isSync);
  EXPECT_FALSE(model->getSnsData(VZSupportSiteQQZone)->isSync);

  // Only lower-case "true" reads as on, so a value in capitals counts as off.
  kit::UserDefaults::standard().setString("Sns_Sync_Status_Key_2", "TRUE");
  EXPECT_FALSE(weibo.getSyncStatus());

  // A record without a site has no key to store under: the write is dropped, and the bare key
  // prefix must not appear in the defaults.
  VZSnsData none;
  none.updateSyncStatus(true);
  EXPECT_FALSE(none.getSyncStatus());
  EXPECT_FALSE(kit::UserDefaults::standard().hasKey("Sns_Sync_Status_Key_"));
}

TEST_F(SnsShare, SiteNamesCodesAndExpiry) {
  const std::vector<std::pair<int64_t, std::string>> names = {{2, "微博"},  {8, "QQ空间"}, {32, "脸书"},
                                                              {64, "微信"}, {4, ""},       {0, ""}};
  for (const auto& [site, name] : names) {
    EXPECT_EQ(VZSnsData::parseSiteNameBySupportSite(site), name) << site;
    // Round trip from code to text and back. Site 8 returns as 8, while 4, which has no name, ends
    // as 0, the value for no site.
    EXPECT_EQ(VZSnsData::parseStringToSupportSite(VZSnsData::parseSupportSite(site)), name.empty() ? 0 : site);
  }
  EXPECT_EQ(VZSnsData::parseStringToSupportSite("16"), 0);
  EXPECT_EQ(VZSnsData::parseStringToSupportSite(std::nullopt), 0);

  VZSnsData data;
  // A record without an expiry time counts as expired.
  EXPECT_TRUE(data.isExpired());
  const double now = kit::Clock::current().date();
  // A session counts as expired an hour early: 59 minutes left is already too little, 61 is
  // enough. Staying a minute away from the limit on both sides keeps the small delay between
  // reading the clock and the check from mattering.
  data.expTime = now + 59 * 60;
  EXPECT_TRUE(data.isExpired());
  data.expTime = now + 61 * 60;
  EXPECT_FALSE(data.isExpired());
}

TEST_F(SnsShare, QQRecordCarriesTheQQSession) {
  // Asking for the QQ record also creates the engine, which the assertion below relies on; until
  // it has a session the record carries no token.
  auto empty = model->getSnsData(VZSupportSiteQQZone);
  ASSERT_TRUE(model->tencentOAuth());
  EXPECT_FALSE(empty->accessToken);
  model->tencentOAuth()->openId = "oid";
  model->tencentOAuth()->accessToken = "tok";
  model->tencentOAuth()->expirationDate = 2000000000;
  auto records = model->getSnsDatas();
  // Asserted because the entries are then read by index: Weibo first, QQ zone second.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]->site, VZSupportSiteSina);
  EXPECT_EQ(records[1]->site, VZSupportSiteQQZone);
  EXPECT_EQ(records[1]->accessToken, "tok");
  auto qq = model->getSnsData(VZSupportSiteQQZone);
  EXPECT_EQ(qq->site, 8);
  EXPECT_EQ(qq->thirdUid, "oid");
  EXPECT_EQ(qq->accessToken, "tok");
  EXPECT_EQ(qq->expTime, 2000000000.0);
  // The QQ token must not leak into the Weibo record.
  EXPECT_FALSE(model->getSnsData(VZSupportSiteSina)->accessToken);

  // Saving a record marks it synced and keeps the engine's session for the next launch.
  model->saveSiteTokenData(qq);
  EXPECT_TRUE(qq->isSync);
  EXPECT_EQ(kit::UserDefaults::standard().stringForKey("Sns_Sync_Status_Key_8"), "true");
  // The keychain hands back JSON values, so the types count as well: token and user id are
  // strings, the expiry a number.
  EXPECT_EQ(CHKeychain::loadPropertyDataWithPropertyName("qq_zone_token_key"), nlohmann::json("tok"));
  EXPECT_EQ(CHKeychain::loadPropertyDataWithPropertyName("qq_uid_key"), nlohmann::json("oid"));
  EXPECT_EQ(CHKeychain::loadPropertyDataWithPropertyName("qq_exp_time_key"), nlohmann::json(2000000000.0));
}

// A missing icon gives an empty string, and two empty strings would compare as equal. The check
// that it is not empty, after the detail page cases, guards against that.
std::string iconFile() {
  return kit::Bundle::main().readResource("Icon", "png").value_or("");
}

TEST_F(SnsShare, DetailPagesGoToWeChatWithTheirOwnTexts) {
  lqtest::useEnvironment({{"onLineDetailShare", "https://m.example"}});
  auto goods = std::make_shared<VZSubscribeListItem>();
  goods->store_info = std::make_shared<VZMantleStoreItem>();
  goods->store_info->store_name = "美甲店";
  goods->goods_title = "猫眼";
  auto shop = std::make_shared<VZShopProfileItem>();
  shop->store_name = "漆坊";
  auto deal = std::make_shared<VZCouponsItem>();
  deal->store_info = std::make_shared<VZShopProfileItem>();
  deal->store_info->store_name = "美甲店";
  // Shown as 99.9 in the title: the amount is in hundredths, 9990 / 100, and the trailing zero is
  // dropped.
  deal->real_price = 9990;
  deal->coupons_name = "冬季套餐";
  const std::string shopText = "亲，店里的小伙伴费尽心机设计的美甲款式只为求得各女王小主美萝莉的欢心，快来店里受宠吧~";
  struct Case {
    int64_t type;
    // Held as the common base type; the type number decides which record is expected, so 0 goes
    // with goods, 1 and 3 with a shop and 2 with a deal.
    std::shared_ptr<kit::Object> item;
    std::string url, title, description;
  };
  const std::vector<Case> cases = {
      {0, goods, "https://m.example/style/styledetail.html?id=9", "我刚在甲漆坊上的美甲店预约了“猫眼”风格的美甲",
       "大闺蜜们！姐这次不用在美甲店排队浪费青春了，和我一起将大把的时间留给约会逛街好么？"},
      {1, shop, "https://m.example/shop/index.html?id=9", "漆坊的忙碌与快乐你可知晓？", shopText},
      {2, deal, "https://m.example/GroupPurchase/groupdetails.html?id=9",
       "【团购】美甲店 开团啦～姐妹们，速来抢！仅售99.9元！", "冬季套餐！这么优惠的潮爆款，姐妹们快跟我一起做吧！"},
      {3, shop, "https://m.example/shop/v_index.html?id=9", "漆坊的忙碌与快乐你可知晓？", shopText},
      {5, shop, "https://m.example9", "", ""},
      // A record without its fields prints them as "(null)" in the text sent to WeChat.
      {2, std::make_shared<VZCouponsItem>(), "https://m.example/GroupPurchase/groupdetails.html?id=9",
       "【团购】(null) 开团啦～姐妹们，速来抢！仅售(null)元！", "(null)！这么优惠的潮爆款，姐妹们快跟我一起做吧！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    for (bool isFriend : {true, false}) {
      model->shareDetailWith("9", c.type, isFriend, c.item);
      auto req = lastWX();
      EXPECT_EQ(req, model->req()) << "the kept request";
      EXPECT_EQ(req->scene, isFriend ? WXSceneTimeline : WXSceneSession);
      EXPECT_EQ(req->text, "来自甲漆坊的分享");
      EXPECT_EQ(req->message->title, c.title);
      EXPECT_EQ(req->message->description, c.description);
      EXPECT_EQ(req->message->thumbData, iconFile());
      auto page = std::dynamic_pointer_cast<WXWebpageObject>(req->message->mediaObject);
      ASSERT_TRUE(page);
      EXPECT_EQ(page->webpageUrl, c.url);
    }
  }
  EXPECT_FALSE(iconFile().empty());
  // Takes shop name and goods title directly instead of a record, and must build the same title as
  // type 0.
  model->shareDetailWithGoodsId("7", "美甲店", "猫眼", false);
  EXPECT_EQ(lastWX()->message->title, "我刚在甲漆坊上的美甲店预约了“猫眼”风格的美甲");
}

TEST_F(SnsShare, PageRedPacketRewardsAndInvitations) {
  lqtest::useEnvironment({{"onLineShareRed", "https://m.example/red/getred.html?root_id="}});
  kit::Settings::shared().setForTests("app_store_link", "https://store.example/cn/app/id1");
  // A page without a dictionary: the title (blanks are none) is also the description.
  model->shareBannerWithUrl("https://m.example/a", "  ", true, nullptr);
  EXPECT_EQ(lastWX()->message->title, "");
  EXPECT_EQ(lastWX()->message->description, "");
  EXPECT_EQ(lastWX()->message->thumbData, iconFile());
  model->shareBannerWithUrl("https://m.example/a", "T", false, nullptr);
  EXPECT_EQ(lastWX()->message->description, "T");
  EXPECT_EQ(lastWX()->scene, WXSceneSession);

  // The red packet goes to moments whatever the caller.
  model->shareRedPackeg("r5");
  EXPECT_EQ(lastWX()->scene, WXSceneTimeline);
  EXPECT_EQ(lastWX()->message->title, "指尖生花，抢美甲红包福利");
  EXPECT_EQ(std::dynamic_pointer_cast<WXWebpageObject>(lastWX()->message->mediaObject)->webpageUrl,
            "https://m.example/red/getred.html?root_id=r5");

  // Reward kinds: 0 moments (titled with the description, even an empty one), 1 chat, 2 QQ zone,
  // 3 QQ friend, 4 Weibo, anything else nothing.
  auto reward = std::make_shared<VZShareData>();
  reward->postTitle = "T";
  reward->content = "";
  reward->shareUrlString = "https://m.example/award?u=1";
  model->shareRecommendFriendsWith(0, reward);
  EXPECT_EQ(lastWX()->message->title, "");
  EXPECT_EQ(lastWX()->text, "甲漆坊");
  EXPECT_EQ(lastWX()->scene, WXSceneTimeline);
  // Only a missing description lets the title step in; the empty one above was used as it stood.
  reward->content = std::nullopt;
  model->shareRecommendFriendsWith(0, reward);
  EXPECT_EQ(lastWX()->message->title, "T");
  reward->content = "D";
  model->shareRecommendFriendsWith(1, reward);
  EXPECT_EQ(lastWX()->message->title, "T");
  EXPECT_EQ(lastWX()->scene, WXSceneSession);
  // Marks how many calls were logged so far. Cutting that many from the front of the later list
  // leaves just the calls made by kinds 2 and 3.
  const auto qqBefore = SDKCallLog::shared().names();
  model->shareRecommendFriendsWith(2, reward);
  model->shareRecommendFriendsWith(3, reward);
  EXPECT_EQ(lastQQ()->url, "https://m.example/award?u=1");
  EXPECT_EQ(lastQQ()->previewImageData, iconFile());
  auto calls = SDKCallLog::shared().names();
  calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(qqBefore.size()));
  EXPECT_NE(std::find(calls.begin(), calls.end(), "QQApiInterface.SendReqToQZone"), calls.end());
  // Kind 3 ran last, so its send must close the log; a call logged after the send would break this
  // check.
  EXPECT_EQ(calls.back(), "QQApiInterface.sendReq");
  model->shareRecommendFriendsWith(4, reward);
  EXPECT_EQ(lastWeibo()->text, "T,Dhttps://m.example/award?u=1");
  // Summed over the three networks, so a stray request to any of them would show.
  const size_t sent = WXApi::sentRequestsForTests().size() + QQApiInterface::sentRequestsForTests().size() +
                      WeiboSDK::sentRequestsForTests().size();
  model->shareRecommendFriendsWith(7, reward);
  EXPECT_EQ(WXApi::sentRequestsForTests().size() + QQApiInterface::sentRequestsForTests().size() +
                WeiboSDK::sentRequestsForTests().size(),
            sent);

  // Invitations: WeChat with a request of its own, QQ zone with "！" after the tilde.
  model->initFriendToUseAppisFriend(true);
  // An invitation must not overwrite the kept request, so its request is a different object.
  EXPECT_NE(lastWX(), model->req());
  EXPECT_EQ(lastWX()->message->title, "甲漆坊最炫指尖派对，邀你一起狂欢~");
  EXPECT_TRUE(lastWX()->message->description.ends_with("开掌上美甲店吧~"));
  EXPECT_EQ(std::dynamic_pointer_cast<WXWebpageObject>(lastWX()->message->mediaObject)->webpageUrl,
            "https://store.example/cn/app/id1");
  // The record is left empty because the invitation's texts do not come from it.
  auto invite = std::make_shared<VZShareData>();
  model->inviteQQUseApp(invite);
  EXPECT_TRUE(lastQQ()->description.ends_with("吧~！"));
  EXPECT_EQ(lastQQ()->title, "甲漆坊最炫指尖派对，等你来加入");
  // Compares the decoded sizes and not the bytes, so an icon that was encoded again still passes.
  EXPECT_EQ(sizeOf(lastQQ()->previewImageData), sizeOf(iconFile()));
  model->inviteQQFriendUseApp(invite);
  EXPECT_TRUE(lastQQ()->description.ends_with("吧~"));
  // Null is accepted here, whereas sentToWX drops a null post.
  model->inviteSinaUseApp(nullptr);
  auto weibo = std::dynamic_pointer_cast<WBSendMessageToWeiboRequest>(WeiboSDK::sentRequestsForTests().back());
  EXPECT_TRUE(weibo->shouldOpenWeiboAppInstallPageIfNotInstalled);
  EXPECT_TRUE(weibo->message->text.ends_with("来自#甲漆坊#手机应用@甲漆坊APPhttps://store.example/cn/app/id1"));
}

TEST_F(SnsShare, ImageTextShareKeepsItsTitleAndDropsAnInvalidPage) {
  auto data = post();
  // Blanks stay as title in this share, while sentToWX would replace them with its default.
  data->postTitle = "  ";
  model->sentToWXWithImageText(data, true);
  EXPECT_EQ(lastWX()->message->title, "  ");
  EXPECT_TRUE(lastWX()->message->thumbData.empty());
  ASSERT_TRUE(lastWX()->message->mediaObject);
  data->postId = std::nullopt;
  model->sentToWXWithImageText(data, false);
  EXPECT_FALSE(lastWX()->message->mediaObject) << "no address, no page object";
  model->sentToWX(data, false);
  EXPECT_TRUE(lastWX()->message->mediaObject) << "the post share attaches an empty page";
}

// Records what the pay model's delegate hears, whatever text type its failure message has.
template <class F>
struct MessageOf;
// Extracts the parameter type from a pointer to a member function that returns bool and takes one
// argument. Any other shape finds just the undefined primary template and fails to compile.
template <class C, class A>
struct MessageOf<bool (C::*)(A)> {
  using type = A;
};
// One overload per possible message type, of which a single one gets called; the attribute keeps
// the other from raising an unused-function warning. A missing message becomes an empty string.
[[maybe_unused]] std::string messageText(const std::string& text) {
  return text;
}
[[maybe_unused]] std::string messageText(const std::optional<std::string>& text) {
  return text.value_or("");
}

struct PayReceiver : PayModelDelegate {
  std::vector<std::string> reports;
  bool paySucceed(VZPayChannel payType) override {
    reports.push_back("succeed " + std::to_string(vzpaychannel::rowIndex(payType)));
    return true;
  }
  // Takes its parameter type from the base class itself, so the override matches whether the
  // message is a plain or an optional string.
  bool payFailed(MessageOf<decltype(&PayModelDelegate::payFailed)>::type message) override {
    reports.push_back("failed " + messageText(message));
    return true;
  }
};

TEST_F(SnsShare, WeChatPayAnswersGoToThePayModelsDelegate) {
  auto payer = std::make_shared<PayReceiver>();
  VZPayModel::shareInstance()->setDelegate(payer);
  // Code 0 succeeds with the channel at row 0. Codes -1 to -5 have texts of their own; -6 has none
  // but still reports a failure, with an empty message.
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "succeed 0"},        {-1, "failed 普通错误类型!"}, {-2, "failed 用户点击取消并返回"},
      {-3, "failed 发送失败"}, {-4, "failed 授权失败"},      {-5, "failed 微信不支持"},
      {-6, "failed "},
  };
  for (const auto& [code, report] : cases) {
    SCOPED_TRACE(code);
    payer->reports.clear();
    PayResp resp;
    resp.errCode = code;
    // Payments enter through the share model's onResp like share answers and are passed on to the
    // pay model by response type.
    model->onResp(resp);
    EXPECT_EQ(payer->reports, std::vector<std::string>{report});
  }
  EXPECT_TRUE(receiver->reports.empty()) << "the share delegate hears nothing of payments";
  // A delegate that answers neither operation, or none at all: dropped.
  auto silent = std::make_shared<PayModelDelegate>();
  VZPayModel::shareInstance()->setDelegate(silent);
  model->onResp(PayResp{});
  // An empty weak pointer detaches the delegate. It also leaves the shared pay model without a
  // link to this test's objects. The two calls with no listener pass by simply returning.
  VZPayModel::shareInstance()->setDelegate(std::weak_ptr<PayModelDelegate>());
  model->onResp(PayResp{});
}

}  // namespace
