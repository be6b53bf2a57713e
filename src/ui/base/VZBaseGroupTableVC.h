#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/lists/TableView.h"
#include "ui/base/VZListBaseVC.h"

// The grouped-table member of the list bases (see VZListBaseVC): a grouped table, the status-bar
// tap left at the table's default, the pictures read by path from the bundle, a back-to-top
// button brought to the front, and its own ends of loads.
class VZBaseGroupTableVC : public VZListBaseVC, public kit::TableViewDataSource, public kit::TableViewDelegate {
 public:
  void initWithNibName(const std::string& nibName, const std::string& bundle) override;
  // Builds the list (after the base's set-up, so createModel has run) and the refresh controls.
  void viewDidLoad() override;

  // Data source and delegate defaults: one section, no rows, no cell.
  int64_t numberOfSectionsInTableView(kit::TableView&) override { return 1; }
  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override { return 0; }
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override {
    return nullptr;
  }
  void scrollViewDidScroll(kit::ScrollView& scrollView) override { listDidScroll(scrollView); }

  // The offset at which the back-to-top button last changed, shared by all screens of the class.
  static float lastTopButtonOffset() { return lastTopOffsetOf<VZBaseGroupTableVC>(); }
  static void setLastTopButtonOffsetForTests(float offset) { lastTopOffsetOf<VZBaseGroupTableVC>() = offset; }

  const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
  void setTableView(std::shared_ptr<kit::TableView> t) { tableView_ = std::move(t); }

 protected:
  void viewDidRelease() override;
  ListStyle listStyle() const override;
  kit::ScrollView* list() const override { return tableView_.get(); }
  void reloadListData() override {
    if (tableView_) tableView_->reloadData();
  }
  void endRefreshAfterPage(bool isHeader) override;
  float& lastTopOffset() override { return lastTopOffsetOf<VZBaseGroupTableVC>(); }

 private:
  std::shared_ptr<kit::TableView> tableView_;
};
