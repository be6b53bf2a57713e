#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/Forward.h"
#include "kit/lists/CollectionViewFlowLayout.h"
#include "kit/views/View.h"
#include "post/detail/VZContentPostViewDelegate.h"

class VZImageItem;

// The picture block of a post: every picture one under the other, the screen's width less 30
// wide and as tall as its proportions need, in a collection that never scrolls by itself.
class VZContentPostView : public kit::View,
                          public kit::CollectionViewDataSource,
                          public kit::CollectionViewDelegateFlowLayout {
 public:
  static constexpr const char* kCellIdentifier = "postViewCell";

  void initWithFrame(const kit::Rect& frame) override;
  void setup();
  void layoutSubviews() override;
  // Replaces the pictures; the collection shows them 0.5 s later.
  void fillObject(const std::vector<std::shared_ptr<VZImageItem>>& images);
  // The block's height for the pictures: 0 for none, else the sum of (height + 8) plus 30.
  static double getAllPostImageHeight(const std::vector<std::shared_ptr<VZImageItem>>& images);
  // The shown height of a picture: (screen width − 30) ÷ width × height; 0 without a positive size.
  static double getPostImageHeightByImageItem(const VZImageItem* image);
  // Whether a picture has a positive width and height, so that it can be shown.
  static bool hasSize(const VZImageItem* image);
  static void setImageViewContent(const std::shared_ptr<kit::ImageView>& view);

  int64_t numberOfItemsInSection(kit::CollectionView&, int64_t) override;
  std::shared_ptr<kit::CollectionViewCell> cellForItemAtIndexPath(kit::CollectionView&, const kit::IndexPath&) override;
  std::optional<kit::Size> sizeForItemAtIndexPath(kit::CollectionView&, kit::CollectionViewLayout&,
                                                  const kit::IndexPath&) override;
  std::optional<double> minimumInteritemSpacingForSectionAtIndex(kit::CollectionView&, kit::CollectionViewLayout&,
                                                                 int64_t) override;
  void didSelectItemAtIndexPath(kit::CollectionView&, const kit::IndexPath&) override;

  std::shared_ptr<VZContentPostViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZContentPostViewDelegate> d) { delegate_ = std::move(d); }
  const std::vector<std::shared_ptr<VZImageItem>>& dataArray() const { return dataArray_; }
  const std::shared_ptr<kit::CollectionView>& postImageColleciontView() const { return collection_; }

 private:
  std::weak_ptr<VZContentPostViewDelegate> delegate_;
  std::vector<std::shared_ptr<VZImageItem>> dataArray_;
  std::shared_ptr<kit::CollectionView> collection_;
};
