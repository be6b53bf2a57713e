/*
 * Tests the invitation code scan of the profile completion page and the QR card of its edit mode.
 * For a scan, the test draws codes into a camera frame and pushes it through a fake capture
 * source; the reader decodes it, and the page then fills its row or refuses the text with a tip.
 * The card tests open the page with an existing user and follow the card from its download through
 * fading to saving in the photo library. Capture devices, authorization states and the photo
 * library are shared, so a test sets the state it needs before it acts.
 */
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "ProfileFixture.h"
#include "kit/capture/CaptureDevice.h"
#include "kit/capture/CaptureSource.h"
#include "kit/capture/CodeScanner.h"
#include "kit/controls/ImageView.h"
#include "kit/core/Queue.h"
#include "kit/graphics/ImageCV.h"
#include "kit/media/PhotoLibrary.h"
#include "me/VZMePersonInfoCellView.h"
#include "me/VZPersonialInfoController.h"
#include "service/records/VZUserInfoItem.h"
#include "support/CodePictures.h"
#include "ui/shop/VZShopQRCodeView.h"
#include "zbar/ZBarReaderViewController.h"

namespace {

using namespace profiletest;

// The completion step with a camera whose frames the test pushes through the real reader.
class InvitationScan : public MePagesTest {
 protected:
  // The camera and its permission are set before the base SetUp, the service answers and the
  // sign-in after it. The device hands out the one shared source each time, so the test can push
  // frames into whatever reader is open.
  void SetUp() override {
    kit::CaptureDevice::Config camera;
    camera.makeSource = [this](kit::Size, kit::Error*) { return source; };
    kit::CaptureDevice::setDevicesForTests({camera});
    kit::CaptureDevice::setAuthorizationStatusForTests(kit::AuthorizationStatus::Authorized);
    MePagesTest::SetUp();
    service.onJson(kUpdate, ok());
    signIn();
    page = kit::make<VZPersonialInfoController>();
    page->init();
    page->setType(0);
    page->setNickName(std::string("小美"));
    push(page);
  }
  // Taps the invitation row and returns the reader that came up, or null when none was presented,
  // as with a denied camera.
  std::shared_ptr<ZBarReaderViewController> scan() {
    tap(page->inviteView()->backButton());
    settle();
    return reader();
  }
  // The reader on screen, whoever presented it.
  std::shared_ptr<ZBarReaderViewController> reader() const {
    // The presenter may be the page, the navigation controller or the root, so all three are asked
    // in turn.
    for (const std::shared_ptr<kit::ViewController>& from :
         {std::static_pointer_cast<kit::ViewController>(page), std::static_pointer_cast<kit::ViewController>(nav),
          std::static_pointer_cast<kit::ViewController>(root)})
      if (auto r = std::dynamic_pointer_cast<ZBarReaderViewController>(from->presentedViewController())) return r;
    return nullptr;
  }
  // Pastes the codes at the given top-left points onto a white 1280 × 720 frame and pushes it. The
  // frame is kept for a later scan of the same pixels. The queues are drained before settling, so
  // work started by the frame is done when the test looks at the page.
  void show(const std::vector<std::pair<cv::Mat, cv::Point>>& codes) {
    cv::Mat frame(720, 1280, CV_8UC4, cv::Scalar(255, 255, 255, 255));
    for (const auto& [code, at] : codes) lqtest::pasteGrey(frame, code, at.x, at.y);
    lastFrame = frame;
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(source->push(*kit::imageFromMat(frame)));
    kit::Queue::drainAll();
    settle();
  }
  std::string row() const { return page->inviteView()->contentLabel()->text(); }

