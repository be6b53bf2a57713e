/*
 * Declares a table screen driven by one banner item, which supplies the title and the channel to
 * ask for. The service delivers the pages, and the accumulated items back the table's rows.
 */
#pragma once

#include <memory>
#include <vector>

#include "ui/base/VZTableBaseVC.h"

class VZBannerItem;
class VZHomeService;

// A channel's list: its image-text items as cards, page by page; a tapped card opens its item
// through the banner routing.
class VZReferResultVC : public VZTableBaseVC {
 public:
  // One identifier is enough because the rows share a single cell class.
  static constexpr const char* kCellIdentifier = "resultCell";

  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;
  void createModel() override;
  void startRefresh() override;
  void loadData() override;
  void loadMoreData() override;

  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

  // Belongs before the view loads: the title is read once in viewDidLoad, and the first request
  // takes its channel from this item.
  void setBannerItem(std::shared_ptr<VZBannerItem> item) { bannerItem_ = std::move(item); }
  const std::vector<std::shared_ptr<VZBannerItem>>& dataArray() const { return dataArray_; }
  const std::shared_ptr<VZHomeService>& homeService() const { return homeService_; }

 private:
  void request(bool loadMore);
  bool isVisibleScreen();

  // May be null; the title is then empty and the request carries no channel.
  std::shared_ptr<VZBannerItem> bannerItem_;
  std::vector<std::shared_ptr<VZBannerItem>> dataArray_;
  std::shared_ptr<VZHomeService> homeService_;
};
