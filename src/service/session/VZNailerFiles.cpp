/*
 * Keeps named files directly under the sandbox's Library folder; path() alone decides the
 * location, so writing, reading, checking and deleting agree on it.
 */
#include "service/session/VZNailerFiles.h"

#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"

std::string vznailerfiles::path(const std::string& name) {
  return kit::fs::join(kit::Sandbox::library(), name);
}

bool vznailerfiles::write(const std::string& name, const std::string& data) {
  return kit::fs::writeFileAtomic(path(name), data, 0600);
}

std::optional<std::string> vznailerfiles::read(const std::string& name) {
  return kit::fs::readFile(path(name));
}

bool vznailerfiles::exists(const std::string& name) {
  return kit::fs::exists(path(name));
}

void vznailerfiles::removeAll() {
  // Goes by these constants, so a file written under another name stays.
  for (const char* name : {kImage, kFileId, kInfo})
    if (exists(name)) kit::fs::remove(path(name));
}
