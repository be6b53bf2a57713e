#include "search/VZPrettySearchVC.h"

#include "foundation/values/VZStringUtil.h"
#include "search/DBManager.h"
#include "search/VZSearchPostResultController.h"

void VZPrettySearchVC::viewDidLoad() {
  VZBaseSearchCtl::viewDidLoad();
  auto bar = searchBar();
  bar->setText(searchText().value_or(""));
  // The bar moves 25 points left and grows 30 points wider than its container makes it.
  kit::Rect frame = bar->frame();
  bar->setFrame({frame.x() - 25, frame.y(), frame.width() + 30, frame.height()});
  bar->setPlaceholder("搜索美图");
}

void VZPrettySearchVC::viewWillAppear(bool animated) {
  VZBaseSearchCtl::viewWillAppear(animated);
  searchBar()->setShowsCancelButton(true);
}

void VZPrettySearchVC::searchBarCancelButtonClicked(kit::SearchBar& bar) {
  VZBaseSearchCtl::searchBarCancelButtonClicked(bar);
  goBack();
}

void VZPrettySearchVC::searchBarSearchButtonClicked(kit::SearchBar& bar) {
  const std::string word = bar.text();
  if (VZStringUtil::shareInstance()->isNONil(word))
    DBManager::defaultDBManager()->saveSearchHistory(DBManager::kPictures, word);
  toPostVC(word);
}

void VZPrettySearchVC::toPostVC(const std::string& word) {
  auto results = kit::make<VZSearchPostResultController>();
  results->initWithShowBackButton(true);
  results->setSearchText(word);
  pushVC(results);
}
