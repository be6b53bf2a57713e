#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace kit {

// The process's general pasteboard: one string that copy operations put there and paste reads
// (kit::input::paste()). Fresh, and empty, in every test.
class Pasteboard {
 public:
  static Pasteboard& general();

  // None until something was put there.
  std::optional<std::string> string() const;
  void setString(const std::string& s);

 private:
  mutable std::mutex mu_;
  std::optional<std::string> string_;
};

}  // namespace kit
