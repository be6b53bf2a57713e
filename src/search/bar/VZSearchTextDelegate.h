#pragma once

#include <string>

// A result list that takes a new keyword from the search input page it presented.
class VZSearchTextDelegate {
 public:
  virtual ~VZSearchTextDelegate() = default;
  virtual void textSearchWithKeyword(const std::string& keyword) = 0;
};
