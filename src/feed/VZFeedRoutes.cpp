/*
 * Builds the feed's pages and its list for callers that see just the base types. The functions
 * make the concrete class, initialise it, then hand it the tag, list type or channel, and return
 * it as a kit::ViewController or a VZFeedList.
 */
#include "ui/routes/VZFeedRoutes.h"

#include "feed/VZReferResultVC.h"
#include "feed/VZTagViewController.h"
#include "ui/feed/VZFeedView.h"

std::shared_ptr<kit::ViewController> VZRoutes::tagPage(const std::string& tag) {
  auto page = kit::make<VZTagViewController>();
  page->initWithShowBackButton(true);
  page->setTagName(tag);
  return page;
}

std::shared_ptr<VZFeedList> VZRoutes::feedList(int listType, const kit::Rect& frame, bool showHeaderRefresh,
                                               bool showFooterRefresh, bool showEmptySpace) {
  auto list = kit::make<VZFeedView>();
  list->initWithFrame(frame, showHeaderRefresh, showFooterRefresh, showEmptySpace);
  list->setViewType(listType);
  return list;
}

std::shared_ptr<kit::ViewController> VZRoutes::channelList(const std::shared_ptr<VZBannerItem>& channel) {
  auto list = kit::make<VZReferResultVC>();
  list->initWithShowBackButton(true, true, true);
  list->setBannerItem(channel);
  return list;
}
