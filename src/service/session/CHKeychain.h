#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

// The keychain store of archived values: one item per name, whose service and account are both
// the name. Values are archived with the platform's archiver. Failures are silent: a refused
// save leaves no item, and a missing or unreadable item loads as nothing.
class CHKeychain {
 public:
  // The item of a name as the keychain's query: class generic password, service and account the
  // name, readable after the first unlock ("class", "svce", "acct", "pdmn").
  static nlohmann::json getKeyChainQuery(const std::string& name);
  // Replaces the item of the name with the archived value.
  static void saveUserDataWithPropertyName(const std::string& name, const nlohmann::json& value);
  // The unarchived value, or nothing when there is no item or it cannot be read.
  static std::optional<nlohmann::json> loadPropertyDataWithPropertyName(const std::string& name);
  static void deletePropertyDataWithPropertyName(const std::string& name);
};
