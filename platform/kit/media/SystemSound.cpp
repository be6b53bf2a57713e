/*
 * Keeps a table from sound ids to file paths and a log of plays, both behind one mutex. Creating a
 * sound fills the table, playing looks the id up and appends to the log, and disposing removes the
 * table entry.
 */
#include "kit/media/SystemSound.h"

#include <fstream>
#include <map>
#include <mutex>

#include "kit/core/Clock.h"
#include "kit/core/Log.h"
#include "kit/core/Singleton.h"

namespace kit {
namespace {

struct Sounds {
  std::mutex mu;
  SystemSoundID next = 4096;
  std::map<SystemSoundID, std::string> paths;
  std::vector<SystemSoundPlay> plays;
};

Sounds& sounds() {
  static Sounds s;
  return s;
}

void resetSounds() {
  auto& s = sounds();
  std::lock_guard lock(s.mu);
  // The id counter keeps running, so an id from before a reset does not come to name a new sound.
  s.paths.clear();
  s.plays.clear();
}

}  // namespace

int32_t audioServicesCreateSystemSoundID(const std::string& path, SystemSoundID* outID) {
  std::ifstream in(path, std::ios::binary);
  char byte = 0;
  // Reading one byte proves the file can be read; an empty file fails too, and outID is left
  // untouched.
  if (!in || !in.read(&byte, 1)) return kAudioServicesSystemSoundUnspecifiedError;
  registerSingletonReset(&resetSounds);
  auto& s = sounds();
  std::lock_guard lock(s.mu);
  const SystemSoundID id = s.next++;
  s.paths[id] = path;
  if (outID) *outID = id;
  return kAudioServicesNoError;
}

void audioServicesPlaySystemSound(SystemSoundID id) {
  auto& s = sounds();
  std::lock_guard lock(s.mu);
  auto it = s.paths.find(id);
  if (it == s.paths.end()) {
    logWarning("AudioServices: no system sound " + std::to_string(id));
    return;
  }
  // The path is copied into the log, so the record outlives disposal of the sound.
  s.plays.push_back({it->second, Clock::current().now()});
}

int32_t audioServicesDisposeSystemSoundID(SystemSoundID id) {
  auto& s = sounds();
  std::lock_guard lock(s.mu);
  return s.paths.erase(id) ? kAudioServicesNoError : kAudioServicesSystemSoundUnspecifiedError;
}

std::vector<SystemSoundPlay> systemSoundPlaysForTests() {
  auto& s = sounds();
  std::lock_guard lock(s.mu);
  return s.plays;
}

}  // namespace kit
