#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/base/VZBaseSearchCtl.h"

class VScrollView;
class VZSearchService;
class VZSearchTagView;

// The search input page for shops that come to the customer's home: presented over the at-home
// choice page with the keyboard up, it shows the at-home hot words and the shop search history
// (shared with the main search's shops) and hands a keyword back through `didGetSearchText`, then
// closes. A typed keyword is saved in the shop history first (a blank one is handed back unsaved);
// a picked word is handed back as it is. Cancel hands nothing back.
class VZSearchTextToHomeVC : public VZBaseSearchCtl {
 public:
  using DidGetSearchText = std::function<void(const std::string& keyword)>;

  ~VZSearchTextToHomeVC() override;

  void setDidGetSearchText(DidGetSearchText block) { didGetSearchText_ = std::move(block); }
  const std::shared_ptr<VScrollView>& contentScrollView() const { return contentScrollView_; }
  const std::shared_ptr<VZSearchTagView>& hotTagView() const { return hotTagView_; }
  const std::shared_ptr<VZSearchTagView>& historyTagView() const { return historyTagView_; }
  const std::shared_ptr<VZSearchService>& searchService() const { return searchService_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void setupContentScrollView();
  void setupHotTagView();
  void setupHistoryTagView();
  // The hot words (none after a failure), then the history under them.
  void layoutHotTagView(const std::optional<std::vector<std::string>>& words);
  void layoutHistoryView();
  void beginSearch(const std::string& keyword);
  void clearHistorys();

  void searchBarSearchButtonClicked(kit::SearchBar& bar) override;
  void searchBarCancelButtonClicked(kit::SearchBar& bar) override;

 private:
  DidGetSearchText didGetSearchText_;
  std::shared_ptr<VScrollView> contentScrollView_;
  std::shared_ptr<VZSearchTagView> hotTagView_;
  std::shared_ptr<VZSearchTagView> historyTagView_;
  std::shared_ptr<VZSearchService> searchService_;
};
