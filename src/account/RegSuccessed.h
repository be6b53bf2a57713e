#pragma once

#include <string>

// The owner of the phone registration page: told once the new account is registered and
// logged in.
class RegSuccessed {
 public:
  virtual ~RegSuccessed() = default;
  virtual void registerSuccessed(const std::string& phone, const std::string& password) = 0;
};
