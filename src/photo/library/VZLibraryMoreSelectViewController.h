/*
 * Declares a picker page that serves as data source and delegate of its own grid. The opener
 * passes the album, the starting count and the destination through setters before the view loads,
 * since loading reads the album and the count. After that the records, the list of chosen assets
 * and the count describe the same choice and must change together.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/lists/CollectionView.h"
#include "kit/media/PhotoLibrary.h"
#include "photo/library/VZSelectMoreImageModel.h"
#include "ui/base/VZBaseVC.h"

// The multi-photo picker of one album ("选择照片"): a grid of square thumbnails, newest first, in
// which the user ticks up to 9 photos in all, counting those the opener already holds. Confirming
// hands the ticked photos on, in ticking order: as assets to a comment, as images to a post or
// evaluation being written, or as images into a new publish page.
class VZLibraryMoreSelectViewController : public VZBaseVC,
                                          public kit::CollectionViewDataSource,
                                          public kit::CollectionViewDelegate {
 public:
  // Applies to the total count, including the photos held before the page opened.
  static constexpr int64_t kLimit = 9;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void loadData() override;
  void goBack() override;
  void rightBarButtonAction();

  int64_t numberOfItemsInSection(kit::CollectionView&, int64_t) override {
    return static_cast<int64_t>(resultArray_.size());
  }
  std::shared_ptr<kit::CollectionViewCell> cellForItemAtIndexPath(kit::CollectionView& collectionView,
                                                                  const kit::IndexPath& indexPath) override;
  void didSelectItemAtIndexPath(kit::CollectionView& collectionView, const kit::IndexPath& indexPath) override;

  const std::shared_ptr<kit::CollectionView>& collectionView() const { return detailcollectionView_; }
  const std::vector<VZSelectMoreImageModel>& resultArray() const { return resultArray_; }
  const std::shared_ptr<kit::Button>& rigthBarButton() const { return rigthBarButton_; }

  const std::optional<kit::PhotoAlbum>& group() const { return group_; }
  void setGroup(kit::PhotoAlbum group) { group_ = std::move(group); }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  bool isAdd() const { return isAdd_; }
  void setIsAdd(bool isAdd) { isAdd_ = isAdd; }
  int64_t numberOfSelected() const { return numberOfSelected_; }
  void setNumberOfSelected(int64_t n) { numberOfSelected_ = n; }
  void setNumberOfLastSelected(int64_t n) { numberOfLastSelected_ = n; }
  void setSelectedImageArray(std::vector<kit::PhotoAsset> assets) { selectedImageArray_ = std::move(assets); }
  const std::optional<std::string>& store_id() const { return store_id_; }
  void setStore_id(std::optional<std::string> id) { store_id_ = std::move(id); }
  const std::optional<std::string>& store_name() const { return store_name_; }
  void setStore_name(std::optional<std::string> name) { store_name_ = std::move(name); }
  int64_t type() const { return type_; }
  void setType(int64_t type) { type_ = type; }
  const std::shared_ptr<kit::Label>& numberLabel() const { return numberLabel_; }
  void setNumberLabel(std::shared_ptr<kit::Label> label) { numberLabel_ = std::move(label); }

 private:
  void updateCounter();
  void setConfirmEnabled(bool enabled);

  std::shared_ptr<kit::CollectionView> detailcollectionView_;
  // One record per grid item, at the same index. The ticks are kept here because cells are reused
  // while scrolling.
  std::vector<VZSelectMoreImageModel> resultArray_;
  std::shared_ptr<kit::Button> rigthBarButton_;
  // Looked at only when type_ is not 1: true posts the images to the page that is waiting for
  // them, false opens a new publish page.
  bool isAdd_ = false;
  int64_t type_ = 0;
  // Starts at the opener's count and moves by one with each tap: opened with 3, two ticks make 5.
  int64_t numberOfSelected_ = 0;
  // Set from numberOfSelected_ when the view loads, and compared with it to enable and show the
  // confirm button.
  int64_t numberOfLastSelected_ = 0;
  std::optional<kit::PhotoAlbum> group_;
  std::string name_;
  // Kept in ticking order, which is the order handed on; a photo unticked and ticked again goes to
  // the end.
  std::vector<kit::PhotoAsset> selectedImageArray_;
  // Passed on only to the new publish page.
  std::optional<std::string> store_id_, store_name_;
  std::shared_ptr<kit::Label> numberLabel_;
};
