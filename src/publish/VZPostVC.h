#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/controls/TextView.h"
#include "kit/graphics/Image.h"
#include "service/VZNailRecord.h"
#include "share/VZResultDelegate.h"
#include "ui/base/VZBaseVC.h"

class GifView;
class VZCameraBasetTextView;
class VZHeaderView;
class VZPostService;
class VZShareData;
class VZSnsModel;

// The camera-result post page at the end of the try-on road. It composes the animated picture of
// the hand (the filtered photo, the design's background image and GIF, and the placed nail GIFs),
// writes it as Documents/gifNail.gif ("gifPath"), saves it to the photo library, and meanwhile
// shows a saving banner and takes no touches. A composition in which nothing moves is one
// picture: the photo as large as the camera took it, with the background and the nails, in full
// colour as Documents/nailPhoto.jpg (its path under "gifPath" all the same). Then the user writes a title and a
// description, adds tags (always led by "圣诞活动"), chooses at most one network to share to and sends: the GIF is
// uploaded, the post is created, the share started and the save-and-share page pushed.
class VZPostVC : public VZBaseVC, public VZResultDelegate, public kit::TextViewDelegate {
 public:
  static constexpr const char* kImageSavedNotification = "ImageSaved";
  static constexpr const char* kGifPathKey = "gifPath";
  static constexpr const char* kStillFileName = "nailPhoto.jpg";
  static constexpr double kStillQuality = 0.9;
  static constexpr const char* kFixedTag = "圣诞活动";
  static constexpr double kGifInterval = 0.15;
  static constexpr int64_t kTitleLimit = 40;
  static constexpr int64_t kDescriptionLimit = 1000;
  // The toggles' view tags: a WeChat friend, WeChat Moments, Weibo.
  static constexpr long kFriendTag = 1001, kCircleTag = 1002, kWeiboTag = 1003;

  ~VZPostVC() override;

  // Registers for "ImageSaved"; the page hides the navigation bar and draws its own header.
  void initWithShowBackButton(bool isShowBackButton) override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  PageAppearance pageAppearance() const override;
  bool prefersStatusBarHidden() const override { return true; }
  void goBack() override;

  // The hand-over record, set by the opener before the view loads.
  const kit::ImagePtr& thumbImage() const { return thumbImage_; }
  void setThumbImage(kit::ImagePtr image) { thumbImage_ = std::move(image); }
  // The photo as the camera took it, through the beautify page's look and whitening: the still
  // picture's photo and size (none: the thumbnail stands in).
  const kit::ImagePtr& photoImage() const { return photoImage_; }
  void setPhotoImage(kit::ImagePtr image) { photoImage_ = std::move(image); }
  const kit::ImagePtr& guassImage() const { return guassImage_; }
  void setGuassImage(kit::ImagePtr image) { guassImage_ = std::move(image); }
  // Entry 0: the design's background image; entry 1: its background GIF.
  const std::vector<std::string>& backGifGdArray() const { return backGifGdArray_; }
  void setBackGifGdArray(std::vector<std::string> paths) { backGifGdArray_ = std::move(paths); }
  // One nail GIF per finger; record k of nailsInfoArray is drawn with entry k.
  const std::vector<std::string>& gifNailArray() const { return gifNailArray_; }
  void setGifNailArray(std::vector<std::string> paths) { gifNailArray_ = std::move(paths); }
  const std::vector<VZNailRecord>& nailsInfoArray() const { return nailsInfoArray_; }
  void setNailsInfoArray(std::vector<VZNailRecord> records) { nailsInfoArray_ = std::move(records); }
  const std::vector<kit::Point>& savePointArray() const { return savePointArray_; }
  void setSavePointArray(std::vector<kit::Point> points) { savePointArray_ = std::move(points); }
  const std::vector<double>& saveAngleArray() const { return saveAngleArray_; }
  void setSaveAngleArray(std::vector<double> angles) { saveAngleArray_ = std::move(angles); }
  // Set by nobody on the try-on road; when set as the view loads the page skips its saving state.
  void setShareImage(kit::ImagePtr image) { shareImage_ = std::move(image); }

