// The technician application's photo step: picking, uploading, trying again, and keeping the
// application on the device between visits.
#include <gtest/gtest.h>

#include "CertifyFixture.h"
#include "certify/VZApproveNailerInfoVC.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/views/TapGestureRecognizer.h"
#include "support/ScreenCheck.h"

namespace certifytest {
namespace {

using ApproveNailerTest = CertifyTest;

// Compares by identity, not by kind. The photo step has one tap gesture for picking and another
// for sending again, and the tests need to know which one is attached.
bool hasGesture(const kit::View& view, const std::shared_ptr<kit::TapGestureRecognizer>& gesture) {
  for (const auto& g : view.gestureRecognizers())
    if (g == gesture) return true;
  return false;
}

// Follows one photo through the whole step: the empty state, the upload, the delayed change of the
// screen, and the hand-over to the information step.
TEST_F(ApproveNailerTest, APickedPhotoUploadsAndShowsASecondAfterTheAnswer) {
  auto step = openPhotoStep("7");
  EXPECT_EQ(step->title(), "美甲师申请");
  EXPECT_TRUE(step->rightBtn()->isHidden());
  EXPECT_TRUE(hasGesture(*step->imageOfID(), step->tapGesture())) << "empty: a tap opens the source sheet";
  EXPECT_TRUE(lqtest::showsReadably(*window, {"美甲师申请"}));

  service.onJson("mapi/postimage", uploaded("f9"));
  // The second argument picks the source, and false means the album. The answer is registered
  // beforehand because picking starts the upload at once.
  pick(*step, false);
  EXPECT_DOUBLE_EQ(step->imageOfID()->alpha(), 0.5) << "uploading";
  EXPECT_TRUE(step->uploadOverlay());
  EXPECT_TRUE(step->imageOfID()->gestureRecognizers().empty()) << "no taps while uploading";
  ASSERT_TRUE(waitFor("/mapi/postimage", 1));
  const auto upload = requestsTo("/mapi/postimage").at(0);
  ASSERT_FALSE(upload.parts.empty());
  EXPECT_TRUE(std::any_of(upload.parts.begin(), upload.parts.end(), [&](const auto& part) {
    return part.content == step->dataImage();
  })) << "the JPEG goes out as a multipart part";

  // Timing starts once the request has arrived. uploadSettles() moves the test clock by 0.25 per
  // round, so the overlay needs at least four rounds to pass the full second.
  const double start = lqtest::clock().now();
  ASSERT_TRUE(uploadSettles(*step));
  EXPECT_GE(lqtest::clock().now() - start, 1.0) << "the screen changes a second after the answer";
  EXPECT_EQ(step->imageFile_id(), std::optional<std::string>("f9"));
  EXPECT_TRUE(step->successedImage());
  EXPECT_FALSE(step->rightBtn()->isHidden());
  ASSERT_TRUE(step->deleteButton());
  // The delete cross sits on the photo's top-right corner, whole, below the navigation bar.
  const kit::Rect cross = step->deleteButton()->convertRect(step->deleteButton()->bounds(), nullptr);
  // Both rectangles are converted in the same way, so they share one coordinate space. The cross's
  // centre must lie exactly on the photo's top-right corner.
  const kit::Rect photo = step->imageOfID()->convertRect(step->imageOfID()->bounds(), nullptr);
  EXPECT_EQ(cross.midX(), photo.maxX());
  EXPECT_EQ(cross.midY(), photo.minY());
  EXPECT_GE(cross.minY(), nav->navigationBar()->frame().maxY());
  EXPECT_LE(cross.maxX(), window->bounds().maxX());
  // The cross is centred on the photo's top edge, so a point 2 below its own top lies outside the
  // photo. A touch there must still reach the button and not be cut off at the photo's bounds.
  EXPECT_EQ(window->hitTest({cross.midX(), cross.minY() + 2}, nullptr), step->deleteButton());
  // Lets the fade from half to full opacity finish before the alpha is read.
  lqtest::clock().advance(0.5);
  EXPECT_DOUBLE_EQ(step->imageOfID()->alpha(), 1);
  EXPECT_TRUE(lqtest::showsReadably(*window, {"下一步"}));

  // Next hands the shop and the photo's file id to the information step.
  step->rightBtn()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  lqtest::clock().advance(1);
  auto info = std::dynamic_pointer_cast<VZApproveNailerInfoVC>(nav->topViewController());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->store_id(), "7");
  EXPECT_EQ(info->imageFile_id(), "f9");
  // The photo step was opened with a shop name, but only the shop id and the file id are passed
  // on.
  EXPECT_FALSE(info->store_name());
}

TEST_F(ApproveNailerTest, FailedUploadsTipAndATapSendsTheSameBytesAgain) {
  service.onJson("mapi/postimage", R"({"code": "3", "msg": "忙"})");
  auto step = openPhotoStep("7");
  pick(*step, false);
  // The overlay also goes away after a failure, so this wait says nothing about success. The tip,
  // the dimmed photo and the changed gesture do.
  ASSERT_TRUE(lqtest::runUntil([&] { return !step->uploadOverlay(); }));
  EXPECT_EQ(tipText(), "图片上传失败,请点击图片重新上传!~");
  EXPECT_DOUBLE_EQ(step->imageOfID()->alpha(), 0.5);
  EXPECT_TRUE(hasGesture(*step->imageOfID(), step->reSendGesture()));

  // No network: the tip, nothing sent, the gesture stays.
  online(false);
  // Runs the retry handler with its own gesture as the sender, as a tap on the dimmed photo would.
  // Offline it must send nothing, so the count stays at the 1 of the first attempt.
  step->reSendGesture(*step->reSendGesture());
  EXPECT_EQ(service.requestCount("/mapi/postimage"), 1u);
  EXPECT_TRUE(hasGesture(*step->imageOfID(), step->reSendGesture()));

  // A later failure, then an answer without a file id, count as failures too.
  online(true);
  // The second body reports success with code "1" but has no file_id. It must be treated like the
  // first, because the next step cannot go on without that id.
  for (const char* body : {R"({"code": "3", "msg": "忙"})", R"({"code": "1", "content": {"id": 3}})"}) {
    SCOPED_TRACE(body);
    service.onJson("mapi/postimage", body);
    // The count is taken anew in each round, so one retry has to add exactly one request.
    const size_t sent = service.requestCount("/mapi/postimage");
    step->reSendGesture(*step->reSendGesture());
    ASSERT_TRUE(lqtest::runUntil([&] { return !step->uploadOverlay(); }));
    EXPECT_EQ(service.requestCount("/mapi/postimage"), sent + 1);
    EXPECT_EQ(tipText(), "图片再次上传失败，请重新上传!");
    EXPECT_FALSE(step->imageFile_id());
    EXPECT_TRUE(step->rightBtn()->isHidden()) << "Next never shows without a file id";
  }
  const auto first = requestsTo("/mapi/postimage").front().parts;
  const auto last = requestsTo("/mapi/postimage").back().parts;
  // Checked first because the loop uses one index for both lists. The first upload and the last
  // retry must then match part by part.
  ASSERT_EQ(first.size(), last.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].content, last[i].content) << "the same JPEG";
}

