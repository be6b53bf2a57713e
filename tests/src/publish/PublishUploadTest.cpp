/*
 * Drives the publish page from its confirm button to the finished post, against a loopback service
 * that can hold uploads until the test answers them. The fixture puts the page over a root screen;
 * confirming uploads the pictures, and once they all have a file id the page sends one creation
 * request, then shows a tip, leaves its stack or shares the post. Three pictures with distinct
 * JPEG bytes let an upload be traced back to its picture. Requests pile up within a test, so loops
 * over rows compare against counts taken just before the confirm.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "app/CustomNavigationCtlViewController.h"
#include "app/TesselTabBar.h"
#include "app/TesselTabBarController.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/capture/CaptureDevice.h"
#include "kit/controls/Alert.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/ImageCV.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/FileSystem.h"
#include "kit/system/Reachability.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "photo/library/VZLibraryPostController.h"
#include "publish/VZPostFlagController.h"
#include "publish/VZPostNewController.h"
#include "service/session/GlobalDataModel.h"
#include "share/VZShareData.h"
#include "share/VZSnsModel.h"
#include "support/LoopbackScreen.h"
#include "support/NotificationCounter.h"
#include "support/ServiceEnvironment.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "tencent/QQApiInterface.h"
#include "tryon/camera/PWTakePictureViewController.h"
#include "ui/controls/VZBasetTextView.h"
#include "wechat/WXApi.h"
#include "weibo/WeiboSDK.h"

namespace {

using json = nlohmann::json;
using Response = lqtest::LoopbackService::Response;

constexpr const char* kUpload = "mapi/postimage";
constexpr const char* kCreate = "mapi/new_post";

// The picture's index is worked into both ids, so a later check can tell whose answer ended up in
// which slot: picture 1 gets file_id "f1" and id 101.
Response uploaded(int picture) {
  return {200, json{{"code", "1"},
                    {"content",
                     {{"file_id", "f" + std::to_string(picture)},
                      {"width", 300},
                      {"height", 400},
                      {"id", 100 + picture},
                      {"mime", "image/jpeg"}}}}
                   .dump()};
}
// Both answers are HTTP 200, so the failure lies in the body alone. The page treats them
// differently: the refusal code is tried again, while a success code without content is given up
// at once.
const Response kRefused{200, R"({"code": "2001", "msg": "上传失败"})"};
const Response kNoContent{200, R"({"code": "1", "msg": ""})"};

// The window and navigation controller are replaced by each open(), while the service and its
// recorded requests last for the whole test.
class PublishUpload : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    LoopbackScreenTest::SetUp();
    auto session = GlobalDataModel::sharedInstance();
    session->setUserId(std::string("42"));
    session->setUserSession(std::string("s"));
    // With no shop of the user's own, a creation request has no store to pick up by accident; the
    // test about shops sets one itself.
    session->setUser_store_id(std::nullopt);
    service.onJson(kCreate, R"({"code": "1", "content": {"id": 9, "post_image": "f0"}})");
    // Tests that don't hold uploads get "f0" for all three pictures. That is enough to complete a
    // round, but checks of slot order must hold the uploads and answer by picture.
    service.on(kUpload, uploaded(0));
    for (int i = 0; i < 3; ++i) {
      // The first channel is 0, 60 and 120 for the three pictures, which makes their JPEG bytes
      // differ.
      images.push_back(kit::imageFromMat(cv::Mat(40, 30, CV_8UC4, cv::Scalar(60 * i, 120, 200, 255))));
      // pictureOf compares these bytes with what the page sends, so the quality here has to match
      // the one the page encodes with; otherwise no upload would be recognised.
      jpegs.push_back(kit::jpegRepresentation(*images.back(), 0.8).value_or(""));
    }
  }
  void TearDown() override {
    kit::input::resetTouches();
    LoopbackScreenTest::TearDown();
  }

  // The page pushed over a root screen, as its openers show it, with the grid up.
  std::shared_ptr<VZPostNewController> open(VZPostNewController::ImageList pictures, bool topical = false) {
    // The page is fully set up before it is pushed, as pictures and topic flags are expected to be
    // there when its view appears. Calling this again replaces the page, stack and window, which
    // the row loops rely on.
    page = kit::make<VZPostNewController>();
    page->initWithShowBackButton(true);
    page->setPostArray(std::move(pictures));
    page->setIsTopical(topical);
    if (topical) page->setTopicalFlags({"圣诞美甲", "红色"});
    auto home = kit::make<VZBaseVC>();
    home->initWithShowBackButton(false);
    nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(home);
    window = lqtest::keyWindow(nav);
    nav->pushViewController(page, false);
    lqtest::clock().advance(1);
    return page;
  }

  void confirm() { page->rightBtn()->sendActionsForControlEvents(kit::ControlEventTouchUpInside); }

  // Which of the three pictures an upload carries (-1: none of them).
  int pictureOf(const lqtest::LoopbackService::Request& upload) const {
    // Matches on the content of the "image" part, because uploads may arrive in a different order
    // from the pictures and their position says nothing.
    for (const auto& part : upload.parts)
      for (size_t i = 0; i < jpegs.size(); ++i)
        if (part.name == "image" && part.content == jpegs[i]) return static_cast<int>(i);
    return -1;
  }
  // Answers each upload, by the picture it carries, as it arrives, until the page's round ends;
  // returns the pictures sent, one per attempt.
  std::vector<int> serveUploads(const std::function<Response(int)>& answerFor) {
    // The wait ends when an upload is held or when the round is over; the second condition tells
    // the two apart. A retry shows up as a further request, so a picture refused until the page
    // gives up appears in the result once per attempt.
    std::vector<int> sent;
    while (lqtest::runUntil([&] { return service.heldCount(kUpload) > 0 || !page->isUploading(); }, 10) &&
           service.heldCount(kUpload) > 0) {
      const auto uploads = requestsTo(kUpload);
      // `served` is an index into all uploads of the test, the same index release() takes, so a
      // second call carries on after the requests already answered.
      for (; served < uploads.size(); ++served) {
        sent.push_back(pictureOf(uploads[served]));
        if (!service.release(kUpload, served, answerFor(sent.back()))) return sent;
      }
    }
    return sent;
  }
  // `count` is the total of creation requests in the test, not the number of new ones, so callers
  // in a loop pass their earlier count plus one. Waiting for isPublishing() to drop as well means
  // the page has handled the answer.
  bool waitForCreation(size_t count) {
    return lqtest::runUntil([&] { return requestsTo(kCreate).size() >= count && !page->isPublishing(); }, 10);
  }
  // The post travels as JSON text inside a form field, so it needs parsing a second time.
  static json postContent(const lqtest::LoopbackService::Request& creation) {
    return json::parse(creation.field("post_content"));
  }
  static std::vector<std::string> slideFiles(const json& content) {
    std::vector<std::string> files;
    for (const auto& slide : content["slide"]) files.push_back(slide["file_id"]);
    return files;
  }
  // Gives an empty string when no tip is up, so a test can also check that nothing was said.
  std::string tip() const {
    auto view = window->viewWithTag(kTipViewTag);
    auto label = view ? std::dynamic_pointer_cast<kit::Label>(view->viewWithTag(kHUDLabelTag)) : nullptr;
    return label ? label->text() : "";
  }

  std::vector<kit::ImagePtr> images;
  std::vector<std::string> jpegs;
  // Starts at zero for each test, since gtest builds a new fixture object, but must not be reset
  // between the rows of one test.
  size_t served = 0;
  std::shared_ptr<VZPostNewController> page;
};

// A picture that fails leaves its slot empty and blocks the creation request. Both ways of trying
// again, the prompt's own button and a later confirm, must reuse the two ids that arrived and send
// only picture 1.
TEST_F(PublishUpload, AFailedSecondPictureIsOfferedAgainAndOnlyItIsSent) {
  struct Row {
    const char* name;
    Response secondAnswer;
    // A refusal is sent five times in all before the page gives up; an answer without content ends
    // the picture after a single attempt.
    size_t secondAttempts;
    bool retryByPrompt;  // else "取消", then "确认"
  } rows[] = {
      {"refused, retried by the prompt", kRefused, 5, true},
      {"refused, cancelled, then confirmed", kRefused, 5, false},
      {"an answer without content", kNoContent, 1, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Holding has to start before the confirm, or the default answer would complete the uploads
    // before the row's own answers could be given.
    service.hold(kUpload);
    open(images);
    lqtest::NotificationCounter posted("PostSuccessNotificationName");
    // Creations from earlier rows are still on record, so the row measures from here.
    const size_t creations = requestsTo(kCreate).size();
    confirm();
    EXPECT_TRUE(isLoadingViewExists(*page));
    auto sent = serveUploads([&](int picture) { return picture == 1 ? row.secondAnswer : uploaded(picture); });
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 1), static_cast<long>(row.secondAttempts));
    // The retries of picture 1 must not drag a successful picture along.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 0), 1);

    auto alert = kit::Alert::top();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "发送错误");
    EXPECT_EQ(alert->message(), "有1张图片没有发送成功,要尝试再发一次吗？");
    EXPECT_FALSE(isLoadingViewExists(*page));
    EXPECT_EQ(requestsTo(kCreate).size(), creations);
    ASSERT_EQ(page->photoIDs().size(), 3u);
    // The id list keeps one slot per picture, in picture order; an empty slot marks the one still
    // to be sent.
    EXPECT_TRUE(page->photoIDs()[0] && page->photoIDs()[2] && !page->photoIDs()[1]);
    // The pending list holds the picture itself, and its length is the 1 quoted in the prompt's
    // message.
    EXPECT_EQ(page->errorArray(), VZPostNewController::ImageList{images[1]});

    if (row.retryByPrompt) {
      alert->clickButtonAtIndex(0);
      lqtest::clock().advance(0.3);
    } else {
      alert->clickButtonAtIndex(alert->cancelButtonIndex());
      lqtest::clock().advance(0.3);
      EXPECT_FALSE(page->isPublishing()) << "取消 only closes the prompt";
      // Cancelling the prompt keeps the ids of pictures 0 and 2, so this confirm resumes the round
      // and does not start it afresh.
      confirm();
    }
    EXPECT_EQ(serveUploads(uploaded), std::vector<int>{1}) << "only the failed picture is sent again";
    ASSERT_TRUE(waitForCreation(creations + 1));
    EXPECT_EQ(slideFiles(postContent(requestsTo(kCreate).back())), (std::vector<std::string>{"f0", "f1", "f2"}));
    EXPECT_EQ(posted.count, 1);
    service.unhold(kUpload);  // held requests are counted on across the rows, as `served` is
  }
}

TEST_F(PublishUpload, AnswersInAnyOrderFillTheSlotsOfTheirPicturesAndTheFormIsExact) {
  service.hold(kUpload);
  open(images);
  page->selectFlags();
  // The flag page reads the chosen tags from button titles, so plain buttons with a title are
  // enough to stand for a selection.
  auto tag = [](const std::string& title) {
    auto b = kit::Button::buttonWithType(kit::ButtonType::Custom);
    b->setTitle(title, kit::ControlStateNormal);
    return b;
  };
  page->flagVC()->setSelectedflags({tag("a"), tag("b")});
  page->flagVC()->confirmFlags();
  page->titleTextView()->setText(std::string("冬日红"));
  page->inputTextView()->setText(std::string("先涂底油"));
  confirm();
  ASSERT_TRUE(service.waitForHeld(kUpload, 3));
  const auto uploads = requestsTo(kUpload);
  ASSERT_EQ(uploads.size(), 3u);
  // The answers go out to the second, third and first request. The picture is looked up for each,
  // since the requests themselves may have arrived out of order; if the page filled slots by
  // arrival, the final order would not be f0, f1, f2.
  for (size_t held : {1u, 2u, 0u}) service.release(kUpload, held, uploaded(pictureOf(uploads[held])));
  ASSERT_TRUE(waitForCreation(1));

  const auto creation = requestsTo(kCreate).at(0);
  // Each tag is followed by a "#", the last one included.
  EXPECT_EQ(creation.field("tags"), "a#b#");
  EXPECT_FALSE(creation.hasField("store_id")) << "no shop of one's own";
  const json content = postContent(creation);
  // The field names are crossed over: the title box goes out as topic_title and the body as title.
  EXPECT_EQ(content["topic_title"], "冬日红");
  EXPECT_EQ(content["title"], "先涂底油");
  ASSERT_EQ(content["slide"].size(), 3u);
  // The upload answer carries numbers, but the slide sends them as strings: width 300 becomes
  // "300", and id 100 + 1 becomes meta_id "101".
  EXPECT_EQ(content["slide"][1],
            (json{{"type", "image"}, {"file_id", "f1"}, {"width", "300"}, {"height", "400"}, {"meta_id", "101"}}));
  EXPECT_EQ(slideFiles(content), (std::vector<std::string>{"f0", "f1", "f2"}));
}

TEST_F(PublishUpload, TagsAreLeftOutAndThePostCarriesOnlyTheShopItWasStartedFrom) {
  // The user owns shop 77; the post carries a shop only when the page was opened from one.
  GlobalDataModel::sharedInstance()->setUser_store_id(std::string("77"));
  for (const std::optional<std::string>& shop : {std::optional<std::string>(), std::optional<std::string>("5")}) {
    SCOPED_TRACE(shop.value_or("no shop"));
    open(images);
    page->setStore_id(shop);
    const size_t creations = requestsTo(kCreate).size();
    confirm();
    ASSERT_TRUE(waitForCreation(creations + 1));
    const auto creation = requestsTo(kCreate).back();
    // Without chosen tags the field is missing altogether, not sent empty.
    EXPECT_FALSE(creation.hasField("tags"));
    EXPECT_EQ(creation.hasField("store_id"), shop.has_value());
    if (shop) {
      EXPECT_EQ(creation.field("store_id"), *shop);
    }
    lqtest::clock().advance(3);
  }
}

// A creation that fails discards the uploaded ids, unlike a failed upload, which keeps those that
// arrived. The second confirm therefore brings the uploads from 3 to 6.
TEST_F(PublishUpload, AFailedCreationSendsEveryPictureAgainNextTime) {
  service.onJson(kCreate, R"({"code": "0", "msg": "发帖失败"})");
  const std::string draft = VZPostNewController::draftPath("describe");
  open(images);
  page->inputTextView()->setText(std::string("草稿"));
  // Puts a draft on disk, so the test can see that it outlives the failed creation and goes with
  // the successful one.
  page->saveDescribe(std::string("草稿"), "describe");
  confirm();
  ASSERT_TRUE(waitForCreation(1));
  EXPECT_FALSE(isLoadingViewExists(*page));
  EXPECT_TRUE(kit::fs::exists(draft)) << "nothing is deleted";
  EXPECT_EQ(requestsTo(kUpload).size(), 3u);

  service.onJson(kCreate, R"({"code": "1", "content": {"id": 9}})");
  confirm();
  ASSERT_TRUE(waitForCreation(2));
  EXPECT_EQ(requestsTo(kUpload).size(), 6u) << "every picture is uploaded again";
  EXPECT_FALSE(kit::fs::exists(draft)) << "a post deletes the draft";
}

TEST_F(PublishUpload, ACancelledRoundEndsWithoutPromptOrPostAndKeepsWhatArrived) {
  service.hold(kUpload);
  open(images);
  confirm();
  ASSERT_TRUE(service.waitForHeld(kUpload, 3));
  const auto uploads = requestsTo(kUpload);
  confirm();
  // The condition never holds, so the loop runs for the full 0.2 and a wrongly started upload
  // would have time to arrive.
  lqtest::runUntil([] { return false; }, 0.2);
  EXPECT_EQ(requestsTo(kUpload).size(), 3u) << "a second 确认 starts nothing while the round runs";
  const int first = pictureOf(uploads[0]);
  service.release(kUpload, 0, uploaded(first));
  // One of the three pending pictures is answered. Waiting for the list to shrink to 2 makes sure
  // the page has taken the id before the cancel.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->errorArray().size() == 2; }));

  page->loadingViewCancle();
  EXPECT_FALSE(isLoadingViewExists(*page));
  // The cancel mark must not stay set, or it would spoil the next confirm.
  EXPECT_FALSE(page->isCancel());
  EXPECT_FALSE(page->isPublishing());
  // The late answers reach a page whose round is over. They must bring no prompt and no post, and
  // they fill no slot either, as the two pictures are sent again below.
  service.releaseAll(kUpload);
  lqtest::runUntil([] { return false; }, 0.3);
  EXPECT_FALSE(kit::Alert::top());
  EXPECT_TRUE(requestsTo(kCreate).empty());
  EXPECT_TRUE(page->photoIDs()[first]) << "an answer that came before the cancel stays";

  service.unhold(kUpload);
  confirm();
  ASSERT_TRUE(waitForCreation(1));
  // Three uploads from the first round plus the two pending pictures make 5.
  EXPECT_EQ(requestsTo(kUpload).size(), 5u) << "only the two pending pictures are sent";
  EXPECT_EQ(postContent(requestsTo(kCreate).at(0))["slide"].size(), 3u);
}

// Several rows break more than one check, and the tip shown tells which check comes first. The
// offline and signed-out rows have no picture either, and the first topic row is short in both
// title and body yet hears about the body.
TEST_F(PublishUpload, ConfirmChecksNetworkSessionPicturesAndTopicLengthsInOrder) {
  struct Row {
    const char* name;
    std::function<void()> arrange;
    int pictures;
    bool topical;
    std::string title, body, tip;
  } rows[] = {
      {"offline", [] { kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable); }, 0,
       false, "", "", "您当前没有网络,请检查您的网络"},
      {"signed out", [] { GlobalDataModel::sharedInstance()->loginOut(); }, 0, false, "", "",
       "您还没有登录呢,请您登录!~"},
      {"no picture", [] {}, 0, false, "", "", "您还没有选择图片~"},
      {"short topic body first", [] {}, 1, true, "标", "一二三四五六七八九", "话题内容最少10个字"},
      {"short topic title", [] {}, 1, true, "标题", "一二三四五六七八九十", "话题标题最少3个字"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The signed-out row drops the session, so it is put back before each row arranges its own
    // state.
    GlobalDataModel::sharedInstance()->setUserId(std::string("42"));
    GlobalDataModel::sharedInstance()->setUserSession(std::string("s"));
    row.arrange();
    open(VZPostNewController::ImageList(images.begin(), images.begin() + row.pictures), row.topical);
    page->titleTextView()->setText(row.title);
    page->inputTextView()->setText(row.body);
    confirm();
    EXPECT_EQ(tip(), row.tip);
    EXPECT_FALSE(page->isPublishing());
    lqtest::clock().advance(2);
    // Undoes the offline row, which would otherwise make the following rows stop at the network
    // check.
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  }
  // One total for all rows: a failed check must stop the page before it uploads or creates
  // anything.
  EXPECT_EQ(service.requestCount(), 0u);
}

TEST_F(PublishUpload, SignedOutTheLoginPageOpens) {
  GlobalDataModel::sharedInstance()->loginOut();
  open(images);
  confirm();
  EXPECT_TRUE(nav->presentedViewController()) << "the login page";
}

TEST_F(PublishUpload, ATopicPostTellsOfReviewAndPopsBackToTheTopic) {
  open({images[0]}, true);
  lqtest::NotificationCounter posted("PostSuccessNotificationName");
  // Three characters here and ten in the body are exactly the minimum lengths, so the limits
  // themselves are accepted.
  page->titleTextView()->setText(std::string("圣诞红"));
  page->inputTextView()->setText(std::string("一二三四五六七八九十"));
  confirm();
  ASSERT_TRUE(waitForCreation(1));
  // A topic post takes its tags from the flags given in open(), with no visit to the flag page.
  EXPECT_EQ(requestsTo(kCreate).at(0).field("tags"), "圣诞美甲#红色#");
  EXPECT_EQ(tip(), "话题发表成功,正在等待审核");
  EXPECT_EQ(posted.count, 1);
  lqtest::clock().advance(1);
  EXPECT_EQ(nav->viewControllers().size(), 1u) << "back on the topic page";
}

TEST_F(PublishUpload, APostInAPlainNavigationStackPopsBackToItsOpener) {
  // The second row builds a camera page, so a capture device with permission granted is set up
  // first.
  kit::CaptureDevice::setDevicesForTests({kit::CaptureDevice::Config{}});
  kit::CaptureDevice::setAuthorizationStatusForTests(kit::AuthorizationStatus::Authorized);
  for (bool overCamera : {false, true}) {
    SCOPED_TRACE(overCamera ? "over a camera page pushed in the stack" : "pushed over the opener");
    open({images[0]});
    if (overCamera) {
      // The stack: the opener, a camera page that nobody presented, the publish page.
      auto camera = kit::make<PWTakePictureViewController>();
      camera->init();
      // The page is taken off and pushed again to slip the camera underneath. The fixture's
      // pointer keeps it alive while it is out of the stack.
      nav->popViewControllerAnimated(false);
      nav->pushViewController(camera, false);
      nav->pushViewController(page, false);
      lqtest::clock().advance(1);
    }
    const auto opener = nav->viewControllers().front();
    const size_t creations = requestsTo(kCreate).size();
    confirm();
    ASSERT_TRUE(waitForCreation(creations + 1));
    EXPECT_EQ(tip(), "帖子发表成功,正在等待审核");
    lqtest::clock().advance(1);
    // Only the opener is left in both rows, so the camera page goes too; popping a single level
    // would stop at it.
    EXPECT_EQ(nav->viewControllers(), std::vector<std::shared_ptr<kit::ViewController>>{opener});
    EXPECT_FALSE(nav->presentedViewController());
    lqtest::clock().advance(2);
    window->setHidden(true);
  }
}

// Here the album or camera is the root of a presented stack and marked as such, so success closes
// the whole presentation. The same camera page merely pushed in a stack, as in the test before,
// leads to a pop instead.
TEST_F(PublishUpload, APostFromTheCentreTabsAlbumOrCameraClosesItAndSelectsThePreviousTab) {
  kit::CaptureDevice::setDevicesForTests({kit::CaptureDevice::Config{}});
  kit::CaptureDevice::setAuthorizationStatusForTests(kit::AuthorizationStatus::Authorized);
  for (bool fromCamera : {false, true}) {
    SCOPED_TRACE(fromCamera ? "camera" : "album");
    std::vector<std::shared_ptr<kit::ViewController>> tabs;
    std::vector<TesselTabImages> tabImages;
    for (int i = 0; i < 5; ++i) {
      auto screen = kit::make<VZBaseVC>();
      screen->initWithShowBackButton(false);
      auto tabNav = kit::make<CustomNavigationCtlViewController>();
      tabNav->initWithRootViewController(screen);
      tabs.push_back(tabNav);
      tabImages.push_back(
          {{"Default", kit::Image::imageNamed("tishi_bg1")}, {"Seleted", kit::Image::imageNamed("tishi_bg2")}});
    }
    auto root = kit::make<TesselTabBarController>();
    root->initWithViewControllers(tabs, tabImages);
    window = lqtest::keyWindow(root);
    root->setSelectedIndex(2);
    // The old index 3 differs from the centre tab's 2, so ending on 3 shows that the tab was
    // switched back and not just left alone.
    root->tabBar()->setOldSelectedIndex(3);
    std::shared_ptr<kit::ViewController> opener;
    if (fromCamera) {
      auto camera = kit::make<PWTakePictureViewController>();
      camera->init();
      camera->setIsRootController(true);
      opener = camera;
    } else {
      auto library = kit::make<VZLibraryPostController>();
      library->initWithShowBackButton(false, false, false);
      library->setIsRootController(true);
      opener = library;
    }
    nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(opener);
    root->presentViewController(nav, false);
    lqtest::clock().advance(1);
    page = kit::make<VZPostNewController>();
    page->initWithShowBackButton(true);
    page->setPostArray({images[0]});
    nav->pushViewController(page, false);
    lqtest::clock().advance(1);

    const size_t creations = requestsTo(kCreate).size();
    confirm();
    ASSERT_TRUE(waitForCreation(creations + 1));
    EXPECT_EQ(tip(), "帖子发表成功,正在等待审核");
    lqtest::clock().advance(1);
    EXPECT_FALSE(root->presentedViewController()) << "the stack is closed";
    EXPECT_EQ(root->selectedIndex(), 3u);
    lqtest::clock().advance(2);
    window->setHidden(true);
  }
}

void tap(const std::shared_ptr<kit::Button>& toggle) {
  toggle->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
}

TEST_F(PublishUpload, ANewPostIsSharedToTheChosenNetworkWithItsTrimmedBody) {
  WXApi::setInstalledForTests(true);
  open(images);
  tap(page->shareToWXButton());
  page->inputTextView()->setText(std::string(" \t好看 "));
  // The requests sent to WeChat are counted by a static list, so the check is on the difference.
  const size_t before = WXApi::sentRequestsForTests().size();
  confirm();
  ASSERT_TRUE(waitForCreation(1));
  ASSERT_TRUE(page->lastShareData());
  const auto& data = *page->lastShareData();
  EXPECT_EQ(data.content, "好看");
  // The id comes from the creation answer, where it is the number 9; the width below comes from
  // the upload answer.
  EXPECT_EQ(data.postId, "9");
  EXPECT_EQ(data.imageId, "f0");
  EXPECT_EQ(data.imageWidth, 300);
  EXPECT_EQ(data.contentImage.size(), 3u);
  EXPECT_EQ(data.shareImage, images[0]);
  EXPECT_FALSE(data.postTitle);
  EXPECT_EQ(WXApi::sentRequestsForTests().size(), before + 1) << "one WeChat moments message";

  page->onPublishFailed(8, "x");
  EXPECT_EQ(tip(), "分享失败");
  lqtest::clock().advance(2);
  page->onPublishFinished(2);
  // Runs work queued on the main loop before the tip is read.
  kit::RunLoop::main().runPending();
  EXPECT_EQ(tip(), "成功分享到微博！");
  EXPECT_FALSE(VZSnsModel::shareInstance()->delegate()) << "the page lets the social model go";
}

// Calls the share step directly with a creation answer, without confirming. That lets rows use
// empty or very short texts, which the length checks for topics would refuse.
TEST_F(PublishUpload, TopicSharesBuildTheirTextsPerNetwork) {
  QQApiInterface::setInstalledForTests(true);
  WXApi::setInstalledForTests(true);
  WeiboSDK::setInstalledForTests(true);
  const std::string tail = "#甲漆坊# #指尖生花# #美甲#(来自#甲漆坊APP#)";
  // 30 + 1 + 29 = 60 characters. The Weibo row expects the first 50 of them, that is 30 t, the
  // space and 19 b, then "..." and the tail.
  const std::string sixty = std::string(30, 't') + " " + std::string(29, 'b');
  struct Row {
    const char* name;
    int network;  // 0 Weibo, 1 WeChat moments, 2 QQ zone
    std::string title, body, content;
    // Set only where QQ zone has nothing written; the other rows expect no separate title.
    std::optional<std::string> postTitle;
  } rows[] = {
      {"Weibo, a short title and no body", 0, "abc", "", "abc " + tail, std::nullopt},
      {"Weibo, nothing written", 0, " ", "",
       "来看看我的#甲漆坊# #指尖生花# #美甲# #时尚美甲# #创意美甲# #最粉丝# #空降粉丝群# #美拍# (来自#甲漆坊APP#)",
       std::nullopt},
      {"Weibo, sixty characters", 0, std::string(30, 't'), std::string(29, 'b'), sixty.substr(0, 50) + "..." + tail,
       std::nullopt},
      {"WeChat, title and body", 1, "冬日", "红色法式", "冬日 红色法式", std::nullopt},
      {"WeChat, nothing written", 1, "", "", "甲漆坊让“美”飞起来，做朋友朋友除了需要两肋插刀，还要一起做美甲！",
       std::nullopt},
      {"QQ zone, nothing written", 2, "", "", "美的空间需要用心构建，甲漆坊让你的空间美起来！",
       "我正在使用“甲漆坊APP”甲漆坊，亲一起来Show吧！"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    open({images[0]}, true);
    tap(row.network == 0   ? page->shareToSinaButton()
        : row.network == 1 ? page->shareToWXButton()
                           : page->shareToQQButton());
    page->titleTextView()->setText(row.title);
    page->inputTextView()->setText(row.body);
    const size_t weibo = WeiboSDK::sentRequestsForTests().size();
    const size_t wechat = WXApi::sentRequestsForTests().size();
    const size_t qq = QQApiInterface::sentRequestsForTests().size();
    page->shareNewPost({{"id", 9}, {"post_image", "f0"}});
    ASSERT_TRUE(page->lastShareData());
    EXPECT_EQ(page->lastShareData()->content, row.content);
    EXPECT_EQ(page->lastShareData()->postTitle, row.postTitle);
    // The comparison adds 1 for the chosen network and 0 for the others, so each row also proves
    // that the other two were sent nothing.
    EXPECT_EQ(WeiboSDK::sentRequestsForTests().size(), weibo + (row.network == 0));
    EXPECT_EQ(WXApi::sentRequestsForTests().size(), wechat + (row.network == 1));
    EXPECT_EQ(QQApiInterface::sentRequestsForTests().size(), qq + (row.network == 2));
  }
}

}  // namespace
