#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/graphics/Image.h"
#include "kit/media/ImagePickerController.h"
#include "ui/base/VZBaseVC.h"
#include "ui/photo/VZSelectImageTypeViewDelegate.h"

class VZSelectImageTypeView;

// The first step of the application to work as a nail technician of a shop: the applicant's
// identity-card photo, taken or picked, cropped and uploaded. A photo whose upload succeeded can be
// kept on the device when the user goes back, and comes back the next time she applies to the same
// shop.
class VZApproveNailerVC : public VZBaseVC,
                          public VZSelectImageTypeViewDelegate,
                          public kit::ImagePickerControllerDelegate {
 public:
  static constexpr double kUpdateDelay = 1;  // after a successful upload

  void viewDidLoad() override;

  const std::string& store_id() const { return store_id_; }
  void setStore_id(std::string id) { store_id_ = std::move(id); }
  const std::optional<std::string>& store_name() const { return store_name_; }
  void setStore_name(std::optional<std::string> name) { store_name_ = std::move(name); }
  const std::optional<std::string>& imageFile_id() const { return imageFile_id_; }
  const std::string& dataImage() const { return dataImage_; }
  const kit::ImagePtr& successedImage() const { return successedImage_; }
  bool isCamera() const { return isCamera_; }
  const std::shared_ptr<kit::ImageView>& imageOfID() const { return imageOfID_; }
  const std::shared_ptr<kit::ScrollView>& backScrollView() const { return backScrollView_; }
  const std::shared_ptr<VZSelectImageTypeView>& selectImageTypeView() const { return selectImageTypeView_; }
  const std::shared_ptr<kit::Button>& rightBtn() const { return rightBtn_; }
  // The delete button while an uploaded photo shows, else null.
  const std::shared_ptr<kit::Button>& deleteButton() const { return deleteButton_; }
  // The upload overlay while it shows, else null.
  const std::shared_ptr<kit::View>& uploadOverlay() const { return backView_; }
  const std::shared_ptr<kit::TapGestureRecognizer>& tapGesture() const { return tapGesture_; }
  const std::shared_ptr<kit::TapGestureRecognizer>& reSendGesture() const { return reSendGesture_; }

  // Opens the photo-source sheet.
  virtual void tapPopSelectView();
  void clickCamera() override;
  void clickAlbum() override;
  bool didFinishPickingMediaWithInfo(kit::ImagePickerController& picker, const kit::ImagePickerInfo& info) override;
  bool imagePickerControllerDidCancel(kit::ImagePickerController& picker) override;
  void willShowViewController(kit::NavigationController& nav, kit::ViewController& vc, bool animated) override;

  virtual void showCircleAnimation();
  virtual void showNextButtonAndDeleteButton();
  virtual void deleteIDImageButtonAction();
  virtual void nextButtonAction();
  virtual void reSendGesture(kit::GestureRecognizer& gesture);
  // Back: offers to keep an uploaded photo; without one, drops the kept application.
  void goBack() override;
  virtual void saveImage(const kit::Image& image, const std::string& name);
  virtual void saveFileID(const std::string& fileId, const std::string& name);
  virtual void removeNailerLocalData();

 private:
  void openPicker(kit::ImagePickerControllerSourceType source);
  void restoreKeptApplication();
  void upload(bool again);
  void uploadSucceeded(const std::string& fileId, const kit::ImagePtr& picture);
  void uploadFailed(bool again);
  void removeOverlay();
  void detachGestures();
  void askToKeep();

  std::string store_id_;
  std::optional<std::string> store_name_;
  std::optional<std::string> imageFile_id_;
  std::string dataImage_;
  kit::ImagePtr successedImage_;
  kit::ImagePtr userPhoto_;
  bool isCamera_ = false;
  std::shared_ptr<kit::ImageView> imageOfID_;
  std::shared_ptr<kit::ScrollView> backScrollView_;
  std::shared_ptr<VZSelectImageTypeView> selectImageTypeView_;
  std::shared_ptr<kit::ImagePickerController> picker_;
  std::shared_ptr<kit::Button> rightBtn_;
  std::shared_ptr<kit::Button> deleteButton_;
  std::shared_ptr<kit::TapGestureRecognizer> tapGesture_;
  std::shared_ptr<kit::TapGestureRecognizer> reSendGesture_;
  std::shared_ptr<kit::View> backView_;
  std::shared_ptr<kit::ImageView> rotateView_;
};
