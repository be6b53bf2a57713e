#pragma once

#include <memory>
#include <vector>

#include "kit/lists/TableView.h"
#include "ui/base/VZBaseVC.h"

class VZSubscribeListItem;

// The book-at-home page: the goods that can be booked at the user's home, as handed over by the
// screen that opened it, one row each (title, shop, price).
class VZSubscribeToHomeVC : public VZBaseVC, public kit::TableViewDataSource, public kit::TableViewDelegate {
 public:
  using GoodsList = std::vector<std::shared_ptr<VZSubscribeListItem>>;

  void viewDidLoad() override;

  // The goods shown; filled before the page is pushed.
  GoodsList& listArray() { return listArray_; }
  const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }

  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

 private:
  GoodsList listArray_;
  std::shared_ptr<kit::TableView> tableView_;
};
