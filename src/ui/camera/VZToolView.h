#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/lists/CollectionView.h"
#include "kit/lists/CollectionViewFlowLayout.h"
#include "ui/camera/VZToolCellProcotol.h"
#include "ui/camera/VZToolViewDelegate.h"

// The bottom tool bar of the try-on (type 0), nail adjustment (type 1) and photo filter (type 2)
// pages: a sideways row of cells with one selected item in the top 100 points, and a 49-point strip
// at the bottom with a hide handle (type 0) or a back and a next button (types 1 and 2).
class VZToolView : public kit::View,
                   public kit::CollectionViewDataSource,
                   public kit::CollectionViewDelegateFlowLayout {
 public:
  using Item = VZToolCellProcotol::Item;
  static constexpr double kStripHeight = 49;
  static constexpr double kRowHeight = 100;

  virtual void initWithFrame(const kit::Rect& frame, int64_t toolType);

  // Replaces the items, selects one and scrolls it to the middle of the row (not when the index
  // lies outside the list).
  void setDataSource(const std::vector<Item>& items, int64_t selectedIndex);
  void setDataSource(const std::vector<std::array<std::string, 2>>& designs, int64_t selectedIndex);
  void setDataSource(const std::vector<std::string>& filterNames, int64_t selectedIndex);
  // Type 2: the preview picture of a filter, shown at once when its cell is on screen.
  void setFilterImage(std::shared_ptr<const kit::Image> image, int64_t index);
  int64_t getNailsCountInToolView() const { return static_cast<int64_t>(dataSourceArray_.size()); }

  std::shared_ptr<VZToolViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZToolViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::Button>& goBackBtn() const { return goBackBtn_; }
  const std::shared_ptr<kit::Button>& nextStepBtn() const { return nextStepBtn_; }
  int64_t selectedIndex() const { return selectedIndex_; }
  void setSelectedIndex(int64_t i) { selectedIndex_ = i; }
  int64_t type() const { return type_; }
  // A tap on item `index`, as the user makes it: selects it and tells the delegate.
  void selectItem(int64_t index) {
    didSelectItemAtIndexPath(*collectionView_, kit::IndexPath::indexPathForItem(index, 0));
  }
  const std::shared_ptr<kit::CollectionView>& collectionView() const { return collectionView_; }
  const std::vector<Item>& dataSourceArray() const { return dataSourceArray_; }
  const std::map<std::string, std::shared_ptr<const kit::Image>>& filterImageDictionary() const {
    return filterImageDictionary_;
  }
  // The hide handle of type 0.
  const std::shared_ptr<kit::View>& hideHandle() const { return hideHandle_; }

  // The row's data source and delegate.
  int64_t numberOfItemsInSection(kit::CollectionView&, int64_t section) override;
  std::shared_ptr<kit::CollectionViewCell> cellForItemAtIndexPath(kit::CollectionView&,
                                                                  const kit::IndexPath& ip) override;
  std::optional<kit::Size> sizeForItemAtIndexPath(kit::CollectionView&, kit::CollectionViewLayout&,
                                                  const kit::IndexPath&) override;
  std::optional<kit::EdgeInsets> insetForSectionAtIndex(kit::CollectionView&, kit::CollectionViewLayout&,
                                                        int64_t) override;
  void didSelectItemAtIndexPath(kit::CollectionView&, const kit::IndexPath& ip) override;

  bool drawsContent() const override { return true; }
  void drawRect(const kit::Rect& rect) override;

 private:
  std::string cellIdentifier() const;
  VZToolCellProcotol* cellAt(int64_t index);
  void centre(int64_t index);

  std::weak_ptr<VZToolViewDelegate> delegate_;
  std::shared_ptr<kit::Button> goBackBtn_, nextStepBtn_;
  std::shared_ptr<kit::View> hideHandle_;
  std::shared_ptr<kit::CollectionView> collectionView_;
  std::shared_ptr<kit::CollectionViewFlowLayout> flowLayout_;
  std::vector<Item> dataSourceArray_;
  std::map<std::string, std::shared_ptr<const kit::Image>> filterImageDictionary_;
  int64_t selectedIndex_ = 0;
  int64_t type_ = 0;
};
