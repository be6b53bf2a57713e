#pragma once

#include <optional>
#include <string>

#include "ui/base/VZBaseVC.h"

// The application to join a shop as its nail technician. The certification area completes it.
class VZApproveNailerVC : public VZBaseVC {
 public:
  void viewDidLoad() override;

  const std::string& store_id() const { return store_id_; }
  void setStore_id(std::string id) { store_id_ = std::move(id); }
  const std::optional<std::string>& store_name() const { return store_name_; }
  void setStore_name(std::optional<std::string> name) { store_name_ = std::move(name); }

 private:
  std::string store_id_;
  std::optional<std::string> store_name_;
};
