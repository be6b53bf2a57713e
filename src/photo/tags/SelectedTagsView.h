#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/lists/CollectionViewFlowLayout.h"
#include "kit/views/View.h"

// The bar of chosen tags of the camera tag picker: "已选标签：" and a sideways row of chips, one per
// entry of the picker's own list (shared, never copied). A tap on a chip asks to delete it.
class SelectedTagsView : public kit::View,
                         public kit::CollectionViewDataSource,
                         public kit::CollectionViewDelegateFlowLayout {
 public:
  using TagList = std::shared_ptr<std::vector<std::string>>;

  void initWithFrame(const kit::Rect& frame) override;

  // The frame of the last chip, in the coordinates of the bar's superview.
  kit::Rect frameOfLastCell();
  void reloadData();
  // The last chip centred horizontally, animated; nothing for an empty list.
  void scrollToLast();

  const std::shared_ptr<kit::CollectionView>& collectionView() const { return collectionView_; }
  const TagList& tagsArray() const { return tagsArray_; }
  void setTagsArray(TagList tags) { tagsArray_ = std::move(tags); }
  void setDeleteTagAtIndex(std::function<void(uint64_t)> block) { deleteTagAtIndex_ = std::move(block); }

  int64_t numberOfItemsInSection(kit::CollectionView&, int64_t section) override;
  std::shared_ptr<kit::CollectionViewCell> cellForItemAtIndexPath(kit::CollectionView&,
                                                                  const kit::IndexPath& ip) override;
  std::optional<kit::Size> sizeForItemAtIndexPath(kit::CollectionView&, kit::CollectionViewLayout&,
                                                  const kit::IndexPath& ip) override;
  void didSelectItemAtIndexPath(kit::CollectionView&, const kit::IndexPath& ip) override;

 private:
  void createStaticLblWith(const kit::Rect& frame);
  void createCollectionView(const kit::Rect& frame);

  std::shared_ptr<kit::Label> staticLbl_;
  std::shared_ptr<kit::CollectionView> collectionView_;
  TagList tagsArray_;
  std::function<void(uint64_t)> deleteTagAtIndex_;
};
