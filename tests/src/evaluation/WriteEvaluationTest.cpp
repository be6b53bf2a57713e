/*
 * Tests writing an evaluation from the stars, text and photo grid to the finished request. Photos
 * are uploaded first, one after another and each with several attempts; when all have a record,
 * one request carries grades, text and the photo list. If some fail, an alert offers to send those
 * again and no evaluation goes out yet. Success tells the delegate and then either opens the
 * result page, for a booking, or goes back, for a group deal. The loopback service scripts the
 * answers, and its request counts show what was sent again.
 */
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <nlohmann/json.hpp>

#include "EvaluationFixture.h"
#include "evaluation/VZEditEvaluateController.h"
#include "evaluation/VZEvaluteResultController.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/capture/CaptureDevice.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Notification.h"
#include "kit/graphics/ImageCV.h"
#include "kit/views/Input.h"
#include "share/VZShareData.h"
#include "support/HUDText.h"
#include "support/NotificationCounter.h"
#include "ui/controls/VZBasetTextView.h"

namespace evaltest {
namespace {

using Response = lqtest::LoopbackService::Response;

// The shade also widens the image, so photos differ in size as well as colour: shade 1 is 41 × 40.
kit::ImagePtr photo(int shade) {
  return kit::imageFromMat(cv::Mat(40, 40 + shade, CV_8UC4, cv::Scalar(shade, 80, 200, 255)));
}

std::vector<kit::ImagePtr> photos(int n) {
  std::vector<kit::ImagePtr> out;
  for (int i = 0; i < n; ++i) out.push_back(photo(i + 1));
  return out;
}

// A successful upload record. Its id is "m" plus the file id, which comes back as meta_id in the
// request; width and height are numbers here but are sent on as text.
std::string uploaded(const std::string& id) {
  return answer({{"file_id", id}, {"id", "m" + id}, {"width", 640}, {"height", 480}});
}
// A failure told by the body's code while the HTTP status is 200, so the page has to read the body
// to notice it.
const Response kFailed{200, R"({"code": 3, "msg": "忙"})"};

// Records the callbacks so a test can check how often and with what they came.
class Delegate : public VZEditEvaluateControllerDelegate {
 public:
  void evalutionCallBackWithCode(int64_t code, const nlohmann::json* content) override {
    codes.push_back(code);
    // The content may be null and is then stored as a JSON null, which keeps both vectors equally
    // long: contents[i] belongs to codes[i].
    contents.push_back(content ? *content : json());
  }
  std::vector<int64_t> codes;
  std::vector<json> contents;
};

// Opens the write page with a known order, shop and delegate. The helpers read the grid, the tip
// on screen and the parts of a sent request.
class WriteEvaluation : public EvaluationScreenTest {
 protected:
  std::shared_ptr<VZEditEvaluateController> open(int64_t type = 1, std::vector<kit::ImagePtr> pictures = {}) {
    auto root = kit::make<kit::ViewController>();
    root->init();
    show(root);
    page = kit::make<VZEditEvaluateController>();
    page->initWithShowBackButton(true);
    page->setType(type);
    page->setOrder_id(std::string("O9"));
    page->setStoreLogo(std::string("logo7"));
    page->setStoreName(std::string("甲漆坊"));
    delegate = std::make_shared<Delegate>();
    page->setDelegate(delegate);
    nav->pushViewController(page, false);
    window->layoutIfNeeded();
    // Photos come after the push and layout, through the call the photo editor uses to hand back
    // its result, so the grid is already there to be refilled.
    if (!pictures.empty()) page->completeEdit(pictures);
    return page;
  }
  void serveCreate() { service.onJson("mapi/create_new_evaluation", answer({{"post", {{"post_id", 321}}}})); }
  // The field holds JSON written as text inside the form, so it needs a parse of its own.
  json postContent(const lqtest::LoopbackService::Request& request) {
    return json::parse(request.field("post_content"));
  }
  std::vector<std::string> slideFiles(const json& content) {
    std::vector<std::string> out;
    for (const auto& s : content["slide"]) out.push_back(s["file_id"].get<std::string>());
    return out;
  }
  // Waits for the request to reach the service and then for the page to finish with the answer;
  // after the first wait alone, the page could still be submitting. The count covers the whole
  // test so far, so a second submission passes 2.
  bool submittedOnce(size_t count) {
    return waitFor("mapi/create_new_evaluation", count) && lqtest::runUntil([&] { return !page->isSubmitting(); }, 10);
  }
  std::string tip() { return lqtest::hudText(*window, kTipViewTag); }
  // One subview for each photo, plus the add cell while there are fewer than nine.
  int cells() const { return static_cast<int>(page->imagesView()->subviews().size()); }

