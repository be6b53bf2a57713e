#pragma once

#include <memory>
#include <string>

// The map SDK's shared services: they hold the key (32 hexadecimal digits, a setting) that
// every map view uses. Records "setApiKey:" (class "MAMapServices") without the key itself.
class MAMapServices {
 public:
  static std::shared_ptr<MAMapServices> sharedServices();
  const std::string& apiKey() const { return apiKey_; }
  void setApiKey(const std::string& key);

 private:
  std::string apiKey_;
};

// The search SDK's shared services: the key every search sends with (class "AMapSearchServices").
class AMapSearchServices {
 public:
  static std::shared_ptr<AMapSearchServices> sharedServices();
  const std::string& apiKey() const { return apiKey_; }
  void setApiKey(const std::string& key);

 private:
  std::string apiKey_;
};

// Whether a key has the SDK's form: 32 hexadecimal digits.
bool AMapIsWellFormedKey(const std::string& key);
