#pragma once

#include <string>

namespace kit {

// The application's own folders, under one root: $LACQUER_HOME, by default
// $XDG_DATA_HOME/lacquer (~/.local/share/lacquer). Tests give every case a fresh root.
class Sandbox {
 public:
  static std::string home();
  static std::string documents();  // Documents
  static std::string library();    // Library
  static std::string caches();     // Library/Caches
  static std::string tmp();        // tmp

  // Points the sandbox at another root (created when missing); an empty path goes back to the default.
  static void setHomeForTests(const std::string& root);
};

}  // namespace kit
