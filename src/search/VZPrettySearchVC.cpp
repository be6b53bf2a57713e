#include "search/VZPrettySearchVC.h"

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
