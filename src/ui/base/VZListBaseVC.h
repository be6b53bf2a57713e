#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/core/Singleton.h"
#include "lq/Forward.h"
#include "ui/base/VZBaseVC.h"
#include "ui/base/VZListBaseParts.h"
#include "ui/base/VZListPager.h"

// What the three list bases (VZTableBaseVC, VZBaseGroupTableVC, VZCollectionBaseVC) do alike: an
// optional pull-to-refresh header and load-more footer, the page counter, a no-network
// placeholder and a back-to-top button. The base sends nothing: a subclass loads the page that
// pager() names from loadData / loadMoreData (calling the base first) and reports each result
// with loadDataFinishWithHeader (or, for a failed load, loadDataFailWithHeader, which leaves the
// counter and the footer ready to try again). Each member builds its own list and ends its
// refresh controls after a page its own way.
class VZListBaseVC : public VZBaseVC {
 public:
  // Records the footer flag, then the header flag, then runs initWithShowBackButton.
  virtual void initWithShowBackButton(bool isShowBackButton, bool showHeaderRefresh, bool showFooterRefresh);
  using VZBaseVC::initWithShowBackButton;

  void loadData() override;
  void loadMoreData() override;
  // Takes the no-network view away and starts the header's refresh when there is a header.
  virtual void benginLoadData();
  // Whether the network is reachable for a first page; when it is not, the no-network tip shows
  // and the header's refresh ends, as nothing is sent.
  bool checkNetWorkForFirstPage();

  // Ends the refresh controls after a load: `isHeader` for a first page, the page's item count
  // (0 for an empty page or nothing).
  void loadDataFinishWithHeader(bool isHeader, std::size_t dataCount);
  void loadDataFinishWithHeader(bool isHeader, std::nullptr_t) { loadDataFinishWithHeader(isHeader, std::size_t{0}); }
  template <class Container>
  requires requires(const Container& c) { c.size(); }
  void loadDataFinishWithHeader(bool isHeader, const Container& data) {
    loadDataFinishWithHeader(isHeader, static_cast<std::size_t>(data.size()));
  }
  // A page of items arrived: a first page (`isFirst`) replaces `list`, a next page adds to it;
  // the list shows them and the refresh controls end (loadDataFinishWithHeader). After a first
  // page, given an `emptyText`, the empty view shows it when the list is empty and hides
  // otherwise.
  template <class List, class Page>
  void pageLoaded(List& list, const Page& page, bool isFirst,
                  const std::optional<std::string>& emptyText = std::nullopt) {
    pageLoaded(list, page, isFirst, static_cast<std::size_t>(page.size()), emptyText);
  }
  // The same for a page of `arrived` items of which the list keeps only `page`: the page counter
  // and the footer's "no more data" go by what arrived.
  template <class List, class Page>
  void pageLoaded(List& list, const Page& page, bool isFirst, std::size_t arrived,
                  const std::optional<std::string>& emptyText = std::nullopt) {
    if (isFirst) list.clear();
    list.insert(list.end(), page.begin(), page.end());
    reloadListData();
    loadDataFinishWithHeader(isFirst, arrived);
    if (isFirst && emptyText) showEmptyView(list.empty() ? emptyText : std::nullopt, list.empty());
  }
  // Ends the refresh controls after a failed load without touching the footer's no-more-data
  // state: a failed next page can be asked for again.
  void loadDataFailWithHeader(bool isHeader);

  // The no-network placeholder (made on first use, not placed) and the back-to-top button (made
  // on first use, hidden, on the view).
  std::shared_ptr<kit::View> noNetView();
  void setNoNetView(std::shared_ptr<kit::View> view);
  std::shared_ptr<kit::Button> toTopBtn();
  virtual void showTopButton(bool show);
  virtual void scrollToTop();
  virtual void startRefresh() {}

  bool isShowHeaderRefresh() const { return isShowHeaderRefresh_; }
  void setIsShowHeaderRefresh(bool v) { isShowHeaderRefresh_ = v; }
  bool isShowFooterRefresh() const { return isShowFooterRefresh_; }
  void setIsShowFooterRefresh(bool v) { isShowFooterRefresh_ = v; }
  void setIsShowHeader(bool v) { isShowHeader_ = v; }
  bool showTopBtn() const { return showTopBtn_; }
  void setShowTopBtn(bool v) { showTopBtn_ = v; }
  const std::shared_ptr<lq::RefreshFooter>& footer() const { return parts_.footer; }
  const std::shared_ptr<lq::RefreshHeader>& header() const { return parts_.header; }

  // The page counter (see vzlist::Pager): a subclass asks it which page to load; the ends of loads
  // move it.
  vzlist::Pager& pager() { return pager_; }
  const vzlist::Pager& pager() const { return pager_; }

 protected:
  // Where the members differ in what this base does for them.
  struct ListStyle {
    vzlist::PictureSource pictures = vzlist::PictureSource::ByName;
    // The back-to-top button's top above the list's bottom, and whether it comes to the front.
    double topButtonRise = 50;
    bool topButtonToFront = false;
    // The offset scrollToTop scrolls the list to.
    double topOffset = -64;
    // A load-more without network ends the footer's refresh; a failed next page ends the header's.
    bool offlineLoadMoreEndsFooter = true;
    bool failedNextPageEndsHeader = true;
  };
  virtual ListStyle listStyle() const = 0;
  // The member's list (null before its view loads), and reloading its data.
  virtual kit::ScrollView* list() const = 0;
  virtual void reloadListData() = 0;
  // The ends of the refresh controls after a page arrived; the pager has moved already.
  virtual void endRefreshAfterPage(bool isHeader) = 0;
  // The offset at which the back-to-top button last changed, one for each member's class.
  virtual float& lastTopOffset() = 0;
  template <class Member>
  static float& lastTopOffsetOf() {
    return kit::Singleton<TopOffset<Member>>::get()->value;
  }

  // Marks the back-to-top button as wanted and attaches the refresh controls asked for to the
  // member's list.
  void attachRefresh(const std::shared_ptr<kit::ScrollView>& list);
  // The back-to-top decision for the list's scroll.
  void listDidScroll(kit::ScrollView& scrollView);
  void viewDidRelease() override;
  vzlist::ListParts& parts() { return parts_; }

 private:
  template <class Member>
  struct TopOffset {
    float value = 0;
  };

  bool isShowHeaderRefresh_ = false;
  bool isShowFooterRefresh_ = false;
  bool isShowHeader_ = false;
  bool showTopBtn_ = false;
  vzlist::ListParts parts_;
  vzlist::Pager pager_;
};
