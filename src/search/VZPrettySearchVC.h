#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/lists/ScrollView.h"
#include "search/history/VZSearchWordLists.h"
#include "ui/base/VZBaseSearchCtl.h"

class VZSearchService;
class VZSearchTagView;

// The picture search page opened from the Pictures tab's search field: under its bar ("搜索美图")
// the hot words for pictures and the picture history. Every search (typed, hot or history word)
// opens the post results for the word; a typed or hot word is saved first (a blank typed one is
// not, but still opens the results). The cancel button leaves the page.
class VZPrettySearchVC : public VZBaseSearchCtl, public kit::ScrollViewDelegate {
 public:
  ~VZPrettySearchVC() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void createResultModel();
  void getHotKeys();
  void updateData(const std::vector<std::string>& words);
  void showHistoryView();
  // The common end of every search.
  void beginSearch(const std::string& word);
  // Pushes the post results for a word.
  void toPostVC(const std::string& word);
  void clearHistorys();

  void searchBarCancelButtonClicked(kit::SearchBar& bar) override;
  void searchBarSearchButtonClicked(kit::SearchBar& bar) override;
  void scrollViewDidScroll(kit::ScrollView& scrollView) override;

  const std::shared_ptr<VZSearchService>& searchService() const { return searchService_; }
  const std::shared_ptr<VZSearchTagView>& tagView() const { return words_.tagView(); }
  const std::shared_ptr<VZSearchTagView>& historyView() const { return words_.historyView(); }
  const VZSearchWordLists& words() const { return words_; }

 private:
  std::shared_ptr<VZSearchService> searchService_;
  VZSearchWordLists words_;
};
