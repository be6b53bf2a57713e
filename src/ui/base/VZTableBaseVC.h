#pragma once

#include <cstdint>
#include <memory>

#include "kit/lists/TableView.h"
#include "ui/base/VZListBaseVC.h"

// A screen with one full-screen plain table and the list bases' parts (see VZListBaseVC): the
// table scrolls to the top on a tap of the status bar, the pictures are read by name.
class VZTableBaseVC : public VZListBaseVC, public kit::TableViewDataSource, public kit::TableViewDelegate {
 public:
  // Builds the list (after the base's set-up, so createModel has run) and the refresh controls.
  void viewDidLoad() override;
  virtual void createTableViewHeader() {}

  // Data source and delegate defaults: one section, no rows, no cell.
  int64_t numberOfSectionsInTableView(kit::TableView&) override { return 1; }
  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override { return 0; }
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override {
    return nullptr;
  }
  void scrollViewDidScroll(kit::ScrollView& scrollView) override { listDidScroll(scrollView); }
  bool scrollViewShouldScrollToTop(kit::ScrollView&) override { return true; }

  // The offset at which the back-to-top button last changed, shared by all screens of the class.
  static float lastTopButtonOffset() { return lastTopOffsetOf<VZTableBaseVC>(); }
  static void setLastTopButtonOffsetForTests(float offset) { lastTopOffsetOf<VZTableBaseVC>() = offset; }

  const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
  void setTableView(std::shared_ptr<kit::TableView> t) { tableView_ = std::move(t); }

 protected:
  void viewDidRelease() override;
  ListStyle listStyle() const override { return {}; }
  kit::ScrollView* list() const override { return tableView_.get(); }
  void reloadListData() override {
    if (tableView_) tableView_->reloadData();
  }
  void endRefreshAfterPage(bool isHeader) override;
  float& lastTopOffset() override { return lastTopOffsetOf<VZTableBaseVC>(); }

 private:
  std::shared_ptr<kit::TableView> tableView_;
};
