/*
 * Shows the searched text in a bar that acts as a button. The input page gets this screen as a
 * weak delegate and hands the new keyword back.
 */
#include "search/VZSearchPostResultController.h"

#include "kit/core/Guard.h"
#include "ui/VZRoutes.h"
#include "ui/routes/VZSearchRoutes.h"

void VZSearchPostResultController::viewDidLoad() {
  VZBaseSearchCtl::viewDidLoad();
  searchBar()->setText(searchText().value_or(""));
}

bool VZSearchPostResultController::searchBarShouldBeginEditing(kit::SearchBar& bar) {
  auto page = VZRoutes::searchTextPage(weakSelf<VZSearchPostResultController>(), bar.text(), 0);
  if (auto nav = navigationController()) nav->presentViewController(VZRoutes::navigationController(page), false);
  // False keeps editing from starting here, even when there is no navigation controller to present
  // on.
  return false;
}

void VZSearchPostResultController::textSearchWithKeyword(const std::string& keyword) {
  setSearchText(keyword);
  if (searchBar()) searchBar()->setText(keyword);
}
