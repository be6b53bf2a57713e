#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "kit/Forward.h"
#include "kit/controls/TextView.h"
#include "lq/views/GridView.h"
#include "tryon/camera/takePictureDelegate.h"
#include "ui/base/VZBaseVC.h"

class VScrollView;
class VZBasetTextView;
class VZPostService;
class VZShareData;
class VZSnsModel;
class VZPostFlagController;
class VZPostNewGrid;
class VZPostNewReplies;
class VZPostNewTextRules;
class VZPostSearchVC;
class VZSelectImageTypeView;
class VZShopProfileItem;

// The publish page of a new post: up to nine pictures in a grid, a title, a body (kept as a
// draft between visits), tags and the sync row. Opened from the album, the camera or a topic
// page (`isTopical`: the topic's fixed tags, `topicalFlags`). Its grid's data source and
// delegates are a VZPostNewGrid, its text views' delegate a VZPostNewTextRules, and what the
// sheets and screens it opens answer comes through a VZPostNewReplies. Its sources: the page and
// its tags and shop (VZPostNewController.cpp), the pictures (VZPostNewControllerPictures.cpp),
// publishing (VZPostNewControllerPublishing.cpp) and the sync toggles with the new post's share
// (VZPostNewControllerSharing.cpp).
class VZPostNewController : public VZBaseVC, public takePictureDelegate {
 public:
  using ImageList = std::vector<std::shared_ptr<const kit::Image>>;
  // A tag as the chips take it: a text, or a button standing for its current title.
  using Flag = std::variant<std::string, std::shared_ptr<kit::Button>>;

  static constexpr int64_t kTitleLimit = 40;
  static constexpr int64_t kBodyLimit = 1000;
  static constexpr int64_t kMaxPictures = 9;

  ~VZPostNewController() override;