TEST_F(ApproveNailerTest, OnlyACameraPictureIsSavedToThePhotoLibrary) {
  service.onJson("mapi/postimage", uploaded("f9"));
  auto& library = kit::PhotoLibrary::shared();
  // Permission is granted in advance, so an unchanged count for the album picture cannot be
  // explained by a refused save.
  library.setAuthorizationStatusForTests(kit::PhotoAuthorizationStatus::Authorized);
  // The photo library is shared, so the test compares against this starting count and does not
  // assume that it is empty.
  const size_t before = library.assetPaths().size();
  auto step = openPhotoStep("7");
  pick(*step, false);
  ASSERT_TRUE(uploadSettles(*step));
  EXPECT_EQ(library.assetPaths().size(), before);

  // Deleting the photo brings back the picking gesture, which lets the same step take a second
  // picture, this time from the camera.
  step->deleteIDImageButtonAction();
  EXPECT_TRUE(hasGesture(*step->imageOfID(), step->tapGesture())) << "empty again";
  EXPECT_FALSE(step->deleteButton());
  pick(*step, true);
  // The save may finish later than the pick, so the test waits for exactly one new picture.
  ASSERT_TRUE(lqtest::runUntil([&] { return library.assetPaths().size() == before + 1; }));
  EXPECT_TRUE(step->isCamera());
}

