#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "evaluation/VZEditEvaluateControllerDelegate.h"
#include "kit/Forward.h"
#include "kit/controls/TextView.h"
#include "kit/graphics/Image.h"
#include "lq/views/StarRatingView.h"
#include "photo/editing/photoEditingDelegate.h"
#include "tryon/camera/takePictureDelegate.h"
#include "ui/base/VZBaseVC.h"
#include "ui/photo/VZSelectImageTypeViewDelegate.h"

class VScrollView;
class VZBasetTextView;
class VZPostService;
class VZSelectImageTypeView;
class VZShopService;

// The write-an-evaluation page for an order (type 2: a group-deal order; any other: a booking):
// four star grades, a text of at most 200 characters and one to nine photos from the camera or
// the album, editable. "提交" uploads the photos one at a time and sends the evaluation.
class VZEditEvaluateController : public VZBaseVC,
                                 public lq::StarRatingViewDelegate,
                                 public kit::TextViewDelegate,
                                 public VZSelectImageTypeViewDelegate,
                                 public takePictureDelegate,
                                 public photoEditingDelegate {
 public:
  using ImageList = std::vector<kit::ImagePtr>;
  static constexpr int64_t kMaxPhotos = 9;
  static constexpr int64_t kTextLimit = 200;

  ~VZEditEvaluateController() override;

  std::shared_ptr<VZEditEvaluateControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZEditEvaluateControllerDelegate> d) { delegate_ = std::move(d); }
  void setStoreLogo(std::optional<std::string> v) { storeLogo_ = std::move(v); }
  void setStoreName(std::optional<std::string> v) { storeName_ = std::move(v); }
  const std::optional<std::string>& order_id() const { return order_id_; }
  void setOrder_id(std::optional<std::string> v) { order_id_ = std::move(v); }
  int64_t type() const { return type_; }
  void setType(int64_t t) { type_ = t; }

  void viewDidLoad() override;
  void createModel() override;

  // Grades.
  void starRateViewScorePercentDidChange(lq::StarRatingView& view, double newScorePercent) override;
  // The four grades (服务, 效果, 形象, 守时), each 1 to 5.
  std::array<double, 4> grades() const;

  // The text limit.
  bool shouldChangeTextInRange(kit::TextView& textView, kit::Range range, const std::string& replacement) override;
  void textViewDidChange(kit::TextView& textView) override;

  // Photos: the source sheet, the camera, the album and the editor.
  void addImage();
  void clickCamera() override;
  void clickAlbum() override;
  void openCamera();
  void goToLibrary();
  bool didTokenPickure(const std::shared_ptr<const kit::Image>& image) override;
  void addPhotos(const kit::Notification& notification);
  void editImageAtIndex(int64_t index);
  void completeEdit(const ImageList& targetArray) override;
  // Rebuilds the grid from postArray (cut to 9) and moves what lies below it.
  void reloadImage();

  // The submission: "提交", the failure prompt, the cancel, the request.
  void startUploadImages();
  void postImageFailed(const std::string& count);
  void cancelPostImage();
  void summitEvaluate();
  // The request's form: the four grades, the text (or the automatic one), the order and the post.
  nlohmann::json evaluationParameters() const;
  // Tells the delegate how the request ended: 1 with {"order_Id": the order}, or 0 with nothing.
  void submissionFinished(bool succeeded);

  const ImageList& postArray() const { return postArray_; }
  const ImageList& errorArray() const { return errorArray_; }
  // The upload records received, each with its photo.
  const std::vector<std::pair<kit::ImagePtr, nlohmann::json>>& photoIDs() const { return photoIDs_; }
  bool uploadImageSuccess() const { return uploadImageSuccess_; }
  bool loading() const { return loading_; }
  bool isCancel() const { return isCancel_; }
  // A submission is under way (from "提交" until its request ends or the run stops).
  bool isSubmitting() const { return submitting_; }
  int64_t ImagesCount() const { return imagesCount_; }

  const std::shared_ptr<VScrollView>& conScrol() const { return conScrol_; }
  const std::shared_ptr<kit::View>& starView() const { return starView_; }
  const std::shared_ptr<kit::Label>& headingLabel() const { return headingLabel_; }
  const std::array<std::shared_ptr<lq::StarRatingView>, 4>& starRows() const { return stars_; }
  const std::array<std::shared_ptr<kit::Label>, 4>& scoreLabels() const { return scoreLabels_; }
  const std::shared_ptr<VZBasetTextView>& inputTextView() const { return inputTextView_; }
  const std::shared_ptr<kit::Label>& inputCountLabel() const { return inputCountLabel_; }
  const std::shared_ptr<kit::View>& imagesView() const { return imagesView_; }
  const std::shared_ptr<kit::Label>& tipLabel() const { return tipLabel_; }
  const std::shared_ptr<kit::Button>& summitBtn() const { return summitBtn_; }
  const std::shared_ptr<VZSelectImageTypeView>& selectImageTypeView() const { return selectImageTypeView_; }
  const std::shared_ptr<VZShopService>& shopService() const { return shopService_; }
  const std::shared_ptr<VZPostService>& postService() const { return postService_; }

 private:
  void buildGradePanel();
  void buildTextView();
  void updateCounter();
  void createPostModel();
  // Any change of the photos discards the uploads made so far.
  void photosChanged();
  void runUploads();
  void uploadNext(uint64_t run, int64_t index);
  void uploadAnswered(uint64_t run, int64_t index, const nlohmann::json* record);
  void runEnded(uint64_t run);
  void requestSucceeded(const nlohmann::json& response, const nlohmann::json& sent);
  void requestFailed(const std::optional<kit::Error>& error, const nlohmann::json& response);

  std::weak_ptr<VZEditEvaluateControllerDelegate> delegate_;
  std::optional<std::string> storeLogo_, storeName_, order_id_;
  int64_t type_ = 0;

  ImageList postArray_;
  ImageList errorArray_;
  std::vector<std::pair<kit::ImagePtr, nlohmann::json>> photoIDs_;
  bool uploadImageSuccess_ = false;
  bool loading_ = false;
  bool isCancel_ = true;
  bool submitting_ = false;
  uint64_t run_ = 0;  // the upload run whose answers count
  int64_t imagesCount_ = 0;
  bool observing_ = false;

  std::shared_ptr<VZShopService> shopService_;
  std::shared_ptr<VZPostService> postService_;
  std::shared_ptr<VScrollView> conScrol_;
  std::shared_ptr<kit::View> starView_;
  std::shared_ptr<kit::Label> headingLabel_;
  std::array<std::shared_ptr<lq::StarRatingView>, 4> stars_;
  std::array<std::shared_ptr<kit::Label>, 4> scoreLabels_;
  std::shared_ptr<VZBasetTextView> inputTextView_;
  std::shared_ptr<kit::Label> inputCountLabel_;
  std::shared_ptr<kit::View> imagesView_;
  std::shared_ptr<kit::Label> tipLabel_;
  std::shared_ptr<kit::Button> summitBtn_;
  std::shared_ptr<VZSelectImageTypeView> selectImageTypeView_;
};
