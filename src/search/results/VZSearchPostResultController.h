#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/lists/CollectionView.h"
#include "kit/views/GestureRecognizer.h"
#include "lq/Forward.h"
#include "lq/views/WaterfallLayout.h"
#include "search/bar/VZSearchTextDelegate.h"
#include "ui/base/VZBaseSearchCtl.h"
#include "ui/lists/VZPostWaterFlowDelegate.h"
#include "ui/search/PopFilterDelegate.h"
#include "ui/search/SelectionViewDataSource.h"

class VZPopFilterView;
class VZPostDetailItem;
class VZSearchService;
class VZSelectionView;

// The posts found for a typed word or for a set of picture tags: a two-column waterfall with
// pull-to-refresh and load-more under an order bar ("最新", "最热"), and a "筛选" button that opens
// the tag filter pop-up. `showText` 0 is typed mode (`searchText` the word); any other value is
// tag mode: the opener's `searchText` is the tag string, which becomes the filter's tags while
// the keyword starts empty. The bar does not edit: a tap opens the search input page for pictures.
class VZSearchPostResultController : public VZBaseSearchCtl,
                                     public VZSearchTextDelegate,
                                     public SelectionViewDataSource,
                                     public SelectionViewDelegate,
                                     public kit::CollectionViewDataSource,
                                     public kit::CollectionViewDelegate,
                                     public lq::WaterfallLayoutDelegate,
                                     public VZPostWaterFlowDelegate,
                                     public PopFilterDelegate,
                                     public kit::GestureRecognizerDelegate {
 public:
  using Posts = std::vector<std::shared_ptr<VZPostDetailItem>>;
  static constexpr const char* kEmptyText = "没有搜索到您要的内容";

  ~VZSearchPostResultController() override;

  int64_t showText() const { return showText_; }
  void setShowText(int64_t v) { showText_ = v; }
  const std::string& FilterString() const { return filterString_; }
  uint32_t searchRule() const { return searchRule_; }
  bool isReload() const { return isReload_; }
  const Posts& resultArray() const { return resultArray_; }
  const std::shared_ptr<VZSearchService>& searchService() const { return searchService_; }
  const std::shared_ptr<VZSelectionView>& headerV() const { return headerV_; }
  const std::shared_ptr<kit::CollectionView>& collectionView() const { return collectionView_; }
  const std::shared_ptr<lq::RefreshHeader>& header() const { return header_; }
  const std::shared_ptr<lq::RefreshFooter>& footer() const { return footer_; }
  const std::shared_ptr<kit::Button>& filterBtn() const { return filterBtn_; }
  // Made on first use and put on the key window.
  std::shared_ptr<VZPopFilterView> filterView();
  std::shared_ptr<kit::Button> toTopBtn();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void createModel() override;
  // The request's "search_key": the filter's tags, then the keyword.
  std::string getParams() const;
  void loadData() override;
  void loadMoreData() override;
  void startRefresh();
  void onFilterClick();
  void showTopButton(bool show);
  void scrollToTop();

  // The order bar.
  void didSelectSection(VZSelectionView& view, int64_t section, kit::Button& button) override;
  // The filter pop-up.
  void sureButtonClicked(VZPopFilterView& view, int64_t modeCount) override;
  void textSearchWithKeyword(const std::string& keyword) override;
  bool searchBarShouldBeginEditing(kit::SearchBar& bar) override;
  void searchBarTextDidChange(kit::SearchBar& bar, const std::string& text) override;

  int64_t numberOfItemsInSection(kit::CollectionView&, int64_t) override;
  std::shared_ptr<kit::CollectionViewCell> cellForItemAtIndexPath(kit::CollectionView&, const kit::IndexPath&) override;
  void didSelectItemAtIndexPath(kit::CollectionView&, const kit::IndexPath&) override;
  kit::Size sizeForItemAtIndexPath(kit::CollectionView&, lq::WaterfallLayout&, const kit::IndexPath&) override;
  void scrollViewDidScroll(kit::ScrollView&) override;
  void onWaterFlowBottomViewClick(const std::shared_ptr<VZPostDetailItem>& post) override;
  bool gestureRecognizerShouldBegin(kit::GestureRecognizer& recognizer) override;

 private:
  void request(bool loadMore);
  void filterSelectionChanged(const std::vector<std::string>& names);
  bool resultsOnTop() const;

  int64_t showText_ = 0;
  std::string filterString_;
  uint32_t searchRule_ = 0;
  bool isReload_ = false;
  Posts resultArray_;
  std::shared_ptr<VZSearchService> searchService_;
  std::shared_ptr<VZSelectionView> headerV_;
  std::shared_ptr<kit::CollectionView> collectionView_;
  std::shared_ptr<lq::RefreshHeader> header_;
  std::shared_ptr<lq::RefreshFooter> footer_;
  std::shared_ptr<kit::Button> toTopBtn_;
  std::shared_ptr<kit::Button> filterBtn_;
  std::shared_ptr<VZPopFilterView> filterView_;
};