// Kept applications belong to one shop. Shop "7" gets its photo and file id back, while shop "8"
// starts empty and must not disturb what "7" has kept.
TEST_F(ApproveNailerTest, SavedApplicationsComeBackForTheirShopOnlyAndStayPrivate) {
  auto step = uploadedStep("7");
  step->goBack();
  auto alert = kit::Alert::top();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "提示");
  EXPECT_EQ(alert->message(), "你上传的图片需要保存吗？");
  answerAlert("保存");
  lqtest::clock().advance(1);
  // Saving also records the shop in the session. Choosing "取消" further down has to clear that id
  // together with the files.
  EXPECT_EQ(session()->nailStore_id(), std::optional<std::string>("7"));
  EXPECT_EQ(modeOf(kept("nailerImageID")), 0600);
  EXPECT_EQ(modeOf(kept("nailerImageFileID")), 0600);
  EXPECT_TRUE(kit::fs::list(kit::Sandbox::documents()).empty()) << "nothing personal in Documents";

  auto again = openPhotoStep("7");
  EXPECT_EQ(again->imageFile_id(), std::optional<std::string>("f9"));
  EXPECT_FALSE(again->rightBtn()->isHidden());
  EXPECT_TRUE(again->deleteButton());
  // Pops the screen directly instead of calling goBack(), so the question about saving is not
  // asked and the kept files stay for the next part.
  nav->popViewControllerAnimated(false);

  // Another shop starts empty, and its back without a photo leaves the kept application alone.
  auto other = openPhotoStep("8");
  EXPECT_FALSE(other->successedImage());
  EXPECT_TRUE(other->rightBtn()->isHidden());
  // With no photo there is nothing to ask, so this back needs no answer to an alert.
  other->goBack();
  lqtest::clock().advance(1);
  EXPECT_TRUE(kit::fs::exists(kept("nailerImageID")));

  // "取消" drops it.
  auto mine = openPhotoStep("7");
  mine->goBack();
  answerAlert("取消");
  lqtest::clock().advance(1);
  EXPECT_FALSE(session()->nailStore_id());
  EXPECT_FALSE(keptAnything());
}

// Covers three ways in which a kept application ends: its file id is lost, the same shop's screen
// is left without a photo, or the user logs out.
TEST_F(ApproveNailerTest, KeptApplicationsWithoutAFileIdOrAfterLogoutAreGone) {
  auto step = uploadedStep("7");
  step->goBack();
  answerAlert("保存");
  lqtest::clock().advance(1);

  // A kept photo whose file id is missing is not restored.
  kit::fs::remove(kept("nailerImageFileID"));
  auto withoutId = openPhotoStep("7");
  EXPECT_FALSE(withoutId->successedImage());
  EXPECT_TRUE(withoutId->rightBtn()->isHidden());
  // The pop alone deletes nothing. The deletion comes from the goBack() call that follows, which
  // finds no photo for the shop that owns the kept files.
  nav->popViewControllerAnimated(false);

  // Back with no photo from this shop's screen deletes what is kept; logging out does too.
  withoutId->goBack();
  EXPECT_FALSE(keptAnything());
  auto next = uploadedStep("7");
  next->goBack();
  answerAlert("保存");
  // Makes sure that there is something to delete, since otherwise the check after the logout would
  // pass without proving anything.
  ASSERT_TRUE(kit::fs::exists(kept("nailerImageID")));
  session()->loginOut();
  EXPECT_FALSE(keptAnything());
  EXPECT_FALSE(session()->nailStore_id());
}

}  // namespace
}  // namespace certifytest
