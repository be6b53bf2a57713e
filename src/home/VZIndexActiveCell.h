#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/core/IndexPath.h"
#include "kit/lists/CollectionViewCell.h"

class VZActivityItem;

// One activity tile of the Home tab. Kind 0 (the first activity section: one large tile and two
// small ones) shows the picture on a grey backing; kind 1 (the two-column grid) shows it inset
// towards the grid's middle, with one-pixel dividers drawing a cross between up to four tiles.
// Each fill shows the given activity only: a tile without a picture shows none.
class VZIndexActiveCell : public kit::CollectionViewCell {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  // Stores the activity, where the tile sits, its kind and the grid's tile count, starts loading
  // the picture and lays the tile out.
  void fillData(const std::shared_ptr<VZActivityItem>& item, const kit::IndexPath& indexPath, long type,
                long numbersItemsOfSecondSection);
  // Lays the tile out from the stored values.
  void reloadCell();
  // A list hands the tile out before it gives it its frame: the tile is laid out again then.
  void layoutSubviews() override;

  const std::shared_ptr<VZActivityItem>& item() const { return item_; }
  const kit::IndexPath& indexPath() const { return indexPath_; }
  long type() const { return type_; }
  const std::shared_ptr<kit::ImageView>& bgView() const { return bgView_; }
  const std::shared_ptr<kit::ImageView>& actImageV() const { return actImageV_; }
  const std::shared_ptr<kit::View>& partLine1() const { return partLine1_; }
  const std::shared_ptr<kit::View>& partLine2() const { return partLine2_; }

 private:
  std::shared_ptr<VZActivityItem> item_;
  kit::IndexPath indexPath_;
  long type_ = 0;
  long numbersOfSecondSection_ = 0;
  std::shared_ptr<kit::ImageView> bgView_;
  std::shared_ptr<kit::ImageView> actImageV_;
  std::shared_ptr<kit::View> partLine1_;
  std::shared_ptr<kit::View> partLine2_;
};
