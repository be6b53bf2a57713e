#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/core/Geometry.h"

namespace kit {

// A code found in a frame: ZBar's symbology number, its text (UTF-8) and where it lies, in the
// normalised space of the frame that was scanned (0…1, origin at its top left).
struct CodeSymbol {
  int type = 0;
  std::string text;
  std::vector<Point> corners;
  Rect bounds;
};

// The one code-reading core (ZBar). Symbologies are set by ZBar's own numbers; by default ZBar
// enables what it enables.
class CodeScanner {
 public:
  static constexpr int kSymbologyNone = 0;
  static constexpr int kSymbologyI25 = 25;
  static constexpr int kSymbologyQRCode = 64;
  static constexpr int kConfigEnable = 0;

  CodeScanner();
  ~CodeScanner();
  CodeScanner(const CodeScanner&) = delete;
  CodeScanner& operator=(const CodeScanner&) = delete;

  // ZBar's setSymbology:config:to: (symbology 0 sets all); false when ZBar refuses it.
  bool setSymbology(int symbology, int config, int value);
  // Scans BGRA rows of any stride inside the normalised crop; the symbols in ZBar's order.
  std::vector<CodeSymbol> scan(const uint8_t* bgra, int width, int height, size_t stride,
                               const Rect& crop = {0, 0, 1, 1});

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kit
