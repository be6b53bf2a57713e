#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/base/VZBaseVC.h"
#include "ui/lists/VZFeedViewDelegate.h"

class VZFeedView;
class VZSearchService;

// The posts that carry one tag: a waterfall of posts found by searching for the tag's text, with
// pull-to-refresh and paging. Its title is the tag.
class VZTagViewController : public VZBaseVC, public VZFeedViewDelegate {
 public:
  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;
  void createModel() override;
  void setupFeedView();

  void onFeedViewLoadData() override;
  void onFeedViewLoadMoreData() override;
  void didSelectCell(VZFeedView& feedView, lq::WaterfallGridCell& cell, int64_t index) override;
  void onFeedViewBottomClick(const std::shared_ptr<kit::Object>& item) override;

  const std::optional<std::string>& tagName() const { return tagName_; }
  void setTagName(std::optional<std::string> name) { tagName_ = std::move(name); }
  const std::shared_ptr<VZFeedView>& feedView() const { return feedView_; }
  const std::shared_ptr<VZSearchService>& searchService() const { return searchService_; }

 private:
  void search(bool loadMore);
  bool isVisibleScreen();

  std::optional<std::string> tagName_;
  std::shared_ptr<VZFeedView> feedView_;
  std::shared_ptr<VZSearchService> searchService_;
};
