#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/lists/ScrollView.h"
#include "search/filters/TypeViewDelegate.h"
#include "search/history/VZSearchWordLists.h"
#include "ui/base/VZBaseSearchCtl.h"

class VZSearchService;
class VZSearchTagView;
class VZTypeView;

// The main search page: four kind tabs (款式, 店铺, 美图, 用户) under the bar, the hot words and
// the history of the chosen kind. A typed or tapped word is saved in the kind's history and opens
// the kind's result screen. It always opens on the first tab with an empty bar; cancel leaves.
class VZSearchMainController : public VZBaseSearchCtl, public TypeViewDelegate, public kit::ScrollViewDelegate {
 public:
  // One tab: its title, the search kind, the history kind.
  struct Kind {
    const char* title;
    int32_t type;
    int64_t history;
  };
  static const std::vector<Kind>& kinds();

  ~VZSearchMainController() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void goBack() override;

  void typeSelectedIndex(int64_t index) override;
  // Saves the word in the current kind's history and opens its results.
  void startSearching(const std::string& keyword);
  void showHistoryView();
  void getHotKeys();
  void clearHistorys();

  bool searchBarShouldBeginEditing(kit::SearchBar& bar) override;
  void searchBarSearchButtonClicked(kit::SearchBar& bar) override;
  void searchBarCancelButtonClicked(kit::SearchBar& bar) override;
  void searchBarTextDidEndEditing(kit::SearchBar& bar) override;
  void scrollViewDidScroll(kit::ScrollView& scrollView) override;

  const std::shared_ptr<VZSearchService>& searchService() const { return searchService_; }
  const std::shared_ptr<VZTypeView>& typeView() const { return typeView_; }
  const std::shared_ptr<VZSearchTagView>& tagView() const { return words_.tagView(); }
  const std::shared_ptr<VZSearchTagView>& historyView() const { return words_.historyView(); }
  const VZSearchWordLists& words() const { return words_; }
  // The history kind of the chosen tab.
  int64_t historyKind() const { return historyKind_; }

 private:
  void creatModel();
  void updateArray(int32_t askedType, const std::vector<std::string>& words);

  std::shared_ptr<VZSearchService> searchService_;
  std::shared_ptr<VZTypeView> typeView_;
  VZSearchWordLists words_;
  int64_t historyKind_ = 6;
  // The hot words fetched, by the kind they were asked for.
  std::map<int32_t, std::vector<std::string>> hotKeys_;
};
