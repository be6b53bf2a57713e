#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace kit {

// The user defaults: a JSON file in Library/Preferences, written atomically on every change.
// A corrupt file is moved aside (kept), reported on stderr, and the store starts empty.
class UserDefaults {
 public:
  static UserDefaults& standard();

  // A value that cannot be stored (a key or a text that is not UTF-8) is refused: false, and
  // reported; the store and every other key stay as they were.
  bool setBool(const std::string& key, bool value);
  bool setInteger(const std::string& key, int64_t value);
  bool setDouble(const std::string& key, double value);
  bool setString(const std::string& key, const std::string& value);
  // Any JSON value (dictionaries, arrays); a null value removes the key.
  bool setObject(const std::string& key, const nlohmann::json& value);
  void removeObjectForKey(const std::string& key);

  // Missing keys answer false / 0 / nothing, after the registered defaults.
  bool boolForKey(const std::string& key) const;
  int64_t integerForKey(const std::string& key) const;
  double doubleForKey(const std::string& key) const;
  std::optional<std::string> stringForKey(const std::string& key) const;
  nlohmann::json objectForKey(const std::string& key) const;  // null when missing
  bool hasKey(const std::string& key) const;

  // Defaults answered when a key has no stored value; never written to the file.
  void registerDefaults(const nlohmann::json& defaults);
  bool synchronize() { return true; }

  std::string filePath() const;
  // Forgets the in-memory state and reads the file again on next use, as a restart does.
  void reloadForTests();

 private:
  UserDefaults() = default;
};

}  // namespace kit
