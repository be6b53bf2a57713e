#pragma once

#include <memory>

#include "kit/Forward.h"
#include "ui/album/VZAlbumFeedCell.h"
#include "ui/album/VZFollowAlbumCellDelegate.h"

class GlobalDataModel;

// The album card of the album grids (layout 2): the album card with a grey frame and, on the
// user's own albums, a name bar carrying a divider and an edit icon that reports the album to the
// delegate when tapped. Another user's album (`isOtherAlbum`) shows only its centred name.
class VZFollowAlbumCell : public VZAlbumFeedCell {
 public:
  void setUp() override;
  void fillCellWithObject(lq::WaterfallGridView& grid, const std::shared_ptr<kit::Object>& object,
                          int64_t index) override;
  static double rowHeightForObject(const std::shared_ptr<kit::Object>&, double) { return 156; }
  void prepareForReuse() override;
  void layoutSubviews() override;

  // The name bar's tap: the delegate hears of the album.
  void onBottomClick();

  bool isOtherAlbum() const { return isOtherAlbum_; }
  void setIsOtherAlbum(bool v) { isOtherAlbum_ = v; }
  std::shared_ptr<VZFollowAlbumCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZFollowAlbumCellDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::ImageView>& lineImage() const { return lineImage_; }
  const std::shared_ptr<kit::ImageView>& editImage() const { return editImage_; }
  const std::shared_ptr<GlobalDataModel>& gdm() const { return gdm_; }

 private:
  bool isOtherAlbum_ = false;
  std::weak_ptr<VZFollowAlbumCellDelegate> delegate_;
  std::shared_ptr<kit::ImageView> lineImage_, editImage_;
  std::shared_ptr<GlobalDataModel> gdm_;
};
