#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kit {

// The keychain: items by service and account holding serialised values. Kept in a file of its
// own (0600), encrypted with AES-256-GCM under a random key in a second 0600 file; never in the
// user defaults. A tampered or unreadable file reads as no items and is reported.
class Keychain {
 public:
  static Keychain& shared();

  // Writing nothing deletes the item.
  bool set(const std::string& service, const std::string& account, const std::optional<std::string>& data);
  std::optional<std::string> get(const std::string& service, const std::string& account) const;
  bool remove(const std::string& service, const std::string& account);
  std::vector<std::string> accounts(const std::string& service) const;

  std::string filePath() const;
  std::string keyPath() const;
  // Forgets the in-memory items and reads the file again on next use, as a restart does.
  void reloadForTests();

 private:
  Keychain() = default;
};

}  // namespace kit