  // Building the page, in the order viewDidLoad runs them.
  void createHeaderView();
  void createGaussImageView();
  void createSavedImageAndLblWithDone(bool done);
  void createWaitingAnimationView();
  void createDescriptionView();
  void createSynchronousView();
  void createPostBtn();
  void createSnsModel();

  // The tag strip: "圣诞活动" is put first into the list when it does not lead it, then one chip
  // per entry, coloured in turn.
  void createTopicalFlags(std::vector<std::string>& list);
  // Opens the camera tag picker on a copy of the tags; its confirmation replaces them.
  void handleAddFlagBtnAction();

  // The share toggles: at most one selected; a WeChat or Weibo toggle only with its app.
  void handleSynchronousBtnAction(kit::Button& button);
  std::shared_ptr<kit::Button> getShareToFriendsBtnWithFrame(const kit::Rect& frame);
  std::shared_ptr<kit::Button> getShareToCircleBtnWithFrame(const kit::Rect& frame);
  std::shared_ptr<kit::Button> getShareToWeiboBtnWithFrame(const kit::Rect& frame);
  // The general builder: insets chosen by the title alone, whatever the screen's width.
  std::shared_ptr<kit::Button> getSynchronousBtnWithFrame(const kit::Rect& frame, const std::string& normalImgName,
                                                          const std::string& selectedImgName, const std::string& title);
  void handleSendPostBtnAction();

  // A line break ends the editing instead of being typed.
  bool shouldChangeTextInRange(kit::TextView& textView, kit::Range range, const std::string& replacement) override;

  // The nail GIF: the off-screen canvas with the photo, the background image and GIF, then the
  // nails, photographed once every 0.15 s for as many frames as the background GIF has (without
  // an animated background, as many as the longest nail GIF has, and at least two).
  void createGifView();
  void judgeGifPageCount();
  void createNailGif();
  // One capture tick; the last one writes the GIF.
  void cutGif();
  // A tick that stops when fewer snapshots than frames were taken; nothing schedules it.
  void EndGif();
  // The view's subtree at its bounds size, at scale 1.
  kit::ImagePtr convertViewToImage(kit::View& view);
  // Writes the snapshots as the GIF, records "gifPath" and saves the file to the photo library;
  // "ImageSaved" follows when the library has answered. Without a GIF nothing is saved, the key
  // is removed and the page says so.
  void createNewGif();
  // The picture of a composition in which nothing moves: the canvas drawn once at the photo's
  // size, written as a JPEG, recorded under "gifPath" and saved to the photo library.
  void createStill();
  // "ImageSaved": the banner shows the picture (the GIF playing, or the still) when there is one,
  // and the page takes touches again.
  void fillShareImage(const kit::Notification& notification);

  // Sending: the GIF is uploaded, then the post created from the upload's answer.
  void handleConfirmBtnAction();
  void setPostWithArray(const std::vector<nlohmann::json>& contents);
  // After the post: the chosen share, or straight on to the save-and-share page.
  void prepareToShareWithResponseObject(const nlohmann::json& response, const std::string& content);
  // One queued share: 1 a WeChat friend, 2 WeChat Moments, 3 Weibo.
  struct ShareEntry {
    int64_t shareType = 0;
    std::shared_ptr<VZShareData> feed;
  };
  // Starts the first share of the queue after the delay (seconds) and takes it off the queue; an
  // empty queue hides the loading view.
  void shareWithArray(std::vector<ShareEntry>& queue, float delay);
  void shareToWeixinFriendWith(const std::shared_ptr<VZShareData>& data);
  void shareToWeixinCircleWith(const std::shared_ptr<VZShareData>& data);
  void shareToSinaWeiBoWith(const std::shared_ptr<VZShareData>& data);
  void pushToSaveViewController();
  // The share's answers: a tip, then the next queued share two seconds later.
  bool evalutionShareSuccess() override;
  bool evalutionShareFail() override;
  bool onShareCallBack(int64_t site, int64_t code) override;
  // The MIME type of image data by its first byte; nothing for other data.
  static std::optional<std::string> MIMETypeForImageData(const std::string& data);

