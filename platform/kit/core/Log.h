#pragma once

#include <string>
#include <vector>

namespace kit {

// The system console. Warnings and information go to stderr; tests can capture what was said.
void logInfo(const std::string& message);
void logWarning(const std::string& message);

// Captures console lines while it lives (tests read what the platform warned about).
class ConsoleCaptureForTests {
 public:
  ConsoleCaptureForTests();
  ~ConsoleCaptureForTests();
  ConsoleCaptureForTests(const ConsoleCaptureForTests&) = delete;
  ConsoleCaptureForTests& operator=(const ConsoleCaptureForTests&) = delete;
  std::vector<std::string> lines() const;
  bool contains(const std::string& fragment) const;
};

}  // namespace kit
