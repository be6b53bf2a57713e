/*
 * Writes each message as a line to stderr and, while a capture exists, also appends it to a list
 * that tests read. One mutex covers both steps, so the list has the same order as the output.
 */
#include "kit/core/Log.h"

#include <cstdio>
#include <mutex>

namespace kit {
namespace {
std::mutex& mu() {
  static std::mutex m;
  return m;
}
std::vector<std::string>* captured = nullptr;

void emit(const char* level, const std::string& message) {
  std::lock_guard lock(mu());
  // The list gets the bare message, without the level prefix that stderr shows.
  if (captured) captured->push_back(message);
  std::fprintf(stderr, "[lacquer] %s%s\n", level, message.c_str());
}
}  // namespace

void logInfo(const std::string& message) {
  emit("", message);
}
void logWarning(const std::string& message) {
  emit("warning: ", message);
}

ConsoleCaptureForTests::ConsoleCaptureForTests() {
  std::lock_guard lock(mu());
  // There is one list for the process, so a new capture starts empty.
  delete captured;
  captured = new std::vector<std::string>();
}

ConsoleCaptureForTests::~ConsoleCaptureForTests() {
  std::lock_guard lock(mu());
  delete captured;
  captured = nullptr;
}

std::vector<std::string> ConsoleCaptureForTests::lines() const {
  std::lock_guard lock(mu());
  return captured ? *captured : std::vector<std::string>{};
}

bool ConsoleCaptureForTests::contains(const std::string& fragment) const {
  for (const auto& l : lines())
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace kit
