#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "kit/lists/TableView.h"
#include "ui/base/VZBaseVC.h"
#include "ui/base/VZListBaseParts.h"
#include "ui/base/VZListPager.h"

namespace kit {
class Button;
}
namespace lq {
class RefreshHeader;
class RefreshFooter;
}  // namespace lq

// A screen with one full-screen plain table, an optional pull-to-refresh header and load-more
// footer, a no-network placeholder and a back-to-top button. The base sends nothing: a subclass
// loads the page that pager() names from loadData / loadMoreData (calling the base first) and
// reports each result with loadDataFinishWithHeader (or, for a failed load,
// loadDataFailWithHeader, which leaves the counter and the footer ready to try again).
class VZTableBaseVC : public VZBaseVC, public kit::TableViewDataSource, public kit::TableViewDelegate {
 public:
  // Records the footer flag, then the header flag, then runs initWithShowBackButton.
  virtual void initWithShowBackButton(bool isShowBackButton, bool showHeaderRefresh, bool showFooterRefresh);
  using VZBaseVC::initWithShowBackButton;

  // Builds the list (after the base's set-up, so createModel has run) and the refresh controls.
  void viewDidLoad() override;
  void loadData() override;
  void loadMoreData() override;
  // Takes the no-network view away and starts the header's refresh when there is a header.
  virtual void benginLoadData();

  // Ends the refresh controls after a load: `isHeader` for a first page, the page's item count
  // (0 for an empty page or nothing).
  void loadDataFinishWithHeader(bool isHeader, std::size_t dataCount);
  void loadDataFinishWithHeader(bool isHeader, std::nullptr_t) { loadDataFinishWithHeader(isHeader, std::size_t{0}); }
  template <class Container>
  requires requires(const Container& c) { c.size(); }
  void loadDataFinishWithHeader(bool isHeader, const Container& data) {
    loadDataFinishWithHeader(isHeader, static_cast<std::size_t>(data.size()));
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
  virtual void createTableViewHeader() {}

  // Data source and delegate defaults: one section, no rows, no cell.
  int64_t numberOfSectionsInTableView(kit::TableView&) override { return 1; }
  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override { return 0; }
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override {
    return nullptr;
  }
  void scrollViewDidScroll(kit::ScrollView& scrollView) override;
  bool scrollViewShouldScrollToTop(kit::ScrollView&) override { return true; }

  // The offset at which the back-to-top button last changed, shared by all screens of the class.
  static float lastTopButtonOffset();
  static void setLastTopButtonOffsetForTests(float offset);

  bool isShowHeaderRefresh() const { return isShowHeaderRefresh_; }
  void setIsShowHeaderRefresh(bool v) { isShowHeaderRefresh_ = v; }
  bool isShowFooterRefresh() const { return isShowFooterRefresh_; }
  void setIsShowFooterRefresh(bool v) { isShowFooterRefresh_ = v; }
  bool isShowHeader() const { return isShowHeader_; }
  void setIsShowHeader(bool v) { isShowHeader_ = v; }
  bool showTopBtn() const { return showTopBtn_; }
  void setShowTopBtn(bool v) { showTopBtn_ = v; }
  const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
  void setTableView(std::shared_ptr<kit::TableView> t) { tableView_ = std::move(t); }
  const std::shared_ptr<lq::RefreshFooter>& footer() const { return parts_.footer; }
  const std::shared_ptr<lq::RefreshHeader>& header() const { return parts_.header; }

  // The page counter (see vzlist::Pager): a subclass asks it which page to load; the ends of loads
  // move it.
  vzlist::Pager& pager() { return pager_; }
  const vzlist::Pager& pager() const { return pager_; }

 protected:
  void viewDidRelease() override;

 private:
  bool isShowHeaderRefresh_ = false;
  bool isShowFooterRefresh_ = false;
  bool isShowHeader_ = false;
  bool showTopBtn_ = false;
  std::shared_ptr<kit::TableView> tableView_;
  vzlist::ListParts parts_;
  vzlist::Pager pager_;
};
