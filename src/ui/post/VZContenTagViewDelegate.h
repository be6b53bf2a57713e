#pragma once

#include <string>

// The tag and shop block's taps.
class VZContenTagViewDelegate {
 public:
  virtual ~VZContenTagViewDelegate() = default;
  virtual void onTagTapped(const std::string& tag) { (void)tag; }
  virtual void onPlaceClick() {}
  virtual void onShareClick() {}
};
