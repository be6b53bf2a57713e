#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace kit {

// The user defaults: a JSON file in Library/Preferences, written atomically once per burst of
// changes (on the next turn of the main loop, or at synchronize). A corrupt file, one past 8 MB
// or something that is no file in its place is moved aside (kept under a dated name), reported on
// stderr, and the store starts empty.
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
  // Writes the changes not yet written now; false when the write failed (they are kept in memory).
  bool synchronize();

  std::string filePath() const;
  // Writes what is pending, forgets the in-memory state and reads the file again on next use, as a
  // restart after the application ended does.
  void reloadForTests();

 private:
  UserDefaults() = default;
};

}  // namespace kit
