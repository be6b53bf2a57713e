/*
 * Sends posts from the camera page to a loopback service and follows them through: the GIF upload,
 * the post that refers to it, the save-and-share page and the chosen share. SetUp points the app
 * at the service before the page is opened and leaves it composed, with the written GIF's bytes
 * kept for comparison. Tests register answers first, then tap send and wait in real time for
 * requests, while tips, delays and screen changes follow the test clock. Failures on the way, from
 * the network to a refused post, must leave the page where it is with a tip.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/SDKCallLog.h"
#include "kit/controls/Button.h"
#include "kit/system/Reachability.h"
#include "kit/text/Text.h"
#include "publish/VZSaveAndShareVC.h"
#include "share/VZShareData.h"
#include "share/VZSnsModel.h"
#include "src/publish/CameraPostFixture.h"
#include "support/LoopbackService.h"
#include "support/ServiceEnvironment.h"
#include "ui/controls/VZCameraBasetTextView.h"
#include "wechat/WXApi.h"
#include "weibo/WeiboSDK.h"

namespace {

using nlohmann::json;
using Response = lqtest::LoopbackService::Response;

// The page turns this answer into the post's slide: mime becomes type, id becomes meta_id, and the
// numbers are sent on as strings.
constexpr const char* kUploaded =
    R"({"code": "1", "content": {"file_id": "f-9", "id": 77, "mime": "image/gif", "width": 375, "height": 500}})";
constexpr const char* kPosted = R"({"code": "1", "content": {"id": 501, "post_image": "img-5"}})";

// The page ready to send, its service at the loopback.
class CameraPostSending : public camerapost::CameraPostPage {
 protected:
  void SetUp() override {
    CameraPostPage::SetUp();
    lqtest::useEnvironment(lqtest::loopbackBases(service));
    lqtest::useSigningKey();
    handOver(2);
    open();
    compose();
    // Read after compose(), which lets the page finish writing the file. A missing file becomes an
    // empty string, and the fatal assertion below then keeps the test body from running.
    gif = kit::fs::readFile(kit::fs::join(kit::Sandbox::documents(), "gifNail.gif")).value_or("");
    ASSERT_FALSE(gif.empty());
  }
  // Pasting goes to the field that has the focus, hence the first responder before it; giving the
  // focus up afterwards ends the editing before the page is sent.
  void type(const std::shared_ptr<VZCameraBasetTextView>& field, const std::string& text) {
    ASSERT_TRUE(field->becomeFirstResponder());
    kit::input::paste(text);
    field->resignFirstResponder();
  }
  void send() { kit::input::tap(page->postButton()); }
  // Waits until `count` requests of the path arrived and their answers were handled.
  void waitFor(const std::string& path, size_t count) {
    // A request is counted when it arrives, before the page has dealt with the answer. The five
    // short rounds after it let the answer come back and run the work queued on the main loop.
    // More requests than asked for also pass, so tests that care compare the exact count.
    ASSERT_TRUE(lqtest::runUntil([&] { return service.requestCount(path) >= count; }, 20)) << path;
    for (int i = 0; i < 5; ++i) {
      lqtest::runUntil([] { return false; }, 0.05);
      kit::RunLoop::main().runPending();
    }
  }
  // Recorded paths begin with a slash, while the answers are registered without one; a path given
  // here without it finds nothing.
  std::vector<lqtest::LoopbackService::Request> requestsOf(const std::string& path) {
    std::vector<lqtest::LoopbackService::Request> list;
    for (const auto& r : service.requests())
      if (r.path == path) list.push_back(r);
    return list;
  }
  bool saveScreenPushed() { return std::dynamic_pointer_cast<VZSaveAndShareVC>(nav->topViewController()) != nullptr; }

  lqtest::LoopbackService service;
  std::string gif;
};

TEST_F(CameraPostSending, TheGifIsUploadedAndThePostCarriesItsSlideAndTheTags) {
  service.onJson("mapi/postimage", kUploaded);
  service.onJson("mapi/new_post", kPosted);
  // tagsArray() gives access to the page's own list, so the push changes what will be posted; the
  // strip is then rebuilt to match.
  page->tagsArray().push_back("法式");
  page->createTopicalFlags(page->tagsArray());
  type(page->descriptionTextView(), "  指尖的雪  ");
  send();
  EXPECT_EQ(loadingText(), "帖子发送中 . . .");
  waitFor("/mapi/new_post", 1);

  const auto uploads = requestsOf("/mapi/postimage");
  ASSERT_EQ(uploads.size(), 1u);
  std::string uploaded;
  for (const auto& part : uploads[0].parts)
    if (part.name == "image") uploaded = part.content;
  EXPECT_EQ(uploaded, gif) << "the bytes of the written GIF";

  const auto post = requestsOf("/mapi/new_post").at(0);
  EXPECT_EQ(post.field("store_id"), "0");
  // Each tag is followed by a #, the last one included.
  EXPECT_EQ(post.field("tags"), "圣诞活动#法式#");
  const json content = json::parse(post.field("post_content"));
  EXPECT_EQ(content["topic_title"], "") << "an empty title is sent empty, not as its hint";
  EXPECT_EQ(content["title"], "  指尖的雪  ") << "sent as typed";
  ASSERT_EQ(content["slide"].size(), 1u);
  EXPECT_EQ(content["slide"][0],
            (json{{"type", "image/gif"}, {"file_id", "f-9"}, {"width", "375"}, {"height", "500"}, {"meta_id", "77"}}));

  // No share chosen: straight on to the save-and-share page, with the blurred picture.
  EXPECT_EQ(loadingText(), "");
  // The loading view is already gone, but the push of the next page gets a second of clock time
  // before it is looked at.
  lqtest::clock().advance(1);
  ASSERT_TRUE(saveScreenPushed());
  EXPECT_EQ(std::dynamic_pointer_cast<VZSaveAndShareVC>(nav->topViewController())->gaussImage(), page->guassImage());
}

TEST_F(CameraPostSending, AFailedPostIsSaidAndSendingAgainUploadsAgainForOnePost) {
  service.onJson("mapi/postimage", kUploaded);
  // The first post is refused with a message, the second accepted, in the order the requests
  // arrive.
  service.onSequence("mapi/new_post", {Response{200, R"({"code": "3", "msg": "标题太长"})"}, Response{200, kPosted}});
  send();
  waitFor("/mapi/new_post", 1);
  EXPECT_EQ(tip(), "标题太长");
  EXPECT_EQ(loadingText(), "");
  EXPECT_FALSE(saveScreenPushed());
  bool reported = false;
  // The call's arguments are checked for being empty before the first is read, and any operation
  // whose name begins with event counts.
  for (const auto& call : SDKCallLog::shared().callsOf("MobClick"))
    reported |= call.operation.starts_with("event") && !call.arguments.empty() && call.arguments[0] == "publishFail";
  EXPECT_TRUE(reported);

  lqtest::clock().advance(2);
  send();
  waitFor("/mapi/new_post", 2);
  // The file id of the first upload is not reused: two sends make two uploads and two posts, of
  // which one succeeded.
  EXPECT_EQ(service.requestCount("/mapi/postimage"), 2u);
  EXPECT_EQ(service.requestCount("/mapi/new_post"), 2u);
  lqtest::clock().advance(1);
  EXPECT_TRUE(saveScreenPushed());
}

TEST_F(CameraPostSending, NothingIsSentWithoutNetworkOrWithoutAGif) {
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  send();
  EXPECT_EQ(tip(), "您当前没有网络,请检查您的网络!~");
  lqtest::clock().advance(2);
  // The network comes back before the second half, so that the missing GIF is what stops the send
  // there.
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);

  kit::fs::remove(kit::fs::join(kit::Sandbox::documents(), "gifNail.gif"));
  send();
  EXPECT_EQ(tip(), "保存失败");
  EXPECT_EQ(loadingText(), "");
  // The condition is never true, so this simply waits 0.2 s and gives a stray request time to
  // arrive before the total over all paths is checked.
  lqtest::runUntil([] { return false; }, 0.2);
  EXPECT_EQ(service.requestCount(), 0u);
}

TEST_F(CameraPostSending, AFailedUploadSaysWhyAndMakesNoPost) {
  struct Case {
    const char* name;
    Response answer;
    std::string tip;
  };
  const std::vector<Case> cases = {
      {"with a message", {200, R"({"code": "5", "message": "图片太大"})"}, "图片太大"},
      {"without an answer", {500, "busy"}, "网络异常,请检查您的网络!~"},
      {"without a file id", {200, R"({"code": "1", "content": {"id": 3}})"}, "网络异常,请检查您的网络!~"},
  };
  for (const auto& c : cases) {
    service.clearRequests();
    // The post would succeed if it were made, so a page that carried on after a failed upload
    // would show up in the count and in the pushed screen.
    service.onJson("mapi/new_post", kPosted);
    service.on("mapi/postimage", c.answer);
    // The last two cases share one tip. Without this wait the tip of the one before could satisfy
    // the condition below at once.
    lqtest::clock().advance(2);
    send();
    ASSERT_TRUE(lqtest::runUntil([&] { return tip() == c.tip && loadingText().empty(); }, 30)) << c.name;
    EXPECT_EQ(service.requestCount("/mapi/new_post"), 0u) << c.name;
    EXPECT_FALSE(saveScreenPushed()) << c.name;
  }
}

TEST_F(CameraPostSending, TheChosenShareStartsOverTheSavePageAndItsAnswerEndsTheQueue) {
  service.onJson("mapi/postimage", kUploaded);
  service.onJson("mapi/new_post", kPosted);
  // Has to come before the tap: without the app the toggle shows a tip and stays unselected.
  WXApi::setInstalledForTests(true);
  kit::input::tap(page->synchronousToCircle());
  type(page->descriptionTextView(), " \t指尖的雪\n ");
  // When WeChat is asked, the save page is already up and the loading view gone.
  bool savePageFirst = false;
  // The observer runs at the moment of the call, which is how the order is caught; looking
  // afterwards could not tell which came first. It holds references to locals, so it is removed
  // again below.
  SDKCallLog::shared().setObserverForTests([&](const SDKCall& call) {
    if (call.name() == "WXApi.sendReq") savePageFirst = saveScreenPushed() && loadingText().empty();
  });
  send();
  ASSERT_TRUE(lqtest::runUntil([] { return !WXApi::sentRequestsForTests().empty(); }, 20));
  SDKCallLog::shared().setObserverForTests(nullptr);
  EXPECT_TRUE(savePageFirst);
  auto req = std::dynamic_pointer_cast<SendMessageToWXReq>(WXApi::sentRequestsForTests().back());
  ASSERT_TRUE(req && req->message);
  EXPECT_EQ(req->scene, WXSceneTimeline);
  EXPECT_EQ(req->message->description, "指尖的雪\n") << "blanks and tabs trimmed, the line break kept";
  EXPECT_FALSE(req->message->thumbData.empty()) << "the GIF's first frame";
  EXPECT_TRUE(page->shareArray().empty());

  auto answer = std::make_shared<SendMessageToWXResp>();
  answer->errCode = WXSuccess;
  // The answer is handed straight to the page's share model, as if WeChat had returned to the app.
  page->snsModel()->onResp(*answer);
  kit::RunLoop::main().runPending();
  EXPECT_EQ(tip(), "分享完成！");
  EXPECT_EQ(loadingText(), "") << "the queue is empty: nothing waits two seconds";
}

TEST_F(CameraPostSending, EachQueuedShareShowsItsTextThenGoesToItsNetworkAfterTheDelay) {
  struct Case {
    int64_t type;
    std::string text;
    std::function<bool()> sent;
  };
  // The scene is captured by value because the inner function outlives this call. Looking at the
  // last request tells the two WeChat cases apart: when the second starts, the list still ends
  // with the first one's session request.
  auto wxScene = [](int scene) {
    return [scene] {
      auto sent = WXApi::sentRequestsForTests();
      auto req = sent.empty() ? nullptr : std::dynamic_pointer_cast<SendMessageToWXReq>(sent.back());
      return req && req->scene == scene;
    };
  };
  const std::vector<Case> cases = {
      {1, "分享给微信好友 . . .", wxScene(WXSceneSession)},
      {2, "分享到朋友圈 . . .", wxScene(WXSceneTimeline)},
      {3, "分享到微博 . . .", [] { return !WeiboSDK::sentRequestsForTests().empty(); }},
  };
  WXApi::setInstalledForTests(true);
  WeiboSDK::setInstalledForTests(true);
  auto data = std::make_shared<VZShareData>();
  data->postId = "501";
  data->content = "指尖的雪";
  data->shareImage = camerapost::solid(375, 500, {10, 20, 30, 255});
  for (const auto& c : cases) {
    // The previous case left the save page on top; each share has to start from the post page.
    nav->popToViewController(page, false);
    page->shareArray() = {{c.type, data}};
    // The entry leaves the queue at once, while its request waits the two seconds given here:
    // nothing after 1.9 s, sent by 2.1 s.
    page->shareWithArray(page->shareArray(), 2);
    EXPECT_EQ(loadingText(), c.text) << c.type;
    EXPECT_TRUE(page->shareArray().empty()) << c.type;
    lqtest::clock().advance(1.9);
    EXPECT_FALSE(c.sent()) << c.type << ": not before the delay";
    lqtest::clock().advance(0.2);
    EXPECT_TRUE(c.sent()) << c.type;
    EXPECT_TRUE(saveScreenPushed()) << c.type;
    EXPECT_EQ(loadingText(), "") << c.type;
    // The failure is reported by hand, so the tip can be checked without an answer from the
    // network.
    page->evalutionShareFail();
    EXPECT_EQ(tip(), "分享失败！") << c.type;
    lqtest::clock().advance(2);
  }
}

}  // namespace
