#pragma once

#include <memory>

#include "kit/lists/TableView.h"
#include "kit/screens/ViewController.h"

// A second, separate root: a table screen whose view is its table, with an empty data source.
class BaseTableVC : public kit::ViewController, public kit::TableViewDataSource, public kit::TableViewDelegate {
 public:
  // Keeps the style for the table made with the view.
  virtual void initWithStyle(kit::TableViewStyle style);
  void loadView() override;
  void viewDidLoad() override;
  void didReceiveMemoryWarning() override;

  int64_t numberOfSectionsInTableView(kit::TableView&) override { return 0; }
  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override { return 0; }
  // The reusable cell "Cell" (a cell class must be registered for it).
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                            const kit::IndexPath& indexPath) override;

  std::shared_ptr<kit::TableView> tableView() const;

 private:
  kit::TableViewStyle style_ = kit::TableViewStyle::Plain;
};
