/*
 * Takes one photo from pick to upload, then hands the shop id and the photo's file id to the next
 * screen. The recognizer attached to imageOfID_ carries the state: tapGesture_ while there is
 * nothing to send, reSendGesture_ after a failed upload, none while an upload runs or once it has
 * succeeded. successedImage_ and imageFile_id_ are filled together by uploadSucceeded or
 * restoreKeptApplication and cleared together by the delete button; goBack decides by the first,
 * nextButtonAction by the second. store_id_ has to be set before the view loads, because the kept
 * application is matched against it there.
 */
#include "certify/VZApproveNailerVC.h"

#include <nlohmann/json.hpp>
#include <numbers>

#include "certify/VZApproveNailerInfoVC.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/core/Guard.h"
#include "kit/core/RunLoop.h"
#include "kit/lists/ScrollView.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Device.h"
#include "kit/views/Animation.h"
#include "kit/views/TapGestureRecognizer.h"
#include "lq/Convert.h"
#include "post/service/VZPostService.h"
#include "service/VZAnswer.h"
#include "service/session/GlobalDataModel.h"
#include "service/session/VZNailerFiles.h"
#include "ui/photo/VZEditingPicker.h"
#include "ui/photo/VZSelectImageTypeView.h"

using json = nlohmann::json;

namespace {
// The scroll view starts this far down, while the overlay and the delete button sit on view()
// itself, so both add it to the photo's coordinates.
constexpr double kContentTop = 64;
constexpr double kPhotoWidth = 268, kPhotoHeight = 170, kPhotoTop = 15;
// Used for the bytes that are uploaded and again for the copy kept on the device.
constexpr double kJpegQuality = 0.5;
constexpr const char* kPlaceholder = "3tagCardID@2x";
constexpr const char* kFirstFailure = "图片上传失败,请点击图片重新上传!~";
constexpr const char* kLaterFailure = "图片再次上传失败，请重新上传!";

// The usable file id of an upload answer ("file_id" inside "content").
std::optional<std::string> fileIdOf(const json& response) {
  // Each missing piece, be it the content object or a usable file_id, ends in nullopt, which
  // upload() handles like a failed request.
  const json* content = vzanswer::contentObject(response);
  if (!content) return std::nullopt;
  const json id = vzanswer::member(*content, "file_id");
  if (!VZStringUtil::shareInstance()->isNONil(id)) return std::nullopt;
  return lq::convert::describe(id);
}
}  // namespace

void VZApproveNailerVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("美甲师申请");
  const kit::Rect screen = kit::Screen::main().bounds();
  const double W = screen.size.width;

  backScrollView_ = kit::make<kit::ScrollView>();
  backScrollView_->initWithFrame({0, kContentTop, W, screen.size.height - kContentTop});
  backScrollView_->setBackgroundColor(kit::Color::clearColor());
  view()->addSubview(backScrollView_);

  imageOfID_ = kit::make<kit::ImageView>();
  // On a screen 320 points wide the left edge is (320 - 268) / 2 = 26, so the photo spans 26 to
  // 294 across and 15 to 185 down inside the scroll view.
  imageOfID_->initWithFrame({(W - kPhotoWidth) / 2, kPhotoTop, kPhotoWidth, kPhotoHeight});
  imageOfID_->setBackgroundColor(kit::Color::clearColor());
  imageOfID_->setClipsToBounds(true);
  imageOfID_->setContentMode(kit::ContentMode::ScaleAspectFill);
  imageOfID_->setImage(kit::Image::imageNamed(kPlaceholder));
  imageOfID_->setUserInteractionEnabled(true);
  backScrollView_->addSubview(imageOfID_);

  // The screen owns the recognizers and buttons that hold these handlers; a strong capture would
  // be a cycle that keeps the screen alive.
  std::weak_ptr<VZApproveNailerVC> weak = weakSelf<VZApproveNailerVC>();
  tapGesture_ = kit::make<kit::TapGestureRecognizer>();
  tapGesture_->initWithTarget(this, [weak](kit::GestureRecognizer&) {
    if (auto me = weak.lock()) me->tapPopSelectView();
  });
  imageOfID_->addGestureRecognizer(tapGesture_);

  rightBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  rightBtn_->setFrame({(W - 298) / 2, 248, 298, 41});
  rightBtn_->setBackgroundImage(kit::Image::imageNamed("3tagBtnBackGround@2x"), kit::ControlStateNormal);
  rightBtn_->setTitle("下一步", kit::ControlStateNormal);
  rightBtn_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  // Hidden until showNextButtonAndDeleteButton, since going on needs an uploaded photo.
  rightBtn_->setHidden(true);
  rightBtn_->addTarget(
      this,
      [weak](kit::Control&) {
        if (auto me = weak.lock()) me->nextButtonAction();
      },
      kit::ControlEventTouchUpInside);
  backScrollView_->addSubview(rightBtn_);

  // Only built here. uploadFailed attaches it to the photo, and reSendGesture takes it off again.
  reSendGesture_ = kit::make<kit::TapGestureRecognizer>();
  reSendGesture_->initWithTarget(this, [weak](kit::GestureRecognizer& g) {
    if (auto me = weak.lock()) me->reSendGesture(g);
  });

  // Has to come last: it swaps the picture, detaches tapGesture_ and unhides rightBtn_, all of
  // which must exist by now.
  restoreKeptApplication();
}

void VZApproveNailerVC::restoreKeptApplication() {
  // Both sides are compared as optionals, so an absent kept id never matches, not even an empty
  // store_id_.
  if (gdm()->nailStore_id() != std::optional<std::string>(store_id_)) return;
  const auto photo = vznailerfiles::read(vznailerfiles::kImage);
  if (!photo) return;
  // Only a photo with its file id counts as uploaded: without one it is not restored.
  std::optional<std::string> fileId;
  if (const auto kept = vznailerfiles::read(vznailerfiles::kFileId)) {
    // The false turns off exceptions: a damaged file parses to a discarded value, fails
    // is_object() below and leaves fileId empty.
    const json dictionary = json::parse(*kept, nullptr, false);
    if (dictionary.is_object() && VZStringUtil::shareInstance()->isNONil(vzanswer::member(dictionary, "fileID")))
      fileId = lq::convert::describe(dictionary["fileID"]);
  }
  auto image = kit::Image::imageWithData(*photo, kit::Screen::main().scale());
  // Nothing has been changed up to here, so a missing id or an undecodable picture leaves the
  // screen in its empty state.
  if (!fileId || !image) return;
  imageFile_id_ = fileId;
  imageOfID_->setImage(image);
  successedImage_ = image;
  // A restored photo counts as uploaded: it can be replaced only after the delete button has put
  // the picking tap back.
  imageOfID_->removeGestureRecognizer(tapGesture_.get());
  showNextButtonAndDeleteButton();
}

// ---- Picking ----

void VZApproveNailerVC::tapPopSelectView() {
  // The choice comes back through clickCamera or clickAlbum, which both lead to openPicker.
  selectImageTypeView_ = VZSelectImageTypeView::showWithDelegate(
      std::dynamic_pointer_cast<VZSelectImageTypeViewDelegate>(self<VZApproveNailerVC>()));
}

void VZApproveNailerVC::clickCamera() {
  // Read again after the picking, where it decides whether the picture also goes to the photo
  // library; album pictures are there already.
  isCamera_ = true;
  openPicker(kit::ImagePickerControllerSourceType::Camera);
}

void VZApproveNailerVC::clickAlbum() {
  isCamera_ = false;
  openPicker(kit::ImagePickerControllerSourceType::PhotoLibrary);
}

