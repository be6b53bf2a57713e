#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/lists/ScrollView.h"
#include "ui/base/VZBaseSearchCtl.h"

class VScrollView;
class VZSearchService;
class VZSearchTagView;
class VZSearchTextDelegate;

// The page on which a result list's user types or picks a new keyword: the hot words and the
// history of the list's kind, the keyword handed back to the list's delegate, then the page
// closes. A typed keyword is saved in the kind's history first (a blank one is handed back
// unsaved), a hot word too, a history word not. Kinds by `type`: 0 pictures, 1 shops, 2 users,
// 4 styles, 5 group deals; any other type has no placeholder and no history.
class VZSearchTextController : public VZBaseSearchCtl, public kit::ScrollViewDelegate {
 public:
  ~VZSearchTextController() override;

  std::shared_ptr<VZSearchTextDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZSearchTextDelegate> d) { delegate_ = std::move(d); }
  // Presented in a navigation controller of its own: cancel dismisses instead of going back.
  bool isPresent() const { return isPresent_; }
  void setIsPresent(bool v) { isPresent_ = v; }
  bool isFromResult() const { return isFromResult_; }
  void setIsFromResult(bool v) { isFromResult_ = v; }

  const std::shared_ptr<VZSearchService>& searchService() const { return searchService_; }
  const std::shared_ptr<VScrollView>& contentScroll() const { return contentScroll_; }
  const std::shared_ptr<VZSearchTagView>& tagView() const { return tagView_; }
  // The history words, placed under the hot words.
  const std::shared_ptr<VZSearchTagView>& historyView();
  // The history kind of the page's type, none for a type without history.
  std::optional<int64_t> historyKind() const;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void createModel() override;

  // Ends the page with a keyword.
  void beginSearch(const std::string& keyword);
  void showHistoryView();
  void getHotKeys();
  // After the history was cleared anywhere.
  void clearHistorys();

  void searchBarSearchButtonClicked(kit::SearchBar& bar) override;
  void searchBarCancelButtonClicked(kit::SearchBar& bar) override;
  void scrollViewDidScroll(kit::ScrollView& scrollView) override;

 private:
  void hideHotWords();
  void close();

  std::weak_ptr<VZSearchTextDelegate> delegate_;
  bool isPresent_ = false;
  bool isFromResult_ = false;
  std::shared_ptr<VZSearchService> searchService_;
  std::shared_ptr<VScrollView> contentScroll_;
  std::shared_ptr<VZSearchTagView> tagView_;
  std::shared_ptr<VZSearchTagView> historyView_;
};