  std::shared_ptr<VZEditEvaluateController> page;
  std::shared_ptr<Delegate> delegate;
};

TEST_F(WriteEvaluation, GradesHeadingAndTheTextLimit) {
  // Type 2 is a group deal, 团购, and has its own heading.
  open(2);
  EXPECT_EQ(page->headingLabel()->text(), "请为这次团购服务评价：");
  for (const auto& label : page->scoreLabels()) EXPECT_EQ(label->text(), "5.0分");
  // A tap at the very left edge of the second row's stars gives one star.
  const auto& stars = page->starRows()[1];
  // Half a point from the edge lies inside the first star, and any part of a star counts as the
  // whole. The tap takes window coordinates, hence the conversion.
  const auto at = stars->convertPoint({0.5, 10}, window.get());
  kit::input::tap(at, window);
  EXPECT_EQ(page->scoreLabels()[1]->text(), "1.0分");
  EXPECT_EQ(page->scoreLabels()[0]->text(), "5.0分") << "untouched rows keep 5";
  // The grades follow the order of the rows, so the tap shows up in the second place.
  EXPECT_EQ(page->grades(), (std::array<double, 4>{5, 1, 5, 5}));

  auto text = page->inputTextView();
  ASSERT_TRUE(text->becomeFirstResponder());
  kit::input::pressReturn();
  EXPECT_FALSE(text->isFirstResponder()) << "Return closes the keyboard";
  EXPECT_EQ(text->text(), "") << "and adds no line break";

  ASSERT_TRUE(text->becomeFirstResponder());
  // Leaves room for exactly one more character.
  kit::input::type(std::string(199, 'a'));
  EXPECT_EQ(page->inputCountLabel()->text(), "199/200");
  kit::input::paste("好看的😀指甲");
  EXPECT_EQ(text->text(), std::string(199, 'a') + "好") << "a paste cut to what fits";
  EXPECT_EQ(text->selectedRange().location, 200) << "the cursor after the inserted part";
  // Reaching the limit closes the keyboard, so the field must take focus again before the next
  // key.
  EXPECT_FALSE(text->isFirstResponder());
  EXPECT_EQ(page->inputCountLabel()->text(), "200/200");
  ASSERT_TRUE(text->becomeFirstResponder());
  kit::input::type("b");
  // Length is counted in characters and not in bytes: 好 takes three bytes in UTF-8, so the string
  // itself is 202 bytes long.
  EXPECT_EQ(kit::text::length(text->text()), 200) << "the 201st character is refused";
  EXPECT_EQ(page->inputCountLabel()->text(), "200/200");

  // Room for one unit only: a surrogate pair is not cut in half.
  text->setText(std::string(199, 'a'));
  // An empty selection at the end, so the paste inserts and replaces nothing.
  text->setSelectedRange({199, 0});
  kit::input::paste("😀x");
  // The emoji needs two units and one is free, so it is left out whole. The x behind it would fit
  // but is not pulled forward.
  EXPECT_EQ(text->text(), std::string(199, 'a'));
  EXPECT_TRUE(kit::text::isValidUtf8(text->text()));
}

TEST_F(WriteEvaluation, HeadingOfABooking) {
  // Type 0 has the booking heading as well.
  open(0);
  EXPECT_EQ(page->headingLabel()->text(), "请为这次预约服务评价：");
}

TEST_F(WriteEvaluation, TheGridFollowsThePhotos) {
  open();
  EXPECT_EQ(cells(), 1) << "only the add cell";
  // Picked album photos arrive by notification. Eight of them leave room for one more, so the add
  // cell stays: 8 + 1 = 9 cells.
  kit::NotificationCenter::defaultCenter().post("TakePhotoFromAlbumSucceed", photos(8));
  EXPECT_EQ(page->postArray().size(), 8u);
  EXPECT_EQ(cells(), 9);
  const auto more = photos(3);
  kit::NotificationCenter::defaultCenter().post("TakePhotoFromAlbumSucceed", more);
  EXPECT_EQ(page->postArray().size(), 9u) << "picks beyond nine dropped from the end";
  // Eight and three make eleven; the first new photo takes the ninth place and the last two are
  // dropped.
  EXPECT_EQ(page->postArray()[8], more[0]);
  EXPECT_EQ(cells(), 9) << "no add cell at nine";
  // A photo from the camera is refused with a tip when the grid is full, while surplus album picks
  // were cut.
  page->didTokenPickure(photo(50));
  EXPECT_EQ(tip(), "图片已经够了哦~");
  EXPECT_EQ(page->postArray().size(), 9u);
  page->completeEdit(photos(2));
  EXPECT_EQ(cells(), 3) << "the editor's result replaces the photos and the add cell returns";
  // A cell is 70 on a screen 320 wide and grows with the width: 70 × 375 / 320 = 82.03125. Three
  // cells fit one row, so the grid is one side plus 10 high, and the tip and button below follow
  // it.
  const double side = 70 * 375.0 / 320;
  EXPECT_DOUBLE_EQ(page->imagesView()->frame().size.height, side + 10);
  EXPECT_DOUBLE_EQ(page->tipLabel()->frame().origin.y, page->imagesView()->frame().maxY() + 11);
  EXPECT_DOUBLE_EQ(page->summitBtn()->frame().origin.y, page->tipLabel()->frame().maxY() + 15);

  lqtest::clock().advance(2);
  // An empty device list stands for a phone without a camera; the tap must then give a tip and
  // present no screen.
  kit::CaptureDevice::setDevicesForTests({});
  page->clickCamera();
  EXPECT_EQ(tip(), "设备没有摄像头");
  EXPECT_FALSE(nav->presentedViewController());
}

TEST_F(WriteEvaluation, OneFailedPhotoIsRetriedAloneAndTheRequestCarriesAllThreeInGridOrder) {
  serveCreate();
  // The last photo goes first; the second fails all five attempts.
  service.onSequence("mapi/postimage", {{200, uploaded("f2")},
                                        kFailed,
                                        kFailed,
                                        kFailed,
                                        kFailed,
                                        kFailed,
                                        {200, uploaded("f0")},
                                        {200, uploaded("f1")}});
  open(2, photos(3));
  page->summitBtn()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  // The prompt comes after the whole run, since the first photo is still uploaded after the second
  // has failed.
  ASSERT_TRUE(lqtest::runUntil([&] { return kit::Alert::top() != nullptr; }, 10));
  auto alert = kit::Alert::top();
  EXPECT_EQ(alert->title(), "发送错误");
  EXPECT_EQ(alert->message(), "有1张图片没有发送成功,要尝试再发一次吗？");
  // One upload for f2, five failed attempts and one for f0 make seven.
  EXPECT_EQ(service.requestCount("/mapi/postimage"), 7u);
  EXPECT_EQ(service.requestCount("/mapi/create_new_evaluation"), 0u);
  EXPECT_EQ(page->errorArray().size(), 1u);
  EXPECT_FALSE(isLoadingViewExists(*page));

  // Set up before the retry, because the notification is posted while the submission completes.
  lqtest::NotificationCounter done("EvalutionSuccessNotificationName");
  // Button 0 agrees to send again.
  alert->clickButtonAtIndex(0);
  lqtest::clock().advance(0.3);
  ASSERT_TRUE(submittedOnce(1));
  EXPECT_EQ(service.requestCount("/mapi/postimage"), 8u) << "only the failed photo again";
  const auto request = requestsTo("mapi/create_new_evaluation").at(0);
  // The uploads finished in the order f2, f0, f1, yet the list follows the grid.
  EXPECT_EQ(slideFiles(postContent(request)), (std::vector<std::string>{"f0", "f1", "f2"}));
  // Width and height have become text, and the upload's id appears as meta_id.
  EXPECT_EQ(postContent(request)["slide"][0],
            (json{{"type", "image"}, {"file_id", "f0"}, {"width", "640"}, {"height", "480"}, {"meta_id", "mf0"}}));
  EXPECT_EQ(request.field("order_id"), "O9");
  EXPECT_EQ(request.field("server_grade"), "5.0") << "untouched rows send 5.0";
  // A group deal tells the lists and goes back.
  EXPECT_EQ(done.count, 1);
  EXPECT_NE(nav->topViewController(), page);
  EXPECT_EQ(delegate->codes, std::vector<int64_t>{1});
  // The delegate gets the order's id under this exact key spelling.
  EXPECT_EQ(delegate->contents[0], (json{{"order_Id", "O9"}}));
}

TEST_F(WriteEvaluation, AutomaticTextsEqualRecordsAndTheRequestAfterAFailure) {
  // Every upload gets the same record, so two different photos end up with equal ones.
  service.onJson("mapi/postimage", uploaded("same"));
  service.on("mapi/create_new_evaluation", {200, R"({"code": "5", "msg": "失败"})"});
  open(1, photos(2));
  // Without a typed text, the stars decide it. The rows average 4.75, 4 and 2.5 and give the good,
  // middle and bad wording, used both as the content and as the post's title.
  struct Case {
    std::array<double, 4> stars;
    const char* text;
  } cases[] = {{{5, 5, 5, 4}, "好评"}, {{4, 4, 4, 4}, "中评"}, {{3, 3, 2, 2}, "差评"}};
  for (const auto& c : cases) {
    // The star view takes a fraction, so 4 stars are set as 0.8.
    for (size_t i = 0; i < 4; ++i) page->starRows()[i]->setScorePercent(c.stars[i] / 5);
    const json form = page->evaluationParameters();
    EXPECT_EQ(form["evaluation_content"], c.text);
    EXPECT_EQ(json::parse(form["post_content"].get<std::string>())["title"], c.text);
  }
  // The stars of the last case are still set, so the automatic text must be 差评 again.
  page->inputTextView()->setText("   ");
  EXPECT_EQ(page->evaluationParameters()["evaluation_content"], "差评") << "blanks count as no text";

  page->summitBtn()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  // The second tap comes while the first run is still going and must be ignored.
  page->summitBtn()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  ASSERT_TRUE(submittedOnce(1));
  EXPECT_EQ(service.requestCount("/mapi/create_new_evaluation"), 1u) << "a double tap sends one evaluation";
  EXPECT_EQ(slideFiles(postContent(requestsTo("mapi/create_new_evaluation")[0])), std::vector<std::string>{"same"})
      << "equal upload records once";
  // Code 0 reports the failure, and the page stays open so the user can try again.
  EXPECT_EQ(delegate->codes, std::vector<int64_t>{0});
  EXPECT_EQ(nav->topViewController(), page);

  // The photos are uploaded: a new "提交" sends at once.
  const size_t uploads = service.requestCount("/mapi/postimage");
  // The records of the first run are kept after the failed request, so no photo is uploaded a
  // second time.
  page->startUploadImages();
  ASSERT_TRUE(submittedOnce(2));
  EXPECT_EQ(service.requestCount("/mapi/postimage"), uploads);

  // A photo change uploads again, and the request carries the grid's photos only.
  service.onJson("mapi/postimage", uploaded("new"));
  // Replacing the photos must also discard the kept records; otherwise "same" would be sent along
  // with, or instead of, "new".
  page->completeEdit(photos(1));
  page->startUploadImages();
  ASSERT_TRUE(submittedOnce(3));
  EXPECT_EQ(service.requestCount("/mapi/postimage"), uploads + 1);
  EXPECT_EQ(slideFiles(postContent(requestsTo("mapi/create_new_evaluation")[2])), std::vector<std::string>{"new"});
}

TEST_F(WriteEvaluation, ABookingOpensTheResultPage) {
  serveCreate();
  service.onJson("mapi/postimage", uploaded("f"));
  open(1, photos(1));
  page->startUploadImages();
  ASSERT_TRUE(submittedOnce(1));
  // The cast gives null if another screen is on top, and the next line then stops the test before
  // it reads the share data.
  auto result = std::dynamic_pointer_cast<VZEvaluteResultController>(nav->topViewController());
  ASSERT_TRUE(result);
  // The service answered with the number 321; the share dictionary holds it as text.
  EXPECT_EQ(result->shareDic()["post_id"], "321");
  EXPECT_EQ(result->shareDic()["store_logo"], "logo7");
  EXPECT_EQ(result->shareDic()["post_arr"].size(), 1u);
  EXPECT_EQ(result->postImage(), page->postArray().front());
  EXPECT_EQ(result->shareData()->contentImage, page->postArray()) << "the grid's photos go with the share";
  EXPECT_EQ(delegate->codes, std::vector<int64_t>{1});
}

TEST_F(WriteEvaluation, TheCancelEndsTheRunWithoutRequestOrPrompt) {
  serveCreate();
  // Uploads are held without an answer, so the cancel is sure to fall in the middle of the run.
  service.hold("mapi/postimage");
  open(1, photos(2));
  page->startUploadImages();
  ASSERT_TRUE(service.waitForHeld("mapi/postimage", 1));
  kit::NotificationCenter::defaultCenter().post("CancelPostImageSuccessNotificationName");
  // The run ends at the cancel itself, without waiting for the held upload.
  EXPECT_FALSE(page->isSubmitting());
  // The late answers are now let through and must not bring the cancelled run back to life: no
  // request, no alert and no success mark.
  service.releaseAll("mapi/postimage");
  settle();
  EXPECT_EQ(service.requestCount("/mapi/create_new_evaluation"), 0u);
  EXPECT_FALSE(kit::Alert::top());
  EXPECT_FALSE(page->uploadImageSuccess());
}

TEST_F(WriteEvaluation, NothingToSendOrNoNetwork) {
  // With no photo in the grid, the run stops at a tip before anything is uploaded.
  open();
  page->startUploadImages();
  EXPECT_EQ(tip(), "您还没有选择图片");
  // The first tip has to disappear so that the next check reads the new one.
  lqtest::clock().advance(2);
  page->completeEdit(photos(1));
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  page->startUploadImages();
  EXPECT_EQ(tip(), "您当前没有网络,请检查您的网络!~");
  // The page must not stay in the submitting state, or a later tap would be ignored once the
  // network is back.
  EXPECT_FALSE(page->isSubmitting());
}

}  // namespace
}  // namespace evaltest