void VZApproveNailerVC::openPicker(kit::ImagePickerControllerSourceType source) {
  selectImageTypeView_.reset();
  picker_ = vzpicker::editingPicker(
      source, std::dynamic_pointer_cast<kit::ImagePickerControllerDelegate>(self<VZApproveNailerVC>()));
  // The qualified call sets the navigation delegate, which is separate from the picker delegate
  // passed above. It is what brings the picker's page changes to willShowViewController.
  picker_->kit::NavigationController::setDelegate(
      std::dynamic_pointer_cast<kit::NavigationControllerDelegate>(self<VZApproveNailerVC>()));
  if (auto nav = navigationController()) nav->presentViewController(picker_, true);
}

void VZApproveNailerVC::willShowViewController(kit::NavigationController& nav, kit::ViewController& vc, bool animated) {
  VZBaseVC::willShowViewController(nav, vc, animated);
  // Pages of any other navigation controller get the base class's handling only; the cancel button
  // is retitled just inside this screen's own picker.
  if (&nav != picker_.get()) return;
  vzpicker::retitleCancel(vc);
}

bool VZApproveNailerVC::imagePickerControllerDidCancel(kit::ImagePickerController& picker) {
  picker.dismissViewControllerAnimated(true);
  picker_.reset();
  return true;
}

bool VZApproveNailerVC::didFinishPickingMediaWithInfo(kit::ImagePickerController& picker,
                                                      const kit::ImagePickerInfo& info) {
  // Holds the screen until the method returns, whatever the dismissal below lets go of.
  auto keep = self<VZApproveNailerVC>();
  userPhoto_ = info.editedImage;
  if (isCamera_ && userPhoto_) kit::PhotoLibrary::shared().saveImageToSavedPhotosAlbum(userPhoto_, nullptr);
  picker.dismissViewControllerAnimated(true);
  // The picker reference must not be used after this line, as dropping picker_ may release the
  // object behind it.
  picker_.reset();
  // Without an edited image the former picture and its tap stay as they were.
  if (!userPhoto_) return true;
  imageOfID_->setImage(userPhoto_);
  // Stays half transparent through failures and retries; only uploadSucceeded fades it back to 1.
  imageOfID_->setAlpha(0.5);
  showCircleAnimation();
  // With the tap gone, no second photo can be picked while this one is being sent.
  imageOfID_->removeGestureRecognizer(tapGesture_.get());
  // Kept in a member so that a retry sends the same bytes without a new picking.
  dataImage_ = kit::jpegRepresentation(*userPhoto_, kJpegQuality).value_or(std::string());
  upload(false);
  return true;
}

// ---- Uploading ----

void VZApproveNailerVC::upload(bool again) {
  // Sends dataImage_ with a service made for this one request. The again flag does not change what
  // is sent, only which failure text shows and where the final picture comes from.
  auto service = kit::make<VZPostService>();
  service->setImageDataForUpLoading(dataImage_);
  // The callbacks keep the screen (and the service) until they have run.
  auto keep = self<VZApproveNailerVC>();
  service->sendImageWithDictionary(
      nullptr,
      [keep, service, again](const std::string&, const json& response) {
        const auto fileId = fileIdOf(response);
        // An answer without the stored picture's id is no upload.
        if (!fileId) return keep->uploadFailed(again);
        // A first attempt still has the picked image at hand; a retry decodes the bytes it has
        // just sent.
        const kit::ImagePtr picture =
            again ? kit::Image::imageWithData(keep->dataImage_, kit::Screen::main().scale()) : keep->userPhoto_;
        // The overlay stays for kUpdateDelay, one second, after the answer. Until then
        // successedImage_ and imageFile_id_ are unset, so the screen still counts as having no
        // uploaded photo.
        kit::RunLoop::main().performAfter(kUpdateDelay,
                                          [keep, fileId, picture] { keep->uploadSucceeded(*fileId, picture); });
      },
      [keep, service, again](const std::optional<kit::Error>&, const json&) { keep->uploadFailed(again); });
}

