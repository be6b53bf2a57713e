/*
 * Builds the search screens and returns them as plain view controllers, so callers need not know
 * the concrete classes. Each function makes the page, runs its init and then sets the fields it
 * needs; showing the page is left to the caller.
 */
#include "ui/routes/VZSearchRoutes.h"

#include "kit/screens/NavigationItem.h"
#include "search/VZBaseSearchVC.h"
#include "search/VZPrettySearchVC.h"
#include "search/VZSearchMainController.h"
#include "search/VZSearchTextController.h"
#include "search/VZSearchTextToHomeVC.h"
#include "search/results/VZSearchPostResultController.h"

std::shared_ptr<kit::ViewController> VZRoutes::search(const std::string& text) {
  auto page = kit::make<VZSearchMainController>();
  page->initWithShowBackButton(true);
  page->setSearchText(text);
  // This holds only until a tab is selected, when typeSelectedIndex overwrites it; the first tab
  // sets 4.
  page->setType(0);
  return page;
}

std::shared_ptr<kit::ViewController> VZRoutes::searchMain() {
  auto page = kit::make<VZSearchMainController>();
  page->initWithShowBackButton(false);
  return page;
}

std::shared_ptr<kit::ViewController> VZRoutes::prettySearch() {
  auto search = kit::make<VZPrettySearchVC>();
  search->initWithShowBackButton(false);
  // With no back button and no left item, the bar's cancel button, which calls goBack, is the
  // page's own way out.
  search->navigationItem()->setHidesBackButton(true);
  search->navigationItem()->setLeftBarButtonItem(nullptr);
  search->setType(0);
  return search;
}

std::shared_ptr<kit::ViewController> VZRoutes::postResults(const std::string& text) {
  auto results = kit::make<VZSearchPostResultController>();
  results->initWithShowBackButton(true);
  results->setSearchText(text);
  // The search pages that create this screen directly leave the value at 0.
  results->setShowText(1);
  return results;
}

std::shared_ptr<kit::ViewController> VZRoutes::searchTextPage(std::weak_ptr<VZSearchTextDelegate> delegate,
                                                              const std::string& text, int32_t type,
                                                              bool isFromResult) {
  auto page = kit::make<VZSearchTextController>();
  page->initWithShowBackButton(false);
  // The delegate comes in as a weak pointer, so this function does not extend the life of the
  // asking screen.
  page->setDelegate(std::move(delegate));
  page->setSearchText(text);
  page->setType(type);
  page->setIsPresent(true);
  page->setIsFromResult(isFromResult);
  return page;
}

std::shared_ptr<kit::ViewController> VZRoutes::storeToHomeSearch(
    const std::string& text, std::function<void(const std::string& keyword)> didGetSearchText) {
  auto page = kit::make<VZSearchTextToHomeVC>();
  page->initWithShowBackButton(false);
  page->setSearchText(text);
  page->setDidGetSearchText(std::move(didGetSearchText));
  return page;
}

// The place is handed over field by field, so a field added to SearchPlace reaches the page only
// with a line of its own here.
std::shared_ptr<kit::ViewController> VZRoutes::searchEntry(int64_t styleType, const SearchPlace& place) {
  auto page = kit::make<VZBaseSearchVC>();
  page->initWithShowBackButton(true);
  page->setStyleType(styleType);
  page->setCity(place.city);
  page->setDistrict(place.district);
  page->setLocationCity(place.locationCity);
  page->setLati(place.lati);
  page->setLoti(place.loti);
  return page;
}
