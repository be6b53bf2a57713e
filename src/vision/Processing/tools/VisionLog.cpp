/*
 * Appends lines of text to one file per local calendar day, in a LOG folder under the library
 * directory. The folder is created on demand and the file is opened anew for each line.
 */
#include <ctime>
#include <filesystem>
#include <fstream>

#include "kit/core/Clock.h"
#include "kit/stores/Sandbox.h"
#include "vision/Processing/tools/Tools.h"

std::string getDateString() {
  const auto seconds = static_cast<std::time_t>(kit::Clock::current().date());
  std::tm local{};
  localtime_r(&seconds, &local);
  char buffer[64] = {0};
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &local);
  return buffer;
}

std::string logFolder() {
  return kit::Sandbox::library() + "/LOG/";
}

void writeLog(const char* text) {
  const std::string folder = logFolder();
  std::error_code ignored;
  // A failed create is not reported here; it shows up as a file that does not open, and the line
  // is then dropped.
  std::filesystem::create_directories(folder, ignored);
  std::ofstream file(folder + getDateString() + ".txt", std::ios::out | std::ios::app);
  if (!file) return;
  file << (text ? text : "") << '\n';
  file.flush();
}
