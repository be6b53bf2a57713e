#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "kit/Forward.h"
#include "kit/core/Geometry.h"
#include "zbar/ZBarReaderDelegate.h"

// ZBar's image scanner as the reader uses it: the symbologies set by ZBar's own numbers on the
// platform's one code core. Safe to configure from the main thread while frames are scanned.
class ZBarImageScanner {
 public:
  ZBarImageScanner();
  ~ZBarImageScanner();

  // setSymbology:config:to: (symbology 0 sets all); false when ZBar refuses it.
  bool setSymbology(int symbology, int config, int value);
  // The symbols of a BGRA frame inside the normalised crop, in ZBar's order.
  std::vector<ZBarSymbol> scan(const uint8_t* bgra, int width, int height, size_t stride, const kit::Rect& crop);

 private:
  std::mutex mu_;
  std::unique_ptr<kit::CodeScanner> core_;
};