void VZApproveNailerVC::uploadSucceeded(const std::string& fileId, const kit::ImagePtr& picture) {
  removeOverlay();
  // The animation holds the image view through this copy and needs nothing else of the screen.
  auto photo = imageOfID_;
  kit::View::animateWithDuration(0.3, [photo] { photo->setAlpha(1); });
  showNextButtonAndDeleteButton();
  imageFile_id_ = fileId;
  successedImage_ = picture;
}

void VZApproveNailerVC::uploadFailed(bool again) {
  // The picked photo stays on show, half transparent, and the tap attached below turns it into the
  // retry button.
  showErrorTip(*this, again ? kLaterFailure : kFirstFailure);
  removeOverlay();
  imageOfID_->addGestureRecognizer(reSendGesture_);
}

void VZApproveNailerVC::reSendGesture(kit::GestureRecognizer&) {
  // Returning before the recognizer is removed leaves the retry tap in place for when the network
  // is back.
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  // Removed before sending so that a second tap cannot start a parallel upload; another failure
  // attaches it again.
  imageOfID_->removeGestureRecognizer(reSendGesture_.get());
  showCircleAnimation();
  upload(true);
}

void VZApproveNailerVC::showCircleAnimation() {
  // backView_ can refer to one overlay only; an earlier one left in place could no longer be
  // removed through it.
  removeOverlay();
  const kit::Point centre = imageOfID_->center();
  backView_ = kit::make<kit::View>();
  backView_->initWithFrame({0, 0, 102, 102});
  // The photo's centre lies at 15 + 170 / 2 = 100 inside the scroll view, so the overlay's is at
  // 100 + 64 = 164 in view().
  backView_->setCenter({centre.x, centre.y + kContentTop});
  auto inner = vzview::picture({0, 0, 100, 100}, kit::Image::imageNamed("loadingIn@2x"));
  backView_->addSubview(inner);
  rotateView_ = vzview::picture({0, 0, 102, 102}, kit::Image::imageNamed("loadingOut3@2x"));
  backView_->addSubview(rotateView_);
  auto spin = kit::BasicAnimation::animationWithKeyPath("transform");
  spin->setFromValue(kit::Transform3D::identity());
  spin->setToValue(kit::Transform3D::rotation(std::numbers::pi / 2, 0, 0, 1));
  spin->setDuration(0.3);
  // Each repeat starts where the last one ended, so quarter turns of 0.3 seconds join into a full
  // turn every 1.2 seconds. 10000 repeats last 3000 seconds, and removeOverlay normally ends the
  // spin long before.
  spin->setCumulative(true);
  spin->setRepeatCount(10000);
  rotateView_->layer()->addAnimation(spin, "totate");
  view()->addSubview(backView_);
}

void VZApproveNailerVC::removeOverlay() {
  // Does nothing when no overlay shows, so callers need not check first.
  if (!backView_) return;
  backView_->removeFromSuperview();
  backView_.reset();
  rotateView_.reset();
}

// ---- Next and delete ----

void VZApproveNailerVC::showNextButtonAndDeleteButton() {
  rightBtn_->setHidden(false);
  // Drops an earlier button so that there is one cross at most.
  if (deleteButton_) deleteButton_->removeFromSuperview();
  // This frame is in scroll view coordinates. On a 320-point screen the cross is centred at x = 26
  // + 268 = 294 and y = 15 + 64 = 79, the photo's upper right corner.
  const kit::Rect photo = imageOfID_->frame();
  deleteButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  deleteButton_->setFrame({0, 0, 21, 21});
  // On the corner itself: 11 points further in and up, as once placed, the cross lay half under
  // the navigation bar.
  deleteButton_->setCenter({photo.maxX(), photo.origin.y + kContentTop});
  deleteButton_->setImage(kit::Image::imageNamed("3tagDeleteButton@2x"), kit::ControlStateNormal);
  std::weak_ptr<VZApproveNailerVC> weak = weakSelf<VZApproveNailerVC>();
  deleteButton_->addTarget(
      this,
      [weak](kit::Control&) {
        if (auto me = weak.lock()) me->deleteIDImageButtonAction();
      },
      kit::ControlEventTouchUpInside);
  view()->addSubview(deleteButton_);
}