  std::shared_ptr<kit::TestCaptureSource> source = std::make_shared<kit::TestCaptureSource>(kit::Size{1280, 720});
  std::shared_ptr<VZPersonialInfoController> page;
  cv::Mat lastFrame;
};

TEST_F(InvitationScan, AnInvitationLinkFillsTheRowAndIsSentAsTheCode) {
  const std::string prefix = VZPersonialInfoController::invitationPrefix();
  EXPECT_EQ(prefix, "https://m.lacquer.example/adj/download/");
  auto shown = scan();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(page->isCodeSweep());
  // The crop is given in fractions. On the 1280 × 720 frame it spans x from 128 to 1152 and y from
  // 144 to 720, so codes placed at (500, 250) start inside it.
  EXPECT_EQ(shown->scanCrop(), (kit::Rect{0.1, 0.2, 0.8, 0.8}));
  EXPECT_FALSE(shown->showsZBarControls());
  show({{lqtest::drawQRCode(prefix + "ABC123"), {500, 250}}});
  EXPECT_EQ(tipText(), "二维码扫描成功");
  EXPECT_EQ(row(), "ABC123");
  // Success hides this view, while a refused text leaves it visible, as the next test checks.
  EXPECT_TRUE(page->swipBackView()->isHidden());
  EXPECT_FALSE(page->isCodeSweep());
  EXPECT_FALSE(reader());
  tap(page->completeButton());
  waitFor(kUpdate);
  // The form carries only the part after the prefix, not the whole link.
  EXPECT_EQ(formOf(kUpdate)["qrcode"], "ABC123");
}

TEST_F(InvitationScan, OtherTextsAreRefusedAndLeaveTheRow) {
  // Three near misses: the right prefix with no code behind it, the right link with http in place
  // of https, and the right path on another host.
  for (const std::string& text :
       {VZPersonialInfoController::invitationPrefix(), std::string("http://m.lacquer.example/adj/download/ABC123"),
        std::string("https://other.example/adj/download/ABC123")}) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(scan());
    show({{lqtest::drawQRCode(text), {500, 250}}});
    EXPECT_EQ(tipText(), "二维码扫描错误");
    EXPECT_EQ(row(), "");
    EXPECT_FALSE(page->swipBackView()->isHidden());
    EXPECT_FALSE(reader());
    // The same tip is expected for each text, so an old one left standing would let the next case
    // pass unearned.
    clearTip();
  }
}

TEST_F(InvitationScan, OfTwoCodesTheFirstSymbolCounts) {
  const std::string good = VZPersonialInfoController::invitationPrefix() + "FIRST1";
  ASSERT_TRUE(scan());
  // Both codes lie side by side within the crop, so the reader finds two symbols in one frame.
  show({{lqtest::drawQRCode(good), {200, 250}}, {lqtest::drawQRCode("not an invitation"), {800, 250}}});
  // What ZBar reports first decides.
  kit::CodeScanner core;
  // Scans the same pixels with the same crop to learn the order of the symbols. The expected tip
  // and row follow from that order, so the test holds whichever code comes first.
  const auto symbols =
      core.scan(lastFrame.data, lastFrame.cols, lastFrame.rows, lastFrame.step[0], {0.1, 0.2, 0.8, 0.8});
  ASSERT_EQ(symbols.size(), 2u);
  const bool goodFirst = symbols[0].text == good;
  EXPECT_EQ(tipText(), goodFirst ? "二维码扫描成功" : "二维码扫描错误");
  EXPECT_EQ(row(), goodFirst ? "FIRST1" : "");
}

TEST_F(InvitationScan, AnInterleavedTwoOfFiveBarCodeIsNotRead) {
  ASSERT_TRUE(scan());
  show({{lqtest::drawInterleaved2of5("0123456789"), {400, 300}}});
  EXPECT_EQ(tipText(), "");
  // An unsupported code counts as nothing seen: no tip, and the scan stays open for the next
  // frame.
  EXPECT_TRUE(page->isCodeSweep());
  EXPECT_TRUE(reader());
}

TEST_F(InvitationScan, CancelLeavesTheRowAndADeniedCameraShowsOnlyTheAlert) {
  ASSERT_TRUE(scan());
  // The cancel path. It has to close the reader and end the scanning state without touching the
  // row.
  page->dismissOverlayView();
  settle();
  EXPECT_FALSE(reader());
  EXPECT_FALSE(page->isCodeSweep());
  EXPECT_EQ(row(), "");

  kit::CaptureDevice::setAuthorizationStatusForTests(kit::AuthorizationStatus::Denied);
  // With access denied the reader is not presented at all, so the scanning flag must not stay set
  // either.
  EXPECT_FALSE(scan());
  auto alert = kit::Alert::top();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "授权请求");
  EXPECT_EQ(alert->message(), "访问相机需要授权\n\n请在设置-隐私-相机中打开甲漆坊");
  EXPECT_FALSE(page->isCodeSweep());
  pressAlertButton("确定");
  EXPECT_FALSE(kit::Alert::top());
}

