/*
 * Stores JSON values in the keychain under a name, passing them through the archiver on the way in
 * and out. Saving, loading and deleting find their item through the same query.
 */
#include "service/session/CHKeychain.h"

#include <nlohmann/json.hpp>

#include "kit/core/Log.h"
#include "kit/stores/Archiver.h"
#include "kit/stores/Keychain.h"

// The one place that turns a name into service and account. Changing the mapping would make items
// stored earlier unreachable for all three methods.
nlohmann::json CHKeychain::getKeyChainQuery(const std::string& name) {
  return {{"class", "genp"}, {"svce", name}, {"acct", name}, {"pdmn", "ck"}};
}

void CHKeychain::saveUserDataWithPropertyName(const std::string& name, const nlohmann::json& value) {
  auto query = getKeyChainQuery(name);
  auto& keychain = kit::Keychain::shared();
  auto data = kit::Archiver::archivedData(value);
  // Tested before the removal below, so a value that cannot be archived does not cost the stored
  // item.
  if (data.empty()) {
    kit::logWarning("keychain: an item cannot be archived; the stored one stays");  // never the value
    return;
  }
  keychain.remove(query["svce"].get<std::string>(), query["acct"].get<std::string>());
  if (!keychain.set(query["svce"].get<std::string>(), query["acct"].get<std::string>(), data)) {
    kit::logWarning("keychain: cannot store an item");  // never the value
  }
}

std::optional<nlohmann::json> CHKeychain::loadPropertyDataWithPropertyName(const std::string& name) {
  auto query = getKeyChainQuery(name);
  auto data = kit::Keychain::shared().get(query["svce"].get<std::string>(), query["acct"].get<std::string>());
  // No item ends here, before there is anything to unarchive.
  if (!data) return std::nullopt;
  return kit::Archiver::unarchive(*data);
}

void CHKeychain::deletePropertyDataWithPropertyName(const std::string& name) {
  auto query = getKeyChainQuery(name);
  kit::Keychain::shared().remove(query["svce"].get<std::string>(), query["acct"].get<std::string>());
}