void VZApproveNailerVC::detachGestures() {
  // Walks over a copy, because each removal changes the view's own list.
  for (const auto& gesture : std::vector(imageOfID_->gestureRecognizers()))
    imageOfID_->removeGestureRecognizer(gesture.get());
}

void VZApproveNailerVC::deleteIDImageButtonAction() {
  // Returns the screen to its empty state without sending a request. Files kept on the device are
  // not touched here; goBack deals with them when it finds no successedImage_.
  rightBtn_->setHidden(true);
  successedImage_.reset();
  imageFile_id_.reset();
  // Clearing every recognizer first means tapGesture_ ends up attached alone, whatever was there
  // before.
  detachGestures();
  imageOfID_->setImage(kit::Image::imageNamed(kPlaceholder));
  imageOfID_->addGestureRecognizer(tapGesture_);
  if (deleteButton_) deleteButton_->removeFromSuperview();
  deleteButton_.reset();
}

void VZApproveNailerVC::nextButtonAction() {
  // Next shows only for an uploaded photo, which always has its file id.
  if (!imageFile_id_) return;
  auto info = kit::make<VZApproveNailerInfoVC>();
  info->initWithShowBackButton(true);
  info->setStore_id(store_id_);
  info->setImageFile_id(*imageFile_id_);
  pushVC(info);
}

// ---- Back and the kept application ----

void VZApproveNailerVC::goBack() {
  if (!successedImage_) {
    // Another shop's kept application stays.
    const auto& kept = gdm()->nailStore_id();
    // With "7" kept and this screen open for shop "9", the files stay. With "9" kept, or no usable
    // id at all, they are removed.
    if (!VZStringUtil::shareInstance()->isNONil(kept) || kept == std::optional<std::string>(store_id_))
      removeNailerLocalData();
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
    return;
  }
  // The files are written before the question is asked, so saving only has to record the shop id,
  // while cancelling deletes them again.
  saveImage(*successedImage_, vznailerfiles::kImage);
  if (imageFile_id_) saveFileID(*imageFile_id_, vznailerfiles::kFileId);
  askToKeep();
}

void VZApproveNailerVC::askToKeep() {
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle("提示", "你上传的图片需要保存吗？", {}, std::nullopt, {});
  auto weak = weakSelf<VZApproveNailerVC>();
  alert->addButtonWithTitle("取消", kit::AlertActionStyle::Cancel, kit::guard(weak, [this] {
                              // The shop id is what makes restoreKeptApplication look at the
                              // files, so it is cleared and archived together with their removal.
                              gdm()->setNailStore_id(std::nullopt);
                              gdm()->archive();
                              removeNailerLocalData();
                              if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
                            }));
  alert->addButtonWithTitle("保存", kit::AlertActionStyle::Default, kit::guard(weak, [this] {
                              // Ties the files just written to this shop; without the matching id
                              // they would not be restored.
                              gdm()->setNailStore_id(store_id_);
                              gdm()->archive();
                              if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
                            }));
  alert->show();
}

void VZApproveNailerVC::saveImage(const kit::Image& image, const std::string& name) {
  // When the encoding fails nothing is written, and a file already under that name stays as it is.
  if (const auto jpeg = kit::jpegRepresentation(image, kJpegQuality)) vznailerfiles::write(name, *jpeg);
}

void VZApproveNailerVC::saveFileID(const std::string& fileId, const std::string& name) {
  // An id of 123 is stored as {"fileID":"123"}; restoreKeptApplication looks for the same key.
  vznailerfiles::write(name, json{{"fileID", fileId}}.dump());
}

void VZApproveNailerVC::removeNailerLocalData() {
  vznailerfiles::removeAll();
}
