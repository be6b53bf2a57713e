#pragma once

#include <memory>
#include <vector>

#include "album/VZAlbumMoveDelegate.h"
#include "album/VZCustomAlbumeAlterView.h"
#include "kit/Forward.h"
#include "ui/base/VZBaseVC.h"
#include "ui/lists/VZFeedViewDelegate.h"

class VZAlbumService;
class VZFeedList;
class VZFeedView;
class VZPostDetailItem;
class VZSingleCollectItem;

// The album chooser "添加到相册": lists the signed-in user's albums, creates one on the spot and,
// after a confirmation, puts the posts of `dataArray` (their `post_id` and `post_type`) into the
// chosen album — or, with `isToCollect`, moves them there from `sourceCollect`. Presented modally
// inside a navigation controller of its own, with a close button on the left; a failed transfer
// keeps it open.
class VZAlbumMoveVC : public VZBaseVC, public VZFeedViewDelegate, public VZCustomAlbumeAlterViewDelegate {
 public:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void createModel() override;
  // Closes the page: the navigation controller holding it is dismissed, animated. The left
  // button calls it.
  void goBack() override;

  void onFeedViewLoadData() override;
  void didSelectCell(VZFeedView& feedView, lq::WaterfallGridCell& cell, int64_t index) override;
  void onRightBtnClick();
  void clickOkButtonOfCustomTextField(const std::string& name, const std::string& detail) override;
  // Sends the posts to `item`.
  void addCollect();

  // The posts are in the album: tells the delegate, shows "成功添加到相册", posts
  // "AddToCollectSuccessNoticationName" (the tip first for an add, the notification first for a
  // move) and closes.
  void addCollectSucceeded();

  std::shared_ptr<VZAlbumMoveDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZAlbumMoveDelegate> d) { delegate_ = std::move(d); }
  const std::vector<std::shared_ptr<VZPostDetailItem>>& dataArray() const { return dataArray_; }
  void setDataArray(std::vector<std::shared_ptr<VZPostDetailItem>> posts) { dataArray_ = std::move(posts); }
  bool isToCollect() const { return isToCollect_; }
  void setIsToCollect(bool v) { isToCollect_ = v; }
  const std::shared_ptr<VZSingleCollectItem>& sourceCollect() const { return sourceCollect_; }
  void setSourceCollect(std::shared_ptr<VZSingleCollectItem> v) { sourceCollect_ = std::move(v); }
  const std::shared_ptr<VZSingleCollectItem>& item() const { return item_; }
  const std::shared_ptr<kit::Button>& rightBtn() const { return rightBtn_; }
  const std::shared_ptr<VZAlbumService>& albumService() const { return albumService_; }
  const std::shared_ptr<VZFeedList>& feedView() const { return feedView_; }

 private:
  void reportFailure(const std::optional<kit::Error>& error, const nlohmann::json& response);

  std::weak_ptr<VZAlbumMoveDelegate> delegate_;
  std::vector<std::shared_ptr<VZPostDetailItem>> dataArray_;
  bool isToCollect_ = false;
  std::shared_ptr<VZSingleCollectItem> sourceCollect_, item_;
  std::shared_ptr<kit::Button> rightBtn_;
  std::shared_ptr<VZAlbumService> albumService_;
  std::shared_ptr<VZFeedList> feedView_;
};