  // Views and state.
  const std::shared_ptr<VZHeaderView>& headerView() const { return headerView_; }
  const std::shared_ptr<kit::Label>& savedLbl() const { return savedLbl_; }
  const std::shared_ptr<kit::ActivityIndicatorView>& activityIndicatorView() const { return activityIndicatorView_; }
  const std::shared_ptr<VZCameraBasetTextView>& titleTextView() const { return titleTextView_; }
  const std::shared_ptr<VZCameraBasetTextView>& descriptionTextView() const { return descriptionTextView_; }
  const std::shared_ptr<kit::Button>& addFlagButton() const { return addFlagButton_; }
  const std::shared_ptr<kit::ScrollView>& flagScroll() const { return flagScroll_; }
  std::vector<std::string>& tagsArray() { return tagsArray_; }
  const std::shared_ptr<kit::Button>& synchronousToFiend() const { return synchronousToFiend_; }
  const std::shared_ptr<kit::Button>& synchronousToCircle() const { return synchronousToCircle_; }
  const std::shared_ptr<kit::Button>& synchronousToWeibo() const { return synchronousToWeibo_; }
  const std::shared_ptr<kit::Button>& postButton() const { return postButton_; }
  const std::shared_ptr<VZPostService>& postService();
  const std::shared_ptr<VZSnsModel>& snsModel() const { return snsModel_; }
  std::vector<ShareEntry>& shareArray() { return shareArray_; }
  const std::shared_ptr<kit::ImageView>& saveImageView() const { return saveImageView_; }
  const std::vector<kit::ImagePtr>& saveGifArray() const { return saveGifArray_; }
  int64_t gifCount() const { return gifCount_; }
  int64_t timerCount() const { return timerCount_; }
  const std::shared_ptr<kit::Timer>& timer() const { return timer_; }
  // The preview of the written GIF in the banner, once "ImageSaved" arrived with a file.
  const std::shared_ptr<GifView>& previewGifView() const { return previewGifView_; }
  // The preview of the written still in the banner, the same way.
  const std::shared_ptr<kit::ImageView>& previewImageView() const { return previewImageView_; }

 private:
  void setTouchesEnabled(bool enabled);
  // No GIF came of the composition: the key goes, the page becomes usable and says so.
  void finishWithoutGif();
  // Records the written picture and hands it to the photo library ("gif" or "jpg").
  void savePicture(const std::string& path, const std::string& data, const std::string& kind);
  // Hides the loading view, pushes the save-and-share page and hands the data to the network.
  void startShare(const std::shared_ptr<VZShareData>& data,
                  void (*send)(VZSnsModel&, const std::shared_ptr<VZShareData>&));
  std::shared_ptr<kit::Button> makeToggle(const kit::Rect& frame, const std::string& normalImgName,
                                          const std::string& selectedImgName, const std::string& title, long tag,
                                          kit::EdgeInsets imageInsets, kit::EdgeInsets titleInsets);

  kit::ImagePtr thumbImage_, photoImage_, guassImage_, shareImage_;
  std::vector<std::string> backGifGdArray_, gifNailArray_;
  std::vector<VZNailRecord> nailsInfoArray_;
  std::vector<kit::Point> savePointArray_;
  std::vector<double> saveAngleArray_;

  std::shared_ptr<VZHeaderView> headerView_;
  std::shared_ptr<kit::ImageView> gaussImageView_;
  std::shared_ptr<kit::Label> savedLbl_;
  std::shared_ptr<kit::ActivityIndicatorView> activityIndicatorView_;
  std::shared_ptr<VZCameraBasetTextView> titleTextView_, descriptionTextView_;
  std::shared_ptr<kit::Button> addFlagButton_;
  std::shared_ptr<kit::ScrollView> flagScroll_;
  std::vector<std::string> tagsArray_;
  std::shared_ptr<kit::Button> synchronousToFiend_, synchronousToCircle_, synchronousToWeibo_, postButton_;
  std::shared_ptr<VZPostService> postService_;
  std::shared_ptr<VZSnsModel> snsModel_;
  std::vector<ShareEntry> shareArray_;

  std::shared_ptr<kit::ImageView> saveImageView_, previewImageView_;
  std::shared_ptr<GifView> backGifView_, previewGifView_;
  std::vector<kit::ImagePtr> saveGifArray_;
  int64_t gifCount_ = 0;
  int64_t timerCount_ = 0;
  std::shared_ptr<kit::Timer> timer_;
};
