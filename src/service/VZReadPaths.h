#pragma once

#include <string>

// The one table of request paths that only read (lists, details, home, search, checks). Only
// their answers are kept for offline use and given back without a network; every other path –
// and any path missing from the table – changes something or authenticates and is never
// answered from the offline cache.
class VZReadPaths {
 public:
  static bool isReadPath(const std::string& path);
};
