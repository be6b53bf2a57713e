/*
 * A profile page that is its own delegate for what it opens: image picker, code reader, text
 * editor, location chooser, image source chooser and QR card. Each of them reports back by calling
 * one of the overrides here, so a user action starts in one method and ends in another. type_
 * picks the mode, and one row can lead to two different flows depending on it: the invitation row
 * scans a code in the completion step and shows a card otherwise. The overlay, reader and card
 * members carry the state between the opening call and its callback.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/media/ImagePickerController.h"
#include "location/seleectLocationDelegate.h"
#include "me/VZPersonEditViewControllerDelegate.h"
#include "shop/VZShopQRCodeSave.h"
#include "ui/base/VZBaseVC.h"
#include "ui/photo/VZSelectImageTypeViewDelegate.h"
#include "ui/shop/VZShopQRCodeViewDelegate.h"
#include "zbar/ZBarReaderDelegate.h"

// Forward declarations are enough because these types appear here only behind shared_ptr.
// VZShopQRCodeSave is different: codeSave_ holds one by value, so its full header has to be
// included.
class VZMePersonInfoCellView;
class VZPostService;
class VZSelectImageTypeView;
class VZShopQRCodeView;
class VZUserInfoItem;

// The profile page. Type 0 is the completion step after a registration or a first social or
// dynamic-password login ("完善资料"): nothing is saved until "完成", and when the step ends
// (completed, skipped or left) the page dismisses the sign-in flow and then posts
// "UserLoginSuccessNotificationName" and "UserUpdateSuccessNotificationName". Type 1 edits the
// signed-in user's profile ("编辑资料") and saves every change at once. The rows hold the working
// values; the page writes nothing into the session.
class VZPersonialInfoController : public VZBaseVC,
                                  public ZBarReaderDelegate,
                                  public VZPersonEditViewControllerDelegate,
                                  public VZSelectImageTypeViewDelegate,
                                  public VZShopQRCodeViewDelegate,
                                  public seleectLocationDelegate,
                                  public kit::ImagePickerControllerDelegate {
 public:
  static constexpr const char* kIntroductionPlaceholder = "这家伙太懒，什么也没有留下哦！";
  static constexpr const char* kCompleteIntroductionPlaceholder = "请填写简介";

  ~VZPersonialInfoController() override;
  void init() override;
  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;
  void createModel() override;
  void goBack() override;

  int64_t type() const { return type_; }
  // Only stores the number; nothing already built is rebuilt. inviteCodeAction compares with 0
  // alone, so any other value takes the edit branch there.
  void setType(int64_t type) { type_ = type; }
  const std::shared_ptr<VZUserInfoItem>& userInfor() const { return userInfor_; }
  // The record is shared with the caller, not copied, so changes made to it elsewhere are visible
  // here. Null is accepted: showCodeCard checks for it before reading user_id.
  void setUserInfor(std::shared_ptr<VZUserInfoItem> user) { userInfor_ = std::move(user); }
  const std::optional<std::string>& nickName() const { return nickName_; }
  // An absent value and an empty string are different states here; pass nullopt for "not given".
  void setNickName(std::optional<std::string> nick) { nickName_ = std::move(nick); }
  const std::optional<std::string>& urlString() const { return urlString_; }
  void setUrlString(std::optional<std::string> url) { urlString_ = std::move(url); }
  // 1 male, 2 female, from the social profile; neither shown nor sent.
  std::optional<int64_t> gender() const { return gender_; }
  // Takes a plain number, so a gender once set cannot be made absent again through this setter.
  void setGender(int64_t gender) { gender_ = gender; }

  const std::optional<std::string>& filedId() const { return filedId_; }
  const std::optional<std::string>& province() const { return province_; }
  const std::optional<std::string>& city() const { return city_; }
  const std::optional<std::string>& district() const { return district_; }
  bool isCamera() const { return isCamera_; }
  // True from the moment openScanner passes its camera permission check until a scan result
  // arrives or the reader's dismissal completes.
  bool isCodeSweep() const { return isCodeSweep_; }
  // The introduction the page holds (the row shows a placeholder while it is empty).
  const std::string& introduction() const { return introduction_; }
  const std::shared_ptr<VZPostService>& postService() const { return postService_; }

  const std::shared_ptr<kit::ScrollView>& backScrollView() const { return backScrollView_; }
  const std::shared_ptr<kit::ImageView>& headerIamgeView() const { return headerIamgeView_; }
  const std::shared_ptr<kit::View>& firstBackView() const { return firstBackView_; }
  const std::shared_ptr<kit::View>& nickBackView() const { return nickBackView_; }
  const std::shared_ptr<VZMePersonInfoCellView>& lqNumberView() const { return lqNumberView_; }
  const std::shared_ptr<VZMePersonInfoCellView>& inviteView() const { return inviteView_; }
  const std::shared_ptr<VZMePersonInfoCellView>& sexView() const { return sexView_; }
  const std::shared_ptr<VZMePersonInfoCellView>& addressView() const { return addressView_; }
  const std::shared_ptr<VZMePersonInfoCellView>& introducView() const { return introducView_; }
  const std::shared_ptr<kit::Button>& completeButton() const { return completeButton_; }
  const std::shared_ptr<kit::Button>& skipButton() const { return skipButton_; }
  const std::shared_ptr<kit::View>& statusView() const { return statusView_; }
  const std::shared_ptr<kit::View>& swipBackView() const { return swipBackView_; }
  const std::shared_ptr<VZSelectImageTypeView>& selectImageTypeView() const { return selectImageTypeView_; }
  const std::shared_ptr<VZShopQRCodeView>& codeView() const { return codeView_; }

  // Avatar.
  void selectHeader();
  void clickCamera() override;
  void clickAlbum() override;
  // Shares its name with the code reader's callback further down. The two override different base
  // classes and are told apart by the type of the first parameter, so changing either parameter
  // list breaks the match with its base.
  bool didFinishPickingMediaWithInfo(kit::ImagePickerController& picker, const kit::ImagePickerInfo& info) override;
  bool imagePickerControllerDidCancel(kit::ImagePickerController& picker) override;
  // Retitles the picker's Cancel 取消.
  void willShowViewController(kit::NavigationController& nav, kit::ViewController& vc, bool animated) override;
  // Fields.
  void nickAction();
  void sexAction();
  void introducAction();
  bool clickSaveButton(const std::string& nick) override;
  bool clickSexButton(const std::string& sex) override;
  bool clickIntroduct(const std::string& introduction) override;
  // Location.
  void toSelectAddress();
  // This callback and onCitySelect come from different delegate interfaces but take the same three
  // strings in the same order: province, city, district. The compiler cannot notice a swap between
  // them.
  void selectedCity(const std::string& province, const std::string& city, const std::string& district) override;
  void onCitySelect(const std::string& province, const std::string& city, const std::string& district) override;
  // The invitation code (complete mode) or the QR card (edit mode).
  void inviteCodeAction();
  // Called by the reader with its results. It writes an accepted code into the invitation row and
  // closes the reader for accepted and rejected codes alike.
  void didFinishPickingMediaWithInfo(ZBarReaderViewController& reader, const ZBarReaderInfo& info) override;
  void dismissOverlayView();
  void codeTapGesture();
  // The flag is required by the delegate interface but has no influence; codeSave_ decides what
  // happens.
  void downImageToAlbumWithImage(const kit::ImagePtr& image, bool isFirst) override;
  // The invitation link's beginning: "https://", the mobile-web host, "/adj/download/".
  static std::string invitationPrefix();
  // The QR card's picture address of a user.
  static std::string codeAddress(const std::string& userId);
  // Saving.
  void completeAction();
  void skipAction();
  // Ends the completion step (completed, skipped or left).
  void finishCompletionStep();
  void changeLqNumber(const std::optional<std::string>& number);

 private:
  void setUpCells();
  void fillCells();
  void fillCellsOfActive();
  void fillCellsOfMe();
  // The action is a pointer to a member function without arguments or result, so a handler such as
  // inviteCodeAction can be passed directly, while one that needs arguments cannot.
  std::shared_ptr<VZMePersonInfoCellView> row(const std::shared_ptr<kit::View>& group, double y,
                                              const std::string& title, void (VZPersonialInfoController::*action)());
  void showIntroduction();
  void uploadAvatar(const kit::ImagePtr& image, bool social);
  void openPicker(kit::ImagePickerControllerSourceType source);
  void openScanner();
  void showCodeCard();
  void pushEditor(int64_t editorType);
  void saveCompletion();
  void saveEdit();
  // The forward header suffices to declare a json return value; a source file that defines or
  // calls this needs the full nlohmann/json.hpp.
  nlohmann::json editDictionary(int64_t sexValue) const;

  // Starts in edit mode, so a caller that wants the completion step has to set 0 explicitly.
  int64_t type_ = 1;
  std::shared_ptr<VZUserInfoItem> userInfor_;
  std::optional<std::string> nickName_, urlString_;
  std::optional<int64_t> gender_;
  std::optional<std::string> filedId_, province_, city_, district_;
  bool isCamera_ = false, isCodeSweep_ = false;
  std::string introduction_;
  bool introductionChanged_ = false;
  std::shared_ptr<VZPostService> postService_;

  std::shared_ptr<kit::ScrollView> backScrollView_;
  // swipBackView_ may be null; the scan callback tests it before hiding it once a code has been
  // accepted.
  std::shared_ptr<kit::View> firstBackView_, nickBackView_, statusView_, swipBackView_;
  std::shared_ptr<kit::ImageView> headerIamgeView_;
  // The content label of inviteView_ receives the scanned code, without the link in front of it.
  std::shared_ptr<VZMePersonInfoCellView> nickView_, lqNumberView_, inviteView_, sexView_, addressView_, introducView_;
  std::shared_ptr<kit::Button> completeButton_, skipButton_;
  std::shared_ptr<VZSelectImageTypeView> selectImageTypeView_;
  std::shared_ptr<kit::ImagePickerController> picker_;
  // The card last shown, or null. It is replaced when another card opens and reset when the
  // fade-out ends, but only if it is still the same card.
  std::shared_ptr<VZShopQRCodeView> codeView_;
  // Weak, so the page does not keep the reader alive. Once the reader is gone, lock() gives null
  // and dismissOverlayView does nothing.
  std::weak_ptr<ZBarReaderViewController> reader_;
  // Replaced by a fresh object each time a card opens, so nothing it remembers about one card
  // carries over to the next.
  VZShopQRCodeSave codeSave_;
};