class QRCard : public MePagesTest {
 protected:
  // Opens the page in edit mode with user 42. The card's picture path is built from that id, as in
  // U42_400_400.
  std::shared_ptr<VZPersonialInfoController> openEdit() {
    auto user = kit::make<VZUserInfoItem>();
    user->user_id = 42;
    user->setUser_nick(std::string("小美"));
    user->setUser_type(int64_t{0});
    auto page = kit::make<VZPersonialInfoController>();
    page->initWithShowBackButton(true);
    page->setUserInfor(user);
    page->setType(1);
    return push(page);
  }
};

TEST_F(QRCard, FadesInWithTheUsersCodeAndFadesOutOnATap) {
  cv::Mat code = lqtest::drawQRCode("u42");
  cv::Mat bgra(code.rows, code.cols, CV_8UC4, cv::Scalar(255, 255, 255, 255));
  lqtest::pasteGrey(bgra, code, 0, 0);
  // The grey code is pasted into a four-channel picture and served as PNG, so the card gets a
  // picture it can decode.
  service.on("/image/qrcode/U42_400_400", {200, *kit::pngRepresentation(*kit::imageFromMat(bgra)), "image/png"});
  auto page = openEdit();
  tap(page->inviteView()->backButton());
  auto card = page->codeView();
  ASSERT_TRUE(card);
  // The card sits on the key window and covers the full 375 × 667 screen, not just the page's own
  // view.
  EXPECT_EQ(card->superview(), kit::Window::keyWindow());
  EXPECT_EQ(card->frame(), (kit::Rect{0, 0, 375, 667}));
  waitFor("/image/qrcode/U42_400_400");
  EXPECT_EQ(card->alpha(), 1.0);
  page->codeTapGesture();
  // The alpha reads 0 as soon as the fade begins, but the card must stay in the window until it
  // ends. It is still there after 0.29 s and gone after 0.31 s.
  EXPECT_EQ(card->alpha(), 0.0);
  lqtest::clock().advance(0.29);
  EXPECT_TRUE(card->superview());
  lqtest::clock().advance(0.02);
  EXPECT_FALSE(card->superview());
  // The page drops its own reference as well, so a later tap can start with a new card.
  EXPECT_FALSE(page->codeView());
}

TEST_F(QRCard, SavesOnceAndTriesAgainAfterAFailure) {
  auto page = openEdit();
  tap(page->inviteView()->backButton());
  auto card = page->codeView();
  ASSERT_TRUE(card);
  auto& library = kit::PhotoLibrary::shared();
  // The service has no picture for the card: it never loads.
  waitFor("/image/qrcode/U42_400_400");
  settle();
  // Removes whatever picture the view holds, so the save has nothing to work with and fails at
  // once.
  card->codeImageView()->setImage(nullptr);
  card->downloadTapped();
  EXPECT_EQ(tipText(), "保存失败");
  clearTip();
  card->codeImageView()->setImage(kit::imageFromMat(cv::Mat(40, 40, CV_8UC4, cv::Scalar(0, 0, 0, 255))));
  library.setAuthorizationStatusForTests(kit::PhotoAuthorizationStatus::Denied);
  card->downloadTapped();
  // The refusal by the library may come later than the tap, hence the wait. The failure must not
  // mark the card as saved, since the next attempt has to go through.
  until([&] { return tipText() == "保存失败"; });
  clearTip();
  library.setAuthorizationStatusForTests(kit::PhotoAuthorizationStatus::Authorized);
  const size_t before = library.assetPaths().size();
  card->downloadTapped();
  card->downloadTapped();  // while the first save runs: nothing
  until([&] { return tipText() == "保存成功"; });
  EXPECT_EQ(library.assetPaths().size(), before + 1);
  clearTip();
  card->downloadTapped();
  EXPECT_EQ(tipText(), "图片已保存");
  // After a successful save a further tap only says so; the library still holds one more picture
  // than before.
  EXPECT_EQ(library.assetPaths().size(), before + 1);
}

}  // namespace
