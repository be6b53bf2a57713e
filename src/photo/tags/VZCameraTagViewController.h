#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/core/IndexPath.h"
#include "kit/lists/CollectionViewFlowLayout.h"
#include "ui/base/VZBaseVC.h"

class SelectedTagsView;
class VZCameraAddFalgView;
class VZHeaderView;

// The camera tag picker: the catalogue of the "nailTag" resource in sections, the bar of chosen
// tags and a button to type tags of one's own. At most 12 catalogue tags can be chosen, and the
// typing panel does not open once 12 are chosen. Confirm hands the chosen list to the opener;
// cancel leaves the opener's own list as it was.
class VZCameraTagViewController : public VZBaseVC,
                                  public kit::CollectionViewDataSource,
                                  public kit::CollectionViewDelegateFlowLayout {
 public:
  using TagList = std::shared_ptr<std::vector<std::string>>;
  static constexpr size_t kMaxTags = 12;
  static constexpr int64_t kMinTagLength = 2, kMaxTagLength = 16;

  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;
  bool prefersStatusBarHidden() const override { return true; }

  // The first catalogue place of the name (section by section, in order); item −1 in section −1
  // when there is none.
  kit::IndexPath getIndexPathFromDataArrayWithTag(const std::string& tag) const;
  // Adds the pieces of a typed entry that are 2–16 units long; "#" is dropped first, since tags are
  // sent joined by it. Pieces are added only while fewer than 12 tags are chosen.
  void addManFlagsWithString(const std::string& text);
  // Opens the typing panel when fewer than 12 tags are chosen, else says so.
  void showAddView(bool show);
  void handleAddCustomTagBtnAction();
  void handleConfirmBtnAction();
  void handleCancleBtnAction();
  // The bar's deletion of entry `index`.
  void deleteTagAtIndex(uint64_t index);

  // The chosen tags, shared with the bar; created empty on first read when none was set.
  const TagList& tagsArray();
  // A copy of the opener's tags; set before the view loads.
  void setTagsArray(const std::vector<std::string>& tags);
  void setFinishedBlock(std::function<void(const std::vector<std::string>&)> block) {
    finishedBlock_ = std::move(block);
  }
  const std::shared_ptr<SelectedTagsView>& selectedTagsView() const { return selectedTagsView_; }
  const std::shared_ptr<kit::CollectionView>& collectionView() const { return collectionView_; }
  const std::shared_ptr<VZCameraAddFalgView>& addflagView();
  const std::vector<kit::IndexPath>& indexPathArray() const { return indexPathArray_; }
  const std::shared_ptr<VZHeaderView>& headerView() const { return headerView_; }
  const std::shared_ptr<kit::Button>& addCustomTagBtn() const { return addCustomTagBtn_; }
  // Section names and their tags, as read.
  struct Section {
    std::string name;
    std::vector<std::string> tags;
  };
  const std::vector<Section>& dataArray() const { return dataArray_; }

  // The catalogue grid.
  int64_t numberOfSectionsInCollectionView(kit::CollectionView&) override;
  int64_t numberOfItemsInSection(kit::CollectionView&, int64_t section) override;
  std::shared_ptr<kit::CollectionViewCell> cellForItemAtIndexPath(kit::CollectionView&,
                                                                  const kit::IndexPath& ip) override;
  std::shared_ptr<kit::CollectionReusableView> viewForSupplementaryElementOfKind(kit::CollectionView&,
                                                                                 const std::string& kind,
                                                                                 const kit::IndexPath& ip) override;
  std::optional<kit::Size> sizeForItemAtIndexPath(kit::CollectionView&, kit::CollectionViewLayout&,
                                                  const kit::IndexPath&) override;
  std::optional<kit::EdgeInsets> insetForSectionAtIndex(kit::CollectionView&, kit::CollectionViewLayout&,
                                                        int64_t) override;
  std::optional<double> minimumLineSpacingForSectionAtIndex(kit::CollectionView&, kit::CollectionViewLayout&,
                                                            int64_t) override;
  std::optional<double> minimumInteritemSpacingForSectionAtIndex(kit::CollectionView&, kit::CollectionViewLayout&,
                                                                 int64_t) override;
  std::optional<kit::Size> referenceSizeForHeaderInSection(kit::CollectionView&, kit::CollectionViewLayout&,
                                                           int64_t) override;
  void didSelectItemAtIndexPath(kit::CollectionView&, const kit::IndexPath& ip) override;

 private:
  void readJsion();
  void createHeaderView();
  void createSelectedTagsView();
  void createCollectionView();
  void createAddCustomTagBtn();
  void reloadBarAndScroll();

  TagList tagsArray_;
  std::function<void(const std::vector<std::string>&)> finishedBlock_;
  std::shared_ptr<SelectedTagsView> selectedTagsView_;
  std::shared_ptr<kit::CollectionView> collectionView_;
  std::vector<Section> dataArray_;
  std::shared_ptr<VZCameraAddFalgView> addflagView_;
  std::vector<kit::IndexPath> indexPathArray_;
  std::shared_ptr<VZHeaderView> headerView_;
  std::shared_ptr<kit::Button> addCustomTagBtn_;
};
