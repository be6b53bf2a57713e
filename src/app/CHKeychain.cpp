/*
 * Keeps one JSON value per name in the keychain as archived bytes, using the name for both parts
 * of the item's key.
 */
#include "app/CHKeychain.h"

#include <nlohmann/json.hpp>

#include "kit/Archiver.h"
#include "kit/Keychain.h"
#include "kit/Log.h"

void CHKeychain::saveUserDataWithPropertyName(const std::string& name, const nlohmann::json& value) {
  auto& keychain = kit::Keychain::shared();
  // The old item is removed first, so a failed store does not bring the previous value back.
  keychain.remove(name, name);
  if (!keychain.set(name, name, kit::Archiver::archivedData(value))) {
    kit::logWarning("keychain: cannot store an item");  // never the value
  }
}

std::optional<nlohmann::json> CHKeychain::loadPropertyDataWithPropertyName(const std::string& name) {
  auto data = kit::Keychain::shared().get(name, name);
  if (!data) return std::nullopt;
  return kit::Archiver::unarchive(*data);
}

void CHKeychain::deletePropertyDataWithPropertyName(const std::string& name) { kit::Keychain::shared().remove(name, name); }
