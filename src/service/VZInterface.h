#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The URL table: one dictionary of base and page addresses per server environment, read from
// the settings ("environments"; index 0 is production). Every address is read through
// getAPIWithKey at the moment it is needed, so switching the environment redirects every later
// request and page.
class VZInterface {
 public:
  using Environment = std::map<std::string, std::string>;
  static constexpr int64_t kEnvironmentCount = 8;

  static std::shared_ptr<VZInterface> sharedInstance();
  virtual void init();

  // The eight environments, built once on first access and kept.
  const std::vector<Environment>& netArray();
  int64_t networkType() const { return networkType_; }
  // Selects the environment. Release builds stay in production; an index outside 0 to 7 is
  // refused.
  void setNetworkType(int64_t type);
  // The address of the key in the current environment; nothing when it has no such key.
  std::optional<std::string> getAPIWithKey(const std::string& key);

 private:
  std::vector<Environment> netArray_;
  bool built_ = false;
  int64_t networkType_ = 0;
};
