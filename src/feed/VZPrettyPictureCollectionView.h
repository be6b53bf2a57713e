/*
 * Declares a screen controller that serves as data source, delegate, waterfall layout delegate and
 * bottom-bar delegate, so counts, cells, sizes, taps and scrolling come back to the object that
 * holds the posts. The three pages are separate instances of this class, each with its own posts,
 * service, header and footer. The last scroll offset is the exception: it is reached through
 * static functions and so belongs to no single instance.
 */
#pragma once

#include <memory>
#include <vector>

#include "kit/Forward.h"
#include "kit/lists/CollectionView.h"
#include "lq/Forward.h"
#include "lq/views/WaterfallLayout.h"
#include "ui/base/VZBaseVC.h"
#include "ui/lists/VZPostWaterFlowDelegate.h"

class VZHomeService;
class VZPostDetailItem;

// One page of the Pictures tab: hot (0), newest (1) or popular (2) posts in a two-column
// waterfall with pull-to-refresh, load-more, an empty text and a scroll-to-top button. It loads
// itself when its view loads.
class VZPrettyPictureCollectionView : public VZBaseVC,
                                      public kit::CollectionViewDataSource,
                                      public kit::CollectionViewDelegate,
                                      public lq::WaterfallLayoutDelegate,
                                      public VZPostWaterFlowDelegate {
 public:
  using Posts = std::vector<std::shared_ptr<VZPostDetailItem>>;

  // Comes right after construction and before view() is first asked for. The owning screen passes
  // its swipe index as the type, so index 1 makes the newest page.
  virtual void initWithPrettyCollectionViewType(long type);
  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;
  void viewWillDisappear(bool animated) override;
  void createModel() override;
  void loadData() override;
  void loadMoreData() override;
  void startRefresh();
  void loadDataFinished();
  void reloadCollectionView(const Posts& posts);
  void loadMoreDataFinished(const Posts& posts);
  void showTopButton(bool show);
  void scrollToTop();

  long type() const { return type_; }
  std::shared_ptr<kit::CollectionView> collectionView();
  // Null until the header has been created; the same holds for footer() and homeService(). The
  // returned reference follows later changes of the member.
  const std::shared_ptr<lq::RefreshHeader>& header() const { return header_; }
  const std::shared_ptr<lq::RefreshFooter>& footer() const { return footer_; }
  const std::shared_ptr<VZHomeService>& homeService() const { return homeService_; }
  const Posts& dataArray() const { return dataArray_; }
  std::shared_ptr<kit::Button> toTopBtn();

  static float lastOffset();
  static void setLastOffsetForTests(float offset);

  int64_t numberOfItemsInSection(kit::CollectionView&, int64_t) override;
  std::shared_ptr<kit::CollectionViewCell> cellForItemAtIndexPath(kit::CollectionView&, const kit::IndexPath&) override;
  void didSelectItemAtIndexPath(kit::CollectionView&, const kit::IndexPath&) override;
  kit::Size sizeForItemAtIndexPath(kit::CollectionView&, lq::WaterfallLayout&, const kit::IndexPath&) override;
  void scrollViewDidScroll(kit::ScrollView&) override;
  void onWaterFlowBottomViewClick(const std::shared_ptr<VZPostDetailItem>& post) override;

 private:
  const char* typeName() const;
  void request(bool first);

  // Stays 0, the hot page, until another type is set.
  long type_ = 0;
  std::shared_ptr<kit::CollectionView> collectionView_;
  std::shared_ptr<lq::RefreshHeader> header_;
  std::shared_ptr<lq::RefreshFooter> footer_;
  std::shared_ptr<VZHomeService> homeService_;
  Posts dataArray_;
  bool hasData_ = false;
  std::shared_ptr<kit::Button> toTopBtn_;
};
