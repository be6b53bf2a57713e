#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "kit/lists/CollectionView.h"
#include "kit/lists/CollectionViewFlowLayout.h"
#include "ui/base/VZBaseVC.h"
#include "ui/base/VZListBaseParts.h"
#include "ui/base/VZListPager.h"

namespace kit {
class Button;
}
namespace lq {
class RefreshHeader;
class RefreshFooter;
}  // namespace lq

// The collection member of the list bases (see VZTableBaseVC): a collection view with its own
// flow layout, a top inset of 64 from system 7 on, and its own ends of loads (an empty page
// hides the footer after either kind of load).
class VZCollectionBaseVC : public VZBaseVC,
                           public kit::CollectionViewDataSource,
                           public kit::CollectionViewDelegateFlowLayout {
 public:
  virtual void initWithShowBackButton(bool isShowBackButton, bool showHeaderRefresh, bool showFooterRefresh);
  using VZBaseVC::initWithShowBackButton;

  void viewDidLoad() override;
  void loadData() override;
  void loadMoreData() override;
  virtual void benginLoadData();

  void loadDataFinishWithHeader(bool isHeader, std::size_t dataCount);
  void loadDataFinishWithHeader(bool isHeader, std::nullptr_t) { loadDataFinishWithHeader(isHeader, std::size_t{0}); }
  template <class Container>
  requires requires(const Container& c) { c.size(); }
  void loadDataFinishWithHeader(bool isHeader, const Container& data) {
    loadDataFinishWithHeader(isHeader, static_cast<std::size_t>(data.size()));
  }
  void loadDataFailWithHeader(bool isHeader);

  std::shared_ptr<kit::View> noNetView();
  void setNoNetView(std::shared_ptr<kit::View> view);
  std::shared_ptr<kit::Button> toTopBtn();
  virtual void showTopButton(bool show);
  virtual void scrollToTop();
  virtual void startRefresh() {}

  // Data source and delegate defaults: no sections, no items, no cell.
  int64_t numberOfSectionsInCollectionView(kit::CollectionView&) override { return 0; }
  int64_t numberOfItemsInSection(kit::CollectionView&, int64_t) override { return 0; }
  std::shared_ptr<kit::CollectionViewCell> cellForItemAtIndexPath(kit::CollectionView&,
                                                                  const kit::IndexPath&) override {
    return nullptr;
  }
  void scrollViewDidScroll(kit::ScrollView& scrollView) override;
  bool scrollViewShouldScrollToTop(kit::ScrollView&) override { return true; }

  static float lastTopButtonOffset();
  static void setLastTopButtonOffsetForTests(float offset);

  bool isShowHeaderRefresh() const { return isShowHeaderRefresh_; }
  void setIsShowHeaderRefresh(bool v) { isShowHeaderRefresh_ = v; }
  bool isShowFooterRefresh() const { return isShowFooterRefresh_; }
  void setIsShowFooterRefresh(bool v) { isShowFooterRefresh_ = v; }
  bool isShowHeader() const { return isShowHeader_; }
  void setIsShowHeader(bool v) { isShowHeader_ = v; }
  bool showTopBtn() const { return showTopBtn_; }
  void setShowTopBtn(bool v) { showTopBtn_ = v; }
  const std::shared_ptr<kit::CollectionView>& collectionView() const { return collectionView_; }
  void setCollectionView(std::shared_ptr<kit::CollectionView> c) { collectionView_ = std::move(c); }
  const std::shared_ptr<kit::CollectionViewFlowLayout>& colletionLayout() const { return colletionLayout_; }
  void setColletionLayout(std::shared_ptr<kit::CollectionViewFlowLayout> l) { colletionLayout_ = std::move(l); }
  const std::shared_ptr<lq::RefreshFooter>& footer() const { return parts_.footer; }
  const std::shared_ptr<lq::RefreshHeader>& header() const { return parts_.header; }

  // The page counter (see vzlist::Pager): a subclass asks it which page to load; the ends of loads
  // move it.
  vzlist::Pager& pager() { return pager_; }
  const vzlist::Pager& pager() const { return pager_; }

 protected:
  void viewDidRelease() override;

 private:
  bool isShowHeaderRefresh_ = false;
  bool isShowFooterRefresh_ = false;
  bool isShowHeader_ = false;
  bool showTopBtn_ = false;
  std::shared_ptr<kit::CollectionView> collectionView_;
  std::shared_ptr<kit::CollectionViewFlowLayout> colletionLayout_;
  vzlist::ListParts parts_;
  vzlist::Pager pager_;
};
