#pragma once

#include <memory>

#include "album/VZFollowAlbumCellDelegate.h"
#include "lq/WaterfallGridView.h"

// The followed or collected album card of the waterfall feed (layout 2). The albums area
// completes its look; its bottom bar reports the cell's album to the delegate.
class VZFollowAlbumCell : public lq::WaterfallGridCell {
 public:
  virtual void setUp() {}
  static double rowHeightForObject(const std::shared_ptr<kit::Object>&, double) { return 156; }

  bool isOtherAlbum() const { return isOtherAlbum_; }
  void setIsOtherAlbum(bool v) { isOtherAlbum_ = v; }
  std::shared_ptr<VZFollowAlbumCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZFollowAlbumCellDelegate> d) { delegate_ = std::move(d); }
  // The bottom bar's tap.
  void onBottomTapped() {
    if (auto d = delegate()) d->onAlbumBottomViewClick(object());
  }

 private:
  bool isOtherAlbum_ = false;
  std::weak_ptr<VZFollowAlbumCellDelegate> delegate_;
};
