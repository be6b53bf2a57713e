// The comment composer over a window: its checks, the uploads one at a time, the create request
// of each mode, the outcomes, the pictures and the keyboard.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "CommentTestSupport.h"
#include "common/SDKCallLog.h"
#include "kit/controls/Button.h"
#include "kit/controls/Keyboard.h"
#include "kit/controls/TextField.h"
#include "kit/core/Notification.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/lists/CollectionView.h"
#include "kit/media/ImagePickerController.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/FileSystem.h"
#include "kit/system/Reachability.h"
#include "kit/views/Input.h"
#include "photo/editing/VZPhotoEditingController.h"
#include "post/comments/VZCustomKeyBoardVC.h"
#include "post/comments/YcKeyBoardView.h"
#include "support/ScreenCheck.h"
#include "ui/photo/VZSelectImageTypeView.h"

namespace posttest {
namespace {

// The shade also sets the width, since the matrix takes rows before columns: picture(9) is 49 wide
// and 40 high. Tests tell pictures apart by that width.
kit::ImagePtr picture(int shade) {
  return kit::imageFromMat(cv::Mat(40, 40 + shade, CV_8UC4, cv::Scalar(shade, 80, 200, 255)));
}

std::string uploaded(const std::string& id) {
  return answer({{"file_id", id}});
}
// The request itself succeeds with status 200 in the tests that use this; the failure is told only
// by the code in the body.
const std::string kFailed = R"({"code": 3, "msg": "忙"})";

// Both methods count first and then return true through the comma operator.
class Outcomes : public VZCustomKeyBoardVCDelegate {
 public:
  bool sendCommentSuccessed() override { return ++successes, true; }
  bool sendCommentFailedWithError(const std::optional<kit::Error>&, const json&) override { return ++failures, true; }
  int successes = 0, failures = 0;
};

// Puts a plain screen in the tabs and lays composers over the window. Creating a comment succeeds
// by default, and a test that needs another answer registers its own after SetUp.
class Composer : public TabbedScreenTest {
 protected:
  void SetUp() override {
    TabbedScreenTest::SetUp();
    screen = kit::make<VZBaseVC>();
    screen->initWithShowBackButton(true);
    showInTabs(screen);
    service.onJson("mapi/create_comment", answer(json::object()));
  }
  // Composers still showing are hidden while the window exists, and the work they posted is run
  // before the base class takes the window down.
  void TearDown() override {
    for (const auto& c : opened)
      if (c->isShowing()) c->hide();
    kit::RunLoop::main().runPending();
    TabbedScreenTest::TearDown();
  }
  // Opened as the openers do: made, set, its view laid over the window.
  std::shared_ptr<VZCustomKeyBoardVC> open(const std::function<void(VZCustomKeyBoardVC&)>& set = {}) {
    // The test's own settings come after the defaults, so they can override them, and before the
    // view is asked for here, so the composer has its mode when it goes on screen. An empty
    // function, as the plain comment mode uses, is skipped.
    auto c = kit::make<VZCustomKeyBoardVC>();
    c->initWithShowBackButton(true);
    c->setDelegate(outcomes);
    c->setPostID(std::string("7"));
    c->setPlaceHolder(std::string("写评论"));
    c->setIsComment(true);
    if (set) set(*c);
    window->addSubview(c->view());
    kit::RunLoop::main().runPending();
    opened.push_back(c);
    return c;
  }
  // Types the text and presses Send.
  static void send(VZCustomKeyBoardVC& c, const std::string& text) {
    // Calls the Return handler directly with the field, so sending does not depend on the keyboard
    // being up.
    auto field = c.commentTextField()->textView();
    field->setText(text);
    c.commentTextField()->textFieldShouldReturn(*field);
  }
  // True as soon as the request has reached the service, not when its answer is handled. Tests
  // that need the end also wait for the composer to close or for an outcome.
  bool created() {
    return lqtest::runUntil([&] { return service.requestCount("/mapi/create_comment") > 0; });
  }
  // The create request waits until the test has read the upload tip, which its answer replaces.
  void holdCreate() { service.hold("mapi/create_comment"); }
  bool createHeld() { return service.waitForHeld("mapi/create_comment", 1); }
  // Releases the waiting answer and then lifts the hold, so that later create requests are
  // answered at once.
  void answerCreate() {
    service.releaseAll("mapi/create_comment");
    service.unhold("mapi/create_comment");
  }
  // Names come in the order they were logged, so the last one is the newest. Callers wait for an
  // outcome before they take back(), which needs at least one event.
  std::vector<std::string> events() const {
    std::vector<std::string> names;
    for (const auto& call : SDKCallLog::shared().callsOf("MobClick"))
      if (call.operation == "event") names.push_back(call.arguments.at(0));
    return names;
  }

