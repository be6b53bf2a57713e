/*
 * Hands out the sandbox's folder paths and makes sub-folders on demand, creating one only when
 * nothing exists at the path yet.
 */
#include "foundation/values/NSString+File.h"

#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"

std::string documentFolder() {
  return kit::Sandbox::documents();
}

std::string cachesFolder() {
  return kit::Sandbox::caches();
}

std::string createSubFolder(const std::string& folder, const std::string& name) {
  std::string path = folder + "/" + name;
  if (!kit::fs::exists(path)) kit::fs::createDirectory(path, true);
  return path;
}
