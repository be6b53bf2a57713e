/*
 * Declares a table page that is also the delegate of its banner view and of its cells. The topic
 * should be set with setItem before the view loads, since viewDidLoad reads the title from it
 * once. Later calls read its topic id, channel and tag name when they need them.
 */
#pragma once

#include <memory>
#include <vector>

#include "feed/VZTopicListCellDelegate.h"
#include "kit/Forward.h"
#include "ui/base/VZTableBaseVC.h"
#include "ui/lists/VZPlazaCycleViewDelegate.h"

class VZBannerItem;
class VZHomeService;
class VZPlazaCycleView;
class VZPostDetailItem;
class VZPostService;
class VZTopicEntranceItem;

// A topic's page: the topic's banners on top, its posts in a paged list, and "发话题" in the
// navigation bar to publish into the topic.
class VZTopicListVC : public VZTableBaseVC, public VZPlazaCycleViewDelegate, public VZTopicListCellDelegate {
 public:
  static constexpr const char* kCellIdentifier = "topicListIdentifier";
  // Marks the banner view so that addBannerView can find and remove an earlier one.
  static constexpr long kBannerTag = 100000;

  ~VZTopicListVC() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void createModel() override;
  void startRefresh() override;
  void loadData() override;
  void loadMoreData() override;
  void addBannerView();
  void postTopic();

  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  void clickHeaderWith(const std::shared_ptr<VZUserInfoItem>& user) override;
  void onPlazaCycleViewClick(long index) override;

  const std::shared_ptr<VZTopicEntranceItem>& item() const { return item_; }
  void setItem(std::shared_ptr<VZTopicEntranceItem> item) { item_ = std::move(item); }
  const std::shared_ptr<VZPostService>& postService() const { return postService_; }
  const std::shared_ptr<VZHomeService>& homeService() const { return homeService_; }
  const std::vector<std::shared_ptr<VZPostDetailItem>>& sourceArray() const { return sourceArray_; }
  const std::shared_ptr<VZPlazaCycleView>& cycleView() const { return cycleView_; }
  const std::shared_ptr<kit::Button>& postTopicBtn() const { return postTopicBtn_; }

 private:
  // True appends the next page, false replaces the list.
  void requestPosts(bool loadMore);
  bool isVisibleScreen();

  std::shared_ptr<VZPostService> postService_;
  // Table rows map straight to these indexes, so a change must be followed by a reload of the
  // table.
  std::vector<std::shared_ptr<VZPostDetailItem>> sourceArray_;
  std::shared_ptr<VZHomeService> homeService_;
  // Must keep the order given to the cycle view, because a tap arrives as an index.
  std::vector<std::shared_ptr<VZBannerItem>> bannerArray_;
  std::shared_ptr<VZPlazaCycleView> cycleView_;
  // Lives in the navigation bar, outside this page's view.
  std::shared_ptr<kit::Button> postTopicBtn_;
  std::shared_ptr<VZTopicEntranceItem> item_;
};
