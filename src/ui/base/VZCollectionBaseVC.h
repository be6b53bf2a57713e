#pragma once

#include <cstdint>
#include <memory>

#include "kit/lists/CollectionView.h"
#include "kit/lists/CollectionViewFlowLayout.h"
#include "ui/base/VZListBaseVC.h"

// The collection member of the list bases (see VZListBaseVC): a collection view with its own
// flow layout, a top inset of 64 from system 7 on, and its own ends of loads (an empty page
// hides the footer after either kind of load).
class VZCollectionBaseVC : public VZListBaseVC,
                           public kit::CollectionViewDataSource,
                           public kit::CollectionViewDelegateFlowLayout {
 public:
  void viewDidLoad() override;

  // Data source and delegate defaults: no sections, no items, no cell.
  int64_t numberOfSectionsInCollectionView(kit::CollectionView&) override { return 0; }
  int64_t numberOfItemsInSection(kit::CollectionView&, int64_t) override { return 0; }
  std::shared_ptr<kit::CollectionViewCell> cellForItemAtIndexPath(kit::CollectionView&,
                                                                  const kit::IndexPath&) override {
    return nullptr;
  }
  void scrollViewDidScroll(kit::ScrollView& scrollView) override { listDidScroll(scrollView); }
  bool scrollViewShouldScrollToTop(kit::ScrollView&) override { return true; }

  static float lastTopButtonOffset() { return lastTopOffsetOf<VZCollectionBaseVC>(); }
  static void setLastTopButtonOffsetForTests(float offset) { lastTopOffsetOf<VZCollectionBaseVC>() = offset; }

  const std::shared_ptr<kit::CollectionView>& collectionView() const { return collectionView_; }
  void setCollectionView(std::shared_ptr<kit::CollectionView> c) { collectionView_ = std::move(c); }
  const std::shared_ptr<kit::CollectionViewFlowLayout>& colletionLayout() const { return colletionLayout_; }
  void setColletionLayout(std::shared_ptr<kit::CollectionViewFlowLayout> l) { colletionLayout_ = std::move(l); }

 protected:
  void viewDidRelease() override;
  ListStyle listStyle() const override;
  kit::ScrollView* list() const override { return collectionView_.get(); }
  void reloadListData() override {
    if (collectionView_) collectionView_->reloadData();
  }
  void endRefreshAfterPage(bool isHeader) override;
  float& lastTopOffset() override { return lastTopOffsetOf<VZCollectionBaseVC>(); }

 private:
  std::shared_ptr<kit::CollectionView> collectionView_;
  std::shared_ptr<kit::CollectionViewFlowLayout> colletionLayout_;
};
