#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// Short system sounds, as the platform's audio services make and play them. No audio device is
// assumed: a play is recorded with its file and clock time.
using SystemSoundID = uint32_t;
inline constexpr int32_t kAudioServicesNoError = 0;
inline constexpr int32_t kAudioServicesSystemSoundUnspecifiedError = -1500;

// Makes a sound of a file; an error status and no id when the file is missing or unreadable.
int32_t audioServicesCreateSystemSoundID(const std::string& path, SystemSoundID* outID);
// Plays the sound; an unknown id is ignored with a console line.
void audioServicesPlaySystemSound(SystemSoundID id);
int32_t audioServicesDisposeSystemSoundID(SystemSoundID id);

struct SystemSoundPlay {
  std::string path;
  double time = 0;  // on kit::Clock
};
std::vector<SystemSoundPlay> systemSoundPlaysForTests();

}  // namespace kit
