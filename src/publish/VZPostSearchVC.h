#pragma once

#include <memory>
#include <optional>
#include <string>

#include "publish/VZPostSearchDelegate.h"
#include "ui/VZBaseVC.h"

// The shop picker of a new post: the post's current shop (`store_id`) first, the shops near
// the user, a search; the choice goes back through the delegate.
class VZPostSearchVC : public VZBaseVC {
 public:
  std::shared_ptr<VZPostSearchDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZPostSearchDelegate> d) { delegate_ = std::move(d); }
  bool isPost() const { return isPost_; }
  void setIsPost(bool v) { isPost_ = v; }
  const std::optional<std::string>& store_id() const { return store_id_; }
  void setStore_id(std::optional<std::string> id) { store_id_ = std::move(id); }

  void viewDidLoad() override;

 private:
  std::weak_ptr<VZPostSearchDelegate> delegate_;
  bool isPost_ = false;
  std::optional<std::string> store_id_;
};
