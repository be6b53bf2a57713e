#pragma once

#include <memory>
#include <vector>

#include "album/VZAlbumMoveDelegate.h"
#include "ui/base/VZBaseVC.h"

class VZPostDetailItem;

// The album chooser "添加到相册": puts the posts of `dataArray` (their `post_id` and `post_type`)
// into one of the signed-in user's albums. Presented modally inside a navigation controller of
// its own, with a close button on the left.
class VZAlbumMoveVC : public VZBaseVC {
 public:
  void viewDidLoad() override;
  // Closes the page: the navigation controller holding it is dismissed, animated. The left
  // button calls it.
  void goBack() override;

  // The posts are in the album: tells the delegate, shows "成功添加到相册", posts
  // "AddToCollectSuccessNoticationName" and closes.
  void addCollectSucceeded();

  std::shared_ptr<VZAlbumMoveDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZAlbumMoveDelegate> d) { delegate_ = std::move(d); }
  const std::vector<std::shared_ptr<VZPostDetailItem>>& dataArray() const { return dataArray_; }
  void setDataArray(std::vector<std::shared_ptr<VZPostDetailItem>> posts) { dataArray_ = std::move(posts); }

 private:
  std::weak_ptr<VZAlbumMoveDelegate> delegate_;
  std::vector<std::shared_ptr<VZPostDetailItem>> dataArray_;
};
