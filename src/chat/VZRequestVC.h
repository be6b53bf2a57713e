#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "kf5/KFRequestViewController.h"

class GlobalDataModel;

// Feedback for the customer-service desk, on the help desk's new-ticket form: the application's
// title and looks, and the ticket's custom fields filled from the session.
class VZRequestVC : public KFRequestViewController {
 public:
  VZRequestVC();
  ~VZRequestVC() override;

  // A new form, as the root of a plain navigation controller presented from `from`, animated.
  static void presentNewFrom(kit::ViewController& from);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // Puts the session's value for a field title into userDic under the field's name (titles that
  // name no session value are ignored).
  virtual void setParams(const std::string& name, const std::string& kind);

  // The session whose values fill the fields; the shared one when none was given by loading time.
  const std::shared_ptr<GlobalDataModel>& gdm() const { return gdm_; }
  void setGdm(std::shared_ptr<GlobalDataModel> gdm) { gdm_ = std::move(gdm); }
  // Field name → value, built when the form loads.
  const nlohmann::json& userDic() const { return *userDic_; }

 private:
  void fillFields(const nlohmann::json& answer);

  std::shared_ptr<GlobalDataModel> gdm_;
  std::unique_ptr<nlohmann::json> userDic_;
};
