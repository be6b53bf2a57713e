#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "kit/Forward.h"
#include "kit/screens/ViewController.h"

// Stand-in for the customer-service SDK's new-ticket form: a description box, the custom fields
// the form starts with (one line each) and the SDK's "取消" (closing the form's navigation
// controller) and "提交" buttons. Records its calls (class "KFRequestViewController").
class KFRequestViewController : public kit::ViewController {
 public:
  KFRequestViewController();
  ~KFRequestViewController() override;

  void viewDidLoad() override;

  // The custom fields the form starts with (field key → value).
  void setFieldDict(const nlohmann::json& fields);
  const nlohmann::json& fieldDict() const { return *fieldDict_; }

  const std::shared_ptr<kit::TextView>& descriptionView() const { return descriptionView_; }
  const std::vector<std::shared_ptr<kit::Label>>& fieldLabels() const { return fieldLabels_; }

 private:
  void showFields();

  std::unique_ptr<nlohmann::json> fieldDict_;
  std::shared_ptr<kit::TextView> descriptionView_;
  std::vector<std::shared_ptr<kit::Label>> fieldLabels_;
};
