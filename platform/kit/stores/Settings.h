#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace kit {

// What the documents leave to the implementer: service addresses per environment, the
// request-signing constant, the outside SDKs' identifiers and keys, time-outs.
// Read from resources/settings.json, overridden by <sandbox>/settings.json, then by
// environment variables LACQUER_<KEY> (LACQUER_SIGNING_KEY sets "signing_key"; a value that
// parses as JSON is taken as JSON). Never log what comes from here.
class Settings {
 public:
  static Settings& shared();

  // The value at a key, or at a JSON pointer ("/environments/0/onLineApi"); null when absent.
  nlohmann::json value(const std::string& keyOrPointer) const;
  std::optional<std::string> string(const std::string& keyOrPointer) const;
  double number(const std::string& keyOrPointer, double fallback) const;
  bool boolean(const std::string& keyOrPointer, bool fallback) const;
  // What is wrong with a settings file that was ignored (it cannot be read or holds no JSON
  // object: its path and the reason); nothing when every file was read.
  std::optional<std::string> problem() const;

  // Overrides one top-level key until the next reset (tests).
  void setForTests(const std::string& key, const nlohmann::json& value);
  // Forgets everything read; the next access reads the files and environment again.
  void reload();

 private:
  Settings() = default;
};

}  // namespace kit
