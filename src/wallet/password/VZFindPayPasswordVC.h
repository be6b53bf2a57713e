/*
 * Declares the page that lists the ways to recover the pay password and acts as both data source
 * and delegate of its own table.
 */
#pragma once

#include <memory>

#include "kit/lists/TableView.h"
#include "ui/base/VZBaseVC.h"

// The page "找回支付密码": recovery by SMS code, always, and by the security question when the
// user has set one.
class VZFindPayPasswordVC : public VZBaseVC, public kit::TableViewDataSource, public kit::TableViewDelegate {
 public:
  // Must be the same for registering and dequeuing, or no cell of the right class comes back.
  static constexpr const char* kCellIdentifier = "FindPasswordTypeCellReuse";

  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;

  const std::shared_ptr<kit::TableView>& findPasswordTypeTableview() const { return findPasswordTypeTableview_; }

  int64_t numberOfRowsInSection(kit::TableView&, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tv, const kit::IndexPath& ip) override;
  std::optional<double> heightForHeaderInSection(kit::TableView&, int64_t) override { return 11; }
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) override;

 private:
  // Shared by the row count and the tap handler so that both follow one rule.
  bool hasSecurityQuestion() const;

  std::shared_ptr<kit::TableView> findPasswordTypeTableview_;
};
