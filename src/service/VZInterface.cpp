/*
 * Builds the table of addresses once from the settings and answers key lookups from it. The table
 * is given its full fixed size before anything is read, and setNetworkType refuses an index
 * outside that size, so getAPIWithKey can index it without a check of its own.
 */
#include "service/VZInterface.h"

#include <nlohmann/json.hpp>

#include "kit/core/Log.h"
#include "kit/core/Singleton.h"
#include "kit/stores/Settings.h"

std::shared_ptr<VZInterface> VZInterface::sharedInstance() {
  return kit::Singleton<VZInterface>::get(&VZInterface::init);
}

void VZInterface::init() {
  networkType_ = 0;
  netArray();
}

const std::vector<VZInterface::Environment>& VZInterface::netArray() {
  if (built_) return netArray_;
  // Set before the settings are read, so a missing or malformed "environments" leaves eight empty
  // dictionaries for good; later calls do not read the settings again.
  built_ = true;
  netArray_.assign(kEnvironmentCount, Environment{});
  nlohmann::json environments = kit::Settings::shared().value("environments");
  if (!environments.is_array()) return netArray_;
  for (size_t i = 0; i < environments.size() && i < netArray_.size(); ++i) {
    // A skipped entry leaves its slot empty rather than moving the later ones up, because the
    // position is the environment's index.
    if (!environments[i].is_object()) continue;
    for (auto it = environments[i].begin(); it != environments[i].end(); ++it) {
      if (it.value().is_string()) netArray_[i][it.key()] = it.value().get<std::string>();
    }
  }
  return netArray_;
}

void VZInterface::setNetworkType(int64_t type) {
  if (type < 0 || type >= kEnvironmentCount) return;
#ifdef NDEBUG
  if (type != 0) {
    kit::logWarning("URL table: test environments are not available in this build");
    return;
  }
#endif
  networkType_ = type;
}

std::optional<std::string> VZInterface::getAPIWithKey(const std::string& key) {
  const auto& env = netArray()[static_cast<size_t>(networkType_)];
  auto it = env.find(key);
  if (it == env.end()) return std::nullopt;
  return it->second;
}
