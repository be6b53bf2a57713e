#include "ui/routes/VZFeedRoutes.h"

#include "feed/VZTagViewController.h"

std::shared_ptr<kit::ViewController> VZRoutes::tagPage(const std::string& tag) {
  auto page = kit::make<VZTagViewController>();
  page->initWithShowBackButton(true);
  page->setTagName(tag);
  return page;
}