  // 0: the album (or none yet); 1: the camera.
  int64_t imageFrom() const { return imageFrom_; }
  void setImageFrom(int64_t from) { imageFrom_ = from; }
  const ImageList& postArray() const { return postArray_; }
  void setPostArray(ImageList images) { postArray_ = std::move(images); }
  bool isTopical() const { return isTopical_; }
  void setIsTopical(bool v) { isTopical_ = v; }
  const std::vector<std::string>& topicalFlags() const { return topicalFlags_; }
  void setTopicalFlags(std::vector<std::string> v) { topicalFlags_ = std::move(v); }
  const std::optional<std::string>& store_id() const { return store_id_; }
  void setStore_id(std::optional<std::string> id) { store_id_ = std::move(id); }
  const std::optional<std::string>& store_name() const { return store_name_; }
  void setStore_name(std::optional<std::string> name) { store_name_ = std::move(name); }
  bool isCancel() const { return isCancel_; }
  bool isCanAddImage() const { return isCanAddImage_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void didReceiveMemoryWarning() override;
  void goBack() override;

  // The tags row.
  void selectFlags();
  void createFlags(const std::vector<Flag>& flags);
  // The tag picker's "确认".
  void confirmToback(bool confirmed);
  // The shop picker (no control of the page opens it).
  void selectStoreArea();
  void onTableViewCellSelected(const std::shared_ptr<VZShopProfileItem>& shop);
  void clearStoreName();
  // Writes the body as the draft under the name (nothing for no text); false when it could not
  // be written. Going back after a failed write tells so (kDraftNotSaved) and keeps the page once.
  bool saveDescribe(const std::optional<std::string>& text, const std::string& name);
  // The draft's body; nothing without one. A draft that cannot be read (past kDraftBytes, no
  // archive of a body) is kept aside under a dated name.
  static std::optional<std::string> readDescribe(const std::string& name);
  // The login page, without signing the session out first.
  void showLoginVC(bool isChangeTab) override;
  void dismissKeyBoard();

  // The picture grid.
  void setupGrideView();
  void reloadInputImages();
  void updateLayout();
  void addImage();
  void clickAlbum();
  // The camera: asks for the permission while it is undecided and opens once it is granted.
  void clickCamera();
  void openCamera();
  bool didTokenPickure(const std::shared_ptr<const kit::Image>& image) override;
  void goToLibrary();
  void addPhotos(const kit::Notification& notification);
  // The photo editor's result replaces the pictures.
  void completeEdit(const ImageList& images);
  // Opens the photo editor on all pictures at the index.
  void editImageAtIndex(int64_t index);

  // Publishing: the checks of "确认", then upload rounds and the creation of the post. A round
  // starts every pending upload at once and ends when its last answer is counted; while a round
  // or the creation runs, neither "确认" nor the retry starts anything.
  using Slot = std::shared_ptr<const nlohmann::json>;
  void doNextStep();
  void startPost();
  void resetPhotoIds();
  void postImageFailed(const std::string& count);
  void sendPost(const std::vector<Slot>& slots);
  void createPostModel();
  void loadingViewCancle() override;
  void cancelPostImage();
  // The upload slots (one per picture, null until uploaded) and the pictures still to upload.
  const std::vector<Slot>& photoIDs() const { return photoIDs_; }
  const ImageList& errorArray() const { return errorArray_; }
  bool isPublishing() const { return round_ != nullptr || isCreating_; }
  bool isUploading() const { return round_ != nullptr; }
  const std::shared_ptr<VZPostService>& postService() const { return postService_; }

  // The sync toggles (Weibo 2, QQ zone 8, Facebook 32, WeChat moments 64): at most one is
  // selected; a toggle whose app is missing is not made and counts as not selected.
  void setShareButtonState(const std::shared_ptr<kit::Button>& button);
  void changeSelectViewInBtn(const std::shared_ptr<kit::Button>& button);
  void onUserLoginSuccess();
  // The Weibo toggle from the stored Weibo binding (token, not expired, sync on).
  void updateShareButtonStatus();
  // The social model's reports.
  bool onCancel(int64_t site);
  bool onPublishFailed(int64_t site, const std::string& errorMessage);
  bool onPublishFinished(int64_t site);
  void postedToSite(int64_t site);
  // Shares the new post (the creation answer's "content") to the selected network.
  void shareNewPost(const nlohmann::json& created);
  // The payload of the last share, for the tests.
  const std::shared_ptr<VZShareData>& lastShareData() const { return lastShareData_; }
  const std::shared_ptr<kit::Button>& shareToSinaButton() const { return shareToSinaButton_; }
  const std::shared_ptr<kit::Button>& shareToQQButton() const { return shareToQQButton_; }
  const std::shared_ptr<kit::Button>& shareToFBButton() const { return shareToFBButton_; }
  const std::shared_ptr<kit::Button>& shareToWXButton() const { return shareToWXButton_; }
  const std::shared_ptr<kit::ImageView>& shareSelectView() const { return shareSelectView_; }

  // The views, for the screen's tests.
  const std::shared_ptr<VScrollView>& baseScro() const { return baseScro_; }
  const std::shared_ptr<VZBasetTextView>& titleTextView() const { return titleTextView_; }
  const std::shared_ptr<VZBasetTextView>& inputTextView() const { return inputTextView_; }
  const std::shared_ptr<kit::Label>& inputCountLabel() const { return inputCountLabel_; }
  const std::shared_ptr<kit::View>& flagView() const { return flagView_; }
  const std::shared_ptr<VScrollView>& flagScroll() const { return flagScroll_; }
  const std::shared_ptr<kit::Label>& flagTipLabel();
  const std::shared_ptr<kit::View>& shareView() const { return shareView_; }
  const std::shared_ptr<lq::GridView>& gridView() const { return gridView_; }
  const std::shared_ptr<kit::Label>& tipLabel();
  const std::shared_ptr<kit::Button>& rightBtn() const { return rightBtn_; }
  const std::shared_ptr<VZPostFlagController>& flagVC() const { return flagVC_; }
  const std::shared_ptr<VZPostSearchVC>& searchShopVC() const { return searchShopVC_; }
  const std::shared_ptr<VZSelectImageTypeView>& selectImageTypeView() const { return selectImageTypeView_; }
  // Where the draft of the body lives.
  static std::string draftPath(const std::string& name);
  // A draft larger than this is no draft of a body.
  static constexpr uint64_t kDraftBytes = uint64_t{1} * 1024 * 1024;

 private:
  // The name the body's draft is kept under.
  static constexpr const char* kDraftName = "describe";
  static constexpr const char* kDraftNotSaved = "草稿保存失败";
  // A slot's value as "%@" writes it ("(null)" when missing).
  static std::string slotText(const nlohmann::json& slot, const char* key);
  // The collaborators, made on first use.
  const std::shared_ptr<VZPostNewGrid>& grid();
  const std::shared_ptr<VZPostNewTextRules>& textRules();
  const std::shared_ptr<VZPostNewReplies>& replies();
  void buildPage();
  void dropViews();
  struct Round;
  // One upload's answer: its result (the answer's "content"), or null for a failure.
  void uploadAnswered(const std::shared_ptr<Round>& round, const std::shared_ptr<const kit::Image>& image,
                      const nlohmann::json* content);
  void roundEnded();
  void postSucceeded(const nlohmann::json& response);
  void postFailed(const std::optional<kit::Error>& error, const nlohmann::json& response);
  void closeAfterPost();
  std::vector<std::string> postTags() const;
  void buildShareToggles();
  // Stores the Weibo sync switch as off.
  void turnOffWeiboSync();
  // The toggle of a site code, or null (none made for it).
  std::shared_ptr<kit::Button> toggleOfSite(int64_t site) const;
  static bool isOn(const std::shared_ptr<kit::Button>& toggle);

  int64_t imageFrom_ = 0;
  ImageList postArray_;
  bool isTopical_ = false;
  std::vector<std::string> topicalFlags_;
  std::optional<std::string> store_id_, store_name_;
  bool isCancel_ = false;
  bool isCanAddImage_ = true;
  bool observing_ = false;
  std::vector<Slot> photoIDs_;
  bool hasPhotoIDs_ = false;
  ImageList errorArray_;
  std::shared_ptr<VZPostService> postService_;
  std::shared_ptr<Round> round_;
  bool isCreating_ = false;
  bool draftNotSavedShown_ = false;
  // The body as sent with the post, for its share.
  std::string postText_;

  std::shared_ptr<VScrollView> baseScro_;
  std::shared_ptr<kit::View> postTitleView_;
  std::shared_ptr<kit::ImageView> titleHeader_;
  std::shared_ptr<VZBasetTextView> titleTextView_;
  std::shared_ptr<VZBasetTextView> inputTextView_;
  std::shared_ptr<kit::Label> inputCountLabel_;
  std::shared_ptr<kit::View> flagView_;
  std::shared_ptr<VScrollView> flagScroll_;
  std::shared_ptr<kit::Label> flagTipLabel_;
  std::shared_ptr<kit::View> shareView_;
  std::shared_ptr<kit::Button> shareToSinaButton_, shareToQQButton_, shareToFBButton_, shareToWXButton_;
  std::shared_ptr<kit::ImageView> shareSelectView_;
  std::shared_ptr<VZSnsModel> snsModel_;
  std::shared_ptr<VZShareData> lastShareData_;
  std::shared_ptr<lq::GridView> gridView_;
  std::shared_ptr<kit::Label> tipLabel_;
  std::shared_ptr<kit::Button> rightBtn_;
  std::shared_ptr<kit::View> toolView_;
  std::shared_ptr<VZSelectImageTypeView> selectImageTypeView_;
  std::shared_ptr<VZPostFlagController> flagVC_;
  std::shared_ptr<kit::NavigationController> flagNVC_;
  std::shared_ptr<VZPostSearchVC> searchShopVC_;
  std::shared_ptr<kit::NavigationController> shopNav_;
  std::shared_ptr<VZPostNewGrid> grid_;
  std::shared_ptr<VZPostNewTextRules> textRules_;
  std::shared_ptr<VZPostNewReplies> replies_;
};