  // One outcome counter serves all the composers of a test, so its counts add up over them. The
  // list of opened composers keeps them alive until TearDown has hidden them.
  std::shared_ptr<VZBaseVC> screen;
  std::shared_ptr<Outcomes> outcomes = std::make_shared<Outcomes>();
  std::vector<std::shared_ptr<VZCustomKeyBoardVC>> opened;
};

// The offline row is also logged out and has no text, and the login row has no text either, so the
// tip shown proves which check runs first.
TEST_F(Composer, ChecksBeforeSendingInOrder) {
  // The limit counts UTF-16 units: 198 + 2 = 200 is accepted and 198 + 2 + 1 = 201 is refused.
  // Counted in code points the last row would be 200 and pass, so the emoji is what pins the unit.
  const std::string emoji = "😀";  // two UTF-16 units
  std::string chinese198;
  for (int i = 0; i < 198; ++i) chinese198 += "好";
  enum Net { Online, Offline };
  struct Row {
    const char* name;
    Net net;
    bool loggedIn;
    int64_t type;
    std::string text;
    std::string tip;  // empty: accepted and sent
  } rows[] = {
      {"network first", Offline, false, 0, "", "您当前没有网络,请选择您的网络。"},
      {"then the login", Online, false, 0, "", "您还没有登录呢,请您登录呢!~"},
      {"blanks", Online, true, 0, "     ", "输入内容不能为空哦！~"},
      {"one character", Online, true, 0, "好", "评论内容最少2个字符哦!~"},
      {"two characters", Online, true, 0, "好看", ""},
      {"four under a topic", Online, true, 1, "好看好看", "话题评论内容最少5个字符哦!~"},
      {"five under a topic", Online, true, 1, "好看好看呀", ""},
      {"200 units with an emoji", Online, true, 0, chinese198 + emoji, ""},
      {"201 units", Online, true, 0, chinese198 + emoji + "好", "最多200个字哦"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Requests, network and login are set anew for each row, because the service and the shared
    // state live on from one row to the next.
    service.clearRequests();
    kit::Reachability::shared().setStatusForTests(row.net == Offline ? kit::Reachability::Status::NotReachable
                                                                     : kit::Reachability::Status::ReachableViaWiFi);
    if (row.loggedIn) {
      logIn("1");
    } else {
      GlobalDataModel::sharedInstance()->loginOut();
    }
    auto c = open([&](VZCustomKeyBoardVC& vc) { vc.setType(row.type); });
    send(*c, row.text);
    if (row.tip.empty()) {
      ASSERT_TRUE(created());
      EXPECT_EQ(requestsTo("mapi/create_comment").at(0).field("comment_content"), row.text);
    } else {
      EXPECT_EQ(tipText(), row.tip);
      // Posted work is run before counting, so a request sent a turn later would still be noticed.
      // The count without a path covers every request, uploads too.
      kit::RunLoop::main().runPending();
      EXPECT_EQ(service.requestCount(), 0u);
      EXPECT_TRUE(c->isShowing()) << "kept open";
      EXPECT_EQ(c->commentTextField()->textView()->text(), row.text);
      // Offline the check stops before the login, so the login screen is expected only for the row
      // that is online and logged out.
      if (!row.loggedIn && row.net == Online) {
        lqtest::clock().advance(1);
        EXPECT_TRUE(root->presentedViewController()) << "the login screen";
        root->dismissViewControllerAnimated(false);
        // The screen is dismissed from the root here, so the shared flag is reset by hand and does
        // not carry over into later rows.
        GlobalDataModel::sharedInstance()->setIsShowingLogin(false);
      }
      c->hide();
    }
    clearTip();
    // An accepted comment closes its composer only after the answer arrives. Waiting here keeps
    // two composers from overlapping.
    ASSERT_TRUE(lqtest::runUntil([&] { return !c->isShowing(); }));
  }
}

TEST_F(Composer, UploadsOneAtATimeAndKeepsTheStripOrder) {
  // The answers are used in request order: one for the third picture, five failures for the second
  // and one for the first, 1 + 5 + 1 = 7 requests.
  logIn("1");
  // The last picture goes first; the second fails all five attempts.
  service.onSequence("mapi/postimage", {{200, uploaded("c")},
                                        {200, kFailed},
                                        {200, kFailed},
                                        {200, kFailed},
                                        {200, kFailed},
                                        {200, kFailed},
                                        {200, uploaded("a")}});
  auto c = open();
  // The strip is filled directly through the reference, which skips the pickers.
  c->commentTextField()->imageArray() = {picture(1), picture(2), picture(3)};
  // The hold must be in place before sending, or the success tip could replace the upload tip
  // before it is read.
  holdCreate();
  send(*c, "三张图");
  ASSERT_TRUE(createHeld());
  EXPECT_EQ(service.requestCount("/mapi/postimage"), 7u);
  const auto create = requestsTo("mapi/create_comment").at(0);
  // The ids arrive as c and then a, so they have to be put back by picture position. The failed
  // middle picture leaves no gap or empty entry.
  EXPECT_EQ(create.field("images"), "a,c") << "the ids in the strip's order";
  // The tip counts pictures, not attempts: five failed requests are one failed picture.
  EXPECT_EQ(tipText(), "有1张图片发送失败");
  answerCreate();
  ASSERT_TRUE(lqtest::runUntil([&] { return outcomes->successes == 1; }));
  EXPECT_FALSE(c->isShowing());
  EXPECT_EQ(events().back(), "commend_succ");
}

TEST_F(Composer, AnUploadWithoutAnIdCountsAsFailedAndAllFailedSendsTheTextAlone) {
  logIn("1");
  // The first answer reports success but carries a blank id. That picture goes into the tip's
  // count, and the list sent is "a" with no empty entry beside it.
  service.onSequence("mapi/postimage", {{200, answer({{"file_id", ""}})}, {200, uploaded("a")}});
  auto c = open();
  c->commentTextField()->imageArray() = {picture(1), picture(2)};
  holdCreate();
  send(*c, "两张图");
  ASSERT_TRUE(createHeld());
  EXPECT_EQ(requestsTo("mapi/create_comment").at(0).field("images"), "a");
  EXPECT_EQ(tipText(), "有1张图片发送失败");
  answerCreate();
  // The second half expects the very same tip text, so the old tip has to go first or it would
  // satisfy the check.
  clearTip();

  service.clearRequests();
  // From here every upload fails, however often it is tried.
  service.onJson("mapi/postimage", kFailed);
  auto all = open();
  all->commentTextField()->imageArray() = {picture(1)};
  holdCreate();
  send(*all, "都失败了");
  ASSERT_TRUE(createHeld());
  // With no id left the field is omitted altogether, not sent empty, and the text still goes out.
  EXPECT_FALSE(requestsTo("mapi/create_comment").at(0).hasField("images"));
  EXPECT_EQ(tipText(), "有1张图片发送失败");
  answerCreate();
}

TEST_F(Composer, CreateFormOfEachMode) {
  logIn("1");
  // The settings below capture this floor by reference, so it has to outlive the loop that runs
  // them.
  auto floor = floorItem(
      floorJson(41, "好看", 0, json::array({reply(42, "乙", "楼主", "谢谢"), reply(43, "丙", "乙", "同意")})));
  // The last column is the comment being answered: 0 for the post itself, the floor's own id 41,
  // the id 43 of the reply at index 1, or the id 77 given directly without a floor record.
  struct Row {
    const char* name;
    std::function<void(VZCustomKeyBoardVC&)> set;
    std::string type, discuss;
  } rows[] = {
      {"a comment on the post", {}, "1", "0"},
      {"a reply to a floor",
       [&](VZCustomKeyBoardVC& c) {
         c.setIsComment(false);
         c.setCommentItem(floor);
       },
       "2", "41"},
      {"a reply to a reply",
       [&](VZCustomKeyBoardVC& c) {
         c.setIsComment(false);
         c.setCommentItem(floor);
         c.setChild_index(1);
         c.setIsSecondaryComment(true);
       },
       "2", "43"},
      {"a reply by id",
       [&](VZCustomKeyBoardVC& c) {
         c.setIsComment(false);
         c.setDiscuss_comment_id(std::string("77"));
       },
       "2", "77"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    service.clearRequests();
    auto c = open(row.set);
    send(*c, "写得好");
    ASSERT_TRUE(created());
    const auto form = requestsTo("mapi/create_comment").at(0);
    EXPECT_EQ(form.field("comment_type"), row.type);
    EXPECT_EQ(form.field("discuss_comment_id"), row.discuss);
    EXPECT_EQ(form.field("post_id"), "7");
    EXPECT_EQ(form.field("comment_source"), "3");
    EXPECT_EQ(form.field("comment_content"), "写得好");
    ASSERT_TRUE(lqtest::runUntil([&] { return !c->isShowing(); }));
  }
  // Each of the four rows must report its success exactly once.
  EXPECT_EQ(outcomes->successes, 4);
}

// A reply with neither a floor nor an id has nothing to answer. The picture is there so that a
// check made only after the uploads would show up as a request.
TEST_F(Composer, AReplyWithoutItsIdsSendsNothing) {
  logIn("1");
  auto c = open([](VZCustomKeyBoardVC& vc) { vc.setIsComment(false); });
  c->commentTextField()->imageArray() = {picture(1)};
  send(*c, "没有楼层");
  kit::RunLoop::main().runPending();
  // The loading view must not be left up either, since no answer would come to remove it.
  EXPECT_FALSE(isLoadingViewExists(*c));
  EXPECT_EQ(service.requestCount(), 0u) << "not even an upload";
  EXPECT_TRUE(c->isShowing());
}

TEST_F(Composer, AFailedCreateKeepsTheComposerAndTheNextSendStartsAfresh) {
  logIn("1");
  // The first create fails and the second succeeds, while each upload gives the same id.
  service.onSequence("mapi/create_comment", {{200, kFailed}, {200, answer(json::object())}});
  service.onJson("mapi/postimage", uploaded("a"));
  auto c = open();
  c->commentTextField()->imageArray() = {picture(1)};
  send(*c, "第一次");
  ASSERT_TRUE(lqtest::runUntil([&] { return outcomes->failures == 1; }));
  EXPECT_TRUE(c->isShowing());
  EXPECT_FALSE(isLoadingViewExists(*c));
  EXPECT_EQ(c->commentTextField()->textView()->text(), "第一次");
  EXPECT_EQ(c->commentTextField()->imageArray().size(), 1u);
  EXPECT_EQ(events().back(), "commentFail");

  // Return is pressed again without typing, so the second try sends the text and picture that were
  // kept.
  c->commentTextField()->textFieldShouldReturn(*c->commentTextField()->textView());
  ASSERT_TRUE(lqtest::runUntil([&] { return outcomes->successes == 1; }));
  // Ids from the failed try are not reused: each send uploads its pictures again, and the second
  // form holds "a" and not "a,a".
  EXPECT_EQ(service.requestCount("/mapi/postimage"), 2u) << "the picture is uploaded again";
  EXPECT_EQ(requestsTo("mapi/create_comment").back().field("images"), "a");
}

TEST_F(Composer, PicturesFromTheCameraTheAlbumAndTheEditor) {
  logIn("1");
  auto c = open();
  // This is a reference to the composer's own strip, so later checks see what the camera, the
  // album and the editor did to it.
  auto& strip = c->commentTextField()->imageArray();
  // Nine is the limit and eight the last count that still opens the sheet, so the two calls test
  // both sides of it.
  strip.assign(9, picture(1));
  c->clickFuctionSeleceImageType();
  EXPECT_EQ(tipText(), "最多选择9张图片哦！");
  clearTip();
  strip.resize(8);
  c->clickFuctionSeleceImageType();
  kit::RunLoop::main().runPending();
  bool sheet = false;
  // The sheet is laid on the window and not on the composer's view, hence the search here.
  for (const auto& v : window->subviews()) sheet = sheet || std::dynamic_pointer_cast<VZSelectImageTypeView>(v);
  EXPECT_TRUE(sheet) << "with eight it opens the source sheet";
  c->didTapRemoveView();
  strip.clear();

  // The camera: the photo taken joins the strip and the album.
  kit::ImagePickerController::setCameraAvailableForTests(true);
  // The album is compared with its size beforehand, because it may already hold assets.
  const size_t albumBefore = kit::PhotoLibrary::shared().assetPaths().size();
  c->clickCamera();
  lqtest::clock().advance(1);
  auto picker = std::dynamic_pointer_cast<kit::ImagePickerController>(c->presentedViewController());
  ASSERT_TRUE(picker);
  ASSERT_TRUE(picker->pickImageForTests(picture(5)));
  ASSERT_EQ(strip.size(), 1u);
  // The photo is in the strip at once, but saving it to the album finishes later and has to be
  // waited for.
  ASSERT_TRUE(lqtest::runUntil([&] { return kit::PhotoLibrary::shared().assetPaths().size() == albumBefore + 1; }));
  lqtest::clock().advance(1);

  // The album: the picked assets are appended in their order.
  const std::string folder = lqtest::sandboxRoot() + "/picked";
  json urls = json::array();
  // The two files differ in width, 30 and 50, so the widths in the strip prove the order of the
  // picks.
  for (int w : {30, 50}) {
    const std::string path = folder + std::to_string(w) + ".png";
    ASSERT_TRUE(kit::fs::writeFileAtomic(
        path, *kit::pngRepresentation(*kit::imageFromMat(cv::Mat(20, w, CV_8UC4, cv::Scalar::all(90))))));
    urls.push_back(kit::PhotoAsset{kit::PhotoLibrary::shared().addFileForTests(path)}.url());
  }
  // The strip is checked directly after posting, so the observer must add the pictures during the
  // call: one from the camera and two from here make three.
  kit::NotificationCenter::defaultCenter().post("SelectImageToCommentNotificationName", {}, json{{"urlArray", urls}});
  ASSERT_EQ(strip.size(), 3u);
  EXPECT_EQ(strip[1]->size().width, 30);
  EXPECT_EQ(strip[2]->size().width, 50);

  // The editor's result replaces the strip.
  c->completeEdit({picture(9)});
  ASSERT_EQ(strip.size(), 1u);
  EXPECT_EQ(strip[0]->size().width, 49);
  EXPECT_EQ(c->commentTextField()->showImageCV()->numberOfItemsInSection(0), 1);
}

// A tapped picture opens the editor with its counter and "确定" on the editor's bar.
TEST_F(Composer, ThePhotoEditorShowsItsCounterAndConfirm) {
  logIn("1");
  auto c = open();
  c->commentTextField()->imageArray().assign(2, picture(1));
  // The index is zero-based, so picture 1 of two is shown as "2/2".
  ASSERT_TRUE(c->editImageWithIndex(1));
  lqtest::clock().advance(1);
  auto stack = std::dynamic_pointer_cast<kit::NavigationController>(c->presentedViewController());
  ASSERT_TRUE(stack);
  auto editor = std::dynamic_pointer_cast<VZPhotoEditingController>(stack->topViewController());
  ASSERT_TRUE(editor);
  EXPECT_TRUE(lqtest::showsReadably(*stack->view(), {"2/2", "确定"}));
  // The button must be in a window, or the tap would have nothing to land on.
  ASSERT_TRUE(editor->button_next()->window());
  kit::input::tap(editor->button_next());
  // The clock moves inside the wait, because closing needs both posted work and animation time.
  // Confirming without an edit still hands back both pictures.
  ASSERT_TRUE(lqtest::runUntil([&] {
    lqtest::clock().advance(0.1);
    return !c->presentedViewController();
  }));
  EXPECT_EQ(c->commentTextField()->imageArray().size(), 2u);
}

TEST_F(Composer, TheBarRidesOnTheKeyboardAndATapOnTheDimClosesSilently) {
  auto c = open();
  ASSERT_TRUE(kit::Keyboard::shared().isVisible());
  const double height = kit::Keyboard::shared().frame().size.height;
  EXPECT_EQ(c->keyBoardHeight(), height);
  // The bar is raised by a transform of minus the keyboard height while its frame stays based at
  // the bottom. Dropping the transform is therefore enough to bring it back to y = 667 - 94 = 573.
  EXPECT_EQ(c->commentTextField()->transform(), kit::AffineTransform::translation(0, -height));
  EXPECT_EQ(c->blackBackView()->backgroundColor(), kit::Color::blackColor().withAlpha(0.75));

  c->commentTextField()->textView()->resignFirstResponder();
  EXPECT_EQ(c->commentTextField()->transform(), kit::AffineTransform::identity());
  EXPECT_EQ(c->commentTextField()->frame(), (kit::Rect{0, 667 - 94, 375, 94})) << "back along the bottom";
  EXPECT_TRUE(c->isShowing()) << "the dimming stays";

  // With the bar starting at 573, a tap at height 100 lands on the dimming.
  kit::input::tap({187, 100}, window);
  kit::RunLoop::main().runPending();
  EXPECT_FALSE(c->isShowing());
  // The sum is zero only if neither outcome was reported.
  EXPECT_EQ(outcomes->successes + outcomes->failures, 0) << "nothing told";
}

TEST_F(Composer, DrawnOverAPostWithThreePictures) {
  auto c = open();
  c->commentTextField()->imageArray() = {picture(1), picture(2), picture(3)};
  // The strip was changed through the reference, which tells the grid nothing, so it has to be
  // reloaded before drawing.
  c->commentTextField()->showImageCV()->reloadData();
  lqtest::clock().advance(1);
  window->layoutIfNeeded();
  // Rendering alone is enough to pass if the file cannot be written.
  ASSERT_TRUE(kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-comment-composer.png") ||
              kit::Renderer::render(*window, 2));
  EXPECT_TRUE(lqtest::showsReadably(*c->view(), {"写评论（最多200个字）"}));
  EXPECT_EQ(c->commentTextField()->showImageCV()->visibleCells().size(), 3u);
}

}  // namespace
}  // namespace posttest
