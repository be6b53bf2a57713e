#pragma once

#include <memory>
#include <vector>

#include "ui/base/VZBaseVC.h"
#include "ui/lists/VZFeedViewDelegate.h"

class VZFeedList;
class VZSearchService;
class VZSubscribeListItem;
class VZSubscribeToHomeHeader;

// The book-at-home page "预约上门": the common goods served at home as a paged waterfall of goods
// cards under the bar "推荐" … "查看更多". The opener hands over the first page; pulling down
// asks for it again, reaching the end asks for the next. A card opens its goods page for an
// at-home booking; "查看更多" leads, signed in with a bound number, to the at-home booking form.
// Every appearance drops what an earlier at-home booking left in the shared order object.
class VZSubscribeToHomeVC : public VZBaseVC, public VZFeedViewDelegate {
 public:
  using GoodsList = std::vector<std::shared_ptr<VZSubscribeListItem>>;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  PageAppearance pageAppearance() const override;

  void createModel();
  // The goods handed over by the opener; filled before the page is pushed.
  GoodsList& listArray() { return listArray_; }
  const std::shared_ptr<VZFeedList>& feedView();
  const std::shared_ptr<VZSubscribeToHomeHeader>& headerV();
  const std::shared_ptr<VZSearchService>& searchService() const { return searchService_; }

  void onFeedViewLoadData() override;
  void onFeedViewLoadMoreData() override;
  void didSelectCell(VZFeedView& feedView, lq::WaterfallGridCell& cell, int64_t index) override;
  // "查看更多": the login screen, the binding screen or the at-home booking form.
  void checkLoginAndbindStatus();

 private:
  void request(bool loadMore);

  GoodsList listArray_;
  std::shared_ptr<VZFeedList> feedView_;
  std::shared_ptr<VZSearchService> searchService_;
  std::shared_ptr<VZSubscribeToHomeHeader> headerV_;
};
