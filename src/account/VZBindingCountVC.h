#pragma once

#include <memory>
#include <string>

#include "account/VZChangeNickVCDelegate.h"
#include "kit/lists/TableView.h"
#include "ui/base/VZBaseVC.h"

// The page "我的账号": the account number, the bound mobile number, the e-mail address and the
// login password, read from the session at once and corrected by the service's account facts.
// Its rows open the account-number, binding and password pages; it reloads after a binding or a
// password change.
class VZBindingCountVC : public VZBaseVC,
                         public kit::TableViewDataSource,
                         public kit::TableViewDelegate,
                         public VZChangeNickVCDelegate {
 public:
  ~VZBindingCountVC() override;
  void createModel() override;
  void viewDidLoad() override;

  const std::shared_ptr<kit::TableView>& bindingTableView() const { return bindingTableView_; }
  bool hasBind() const { return hasBind_; }

  void getUserInfo();
  void bindingSuccess();
  void addPSDSuccess();
  bool changeNickSuccessedWithNewLq(const std::string& number) override;

  int64_t numberOfSectionsInTableView(kit::TableView& table) override;
  int64_t numberOfRowsInSection(kit::TableView& table, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  std::optional<double> heightForHeaderInSection(kit::TableView& table, int64_t section) override;
  bool shouldHighlightRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;

 private:
  void answered(const nlohmann::json& response);
  bool phoneBound() const;

  std::shared_ptr<kit::TableView> bindingTableView_;
  bool hasPassword_ = true;
  bool hasBind_ = false;
};
