/*
 * Declares the controller that owns the swipe view, the tab header, the bar controls and the three
 * page controllers. The swipe view pulls its pages from it through the data source calls, while
 * taps on tabs, search field and popup arrive through the delegate interfaces. pageIndex_ ties the
 * tab to the visible page, and filterString_ carries the popup's selection until it is confirmed.
 */
#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "lq/views/SwipeView.h"
#include "ui/base/VZBaseVC.h"
#include "ui/controls/VZMyVoucherSelectHeader.h"
#include "ui/search/PopFilterDelegate.h"
#include "ui/search/VZBaseSearchHeaderViewDelegate.h"

class VZBaseSearchHeaderView;
class VZPopFilterView;
class VZPrettyPictureCollectionView;
class VZSearchService;

// The Pictures tab: three swiped pages (hot, newest, popular) under a tab header, a search field
// and a "筛选" tag filter in the navigation bar. Loading it first brings the local tag catalogue
// ("JsonFile.json" in the documents, its version the session's tag_version) up to date.
class VZPrettyPicturesVC : public VZBaseVC,
                           public selectedHeaderDelegate,
                           public lq::SwipeViewDataSource,
                           public lq::SwipeViewDelegate,
                           public VZBaseSearchHeaderViewDelegate,
                           public PopFilterDelegate {
 public:
  ~VZPrettyPicturesVC() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void createModel() override;
  void checkTagJsonFile();
  void createHeaderView();
  void createSwipeView();

  // Swipe view.
  int64_t numberOfItemsInSwipeView(lq::SwipeView&) override { return 3; }
  std::shared_ptr<kit::View> viewForItemAtIndex(lq::SwipeView&, int64_t index,
                                                std::shared_ptr<kit::View> reusingView) override;
  void swipeViewDidEndDecelerating(lq::SwipeView&) override;
  // Tab header, search field, filter.
  void didSelectedItemIndex(long index) override;
  void searchHeaderTap() override;
  void onFilterClick();
  void sureButtonClicked(VZPopFilterView&, int64_t modeCount) override;
  void toSearchPost(const kit::Notification& notification);

  const std::shared_ptr<VZBaseSearchHeaderView>& searchHeaderView() const { return searchHeaderView_; }
  const std::shared_ptr<lq::SwipeView>& swipeView() const { return swipeView_; }
  const std::shared_ptr<VZMyVoucherSelectHeader>& headerView() const { return headerView_; }
  // Null until the swipe view has first asked for that page, so a page not yet shown may be
  // missing; the same goes for the other two.
  const std::shared_ptr<VZPrettyPictureCollectionView>& hotCollectionView() const { return hot_; }
  const std::shared_ptr<VZPrettyPictureCollectionView>& newestCollectionView() const { return newest_; }
  const std::shared_ptr<VZPrettyPictureCollectionView>& fashionCollectionView() const { return fashion_; }
  long pageIndex() const { return pageIndex_; }
  // Unlike the plain getters around them, filterBtn() and filterView() create their object on the
  // first call, and filterView() also attaches it to the key window. Neither can be used just to
  // test whether the object exists.
  std::shared_ptr<kit::Button> filterBtn();
  std::shared_ptr<VZPopFilterView> filterView();
  const std::string& FilterString() const { return filterString_; }
  const std::shared_ptr<VZSearchService>& searchService() const { return searchService_; }

 private:
  void openPostResults(const std::string& text);
  // Takes the complete current selection, not the difference from the last one.
  void filterSelectionChanged(const std::vector<std::string>& tags);

  std::shared_ptr<VZBaseSearchHeaderView> searchHeaderView_;
  std::shared_ptr<lq::SwipeView> swipeView_;
  std::shared_ptr<VZMyVoucherSelectHeader> headerView_;
  // The swipe view is handed only the pages' views, so the controllers must be owned here to go on
  // serving as data source and delegate of their lists.
  std::shared_ptr<VZPrettyPictureCollectionView> hot_, newest_, fashion_;
  // Ranges from 0 to 2, in the order of the tab titles.
  long pageIndex_ = 0;
  std::shared_ptr<kit::Button> filterBtn_;
  // Stays null if the filter is never opened; the destructor relies on that test.
  std::shared_ptr<VZPopFilterView> filterView_;
  std::string filterString_;
  std::shared_ptr<VZSearchService> searchService_;
};
