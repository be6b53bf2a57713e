#pragma once

// The owner of the e-mail registration page: told once the new account is registered and
// logged in.
class VZMailRegViewControllerDelegate {
 public:
  virtual ~VZMailRegViewControllerDelegate() = default;
  virtual void didFinishedRegisterBymail() = 0;
};
