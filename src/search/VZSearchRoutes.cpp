#include "ui/routes/VZSearchRoutes.h"

#include "kit/screens/NavigationItem.h"
#include "search/VZPrettySearchVC.h"
#include "search/VZSearchMainController.h"
#include "search/VZSearchPostResultController.h"

std::shared_ptr<kit::ViewController> VZRoutes::search(const std::string& text) {
  auto page = kit::make<VZSearchMainController>();
  page->initWithShowBackButton(true);
  page->setSearchText(text);
  page->setType(0);
  return page;
}

std::shared_ptr<kit::ViewController> VZRoutes::prettySearch() {
  auto search = kit::make<VZPrettySearchVC>();
  search->initWithShowBackButton(false);
  search->navigationItem()->setHidesBackButton(true);
  search->navigationItem()->setLeftBarButtonItem(nullptr);
  search->setType(0);
  return search;
}

std::shared_ptr<kit::ViewController> VZRoutes::postResults(const std::string& text) {
  auto results = kit::make<VZSearchPostResultController>();
  results->initWithShowBackButton(true);
  results->setSearchText(text);
  results->setShowText(1);
  return results;
}
