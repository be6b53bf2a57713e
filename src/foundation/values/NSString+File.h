#pragma once

#include <string>

// The user's folders, and sub-folders in them.

// The documents folder.
std::string documentFolder();
// The caches folder.
std::string cachesFolder();
// "<folder>/<name>", created first (with its parents) when missing; a failure to create it is
// ignored and the path is returned all the same.
std::string createSubFolder(const std::string& folder, const std::string& name);
