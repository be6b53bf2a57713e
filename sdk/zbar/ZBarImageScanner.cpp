/*
 * Reads codes from BGRA frames through one kit::CodeScanner, under a mutex, so a symbology change
 * waits for a running scan to end.
 */
#include "zbar/ZBarImageScanner.h"

#include "kit/capture/CodeScanner.h"

ZBarImageScanner::ZBarImageScanner() : core_(std::make_unique<kit::CodeScanner>()) {}

// Defined here because unique_ptr needs the complete CodeScanner type to destroy core_.
ZBarImageScanner::~ZBarImageScanner() = default;

bool ZBarImageScanner::setSymbology(int symbology, int config, int value) {
  std::lock_guard lock(mu_);
  return core_->setSymbology(symbology, config, value);
}

std::vector<ZBarSymbol> ZBarImageScanner::scan(const uint8_t* bgra, int width, int height, size_t stride,
                                               const kit::Rect& crop) {
  std::lock_guard lock(mu_);
  std::vector<ZBarSymbol> out;
  for (const auto& s : core_->scan(bgra, width, height, stride, crop)) out.push_back({s.type, s.text});
  return out;
}
