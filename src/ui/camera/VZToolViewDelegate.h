#pragma once

#include <cstdint>

class VZToolView;

// What the bottom tool bar reports. Every operation is optional: it answers false when the
// delegate does not implement it, and the event is then dropped.
class VZToolViewDelegate {
 public:
  virtual ~VZToolViewDelegate() = default;
  virtual bool didClickToHidden(VZToolView& toolView, int64_t toolType) {
    return (void)toolView, (void)toolType, false;
  }
  virtual bool didClickGoBack(VZToolView& toolView, int64_t toolType) { return (void)toolView, (void)toolType, false; }
  virtual bool didClickNextStep(VZToolView& toolView, int64_t toolType) {
    return (void)toolView, (void)toolType, false;
  }
  virtual bool didClickItemAtIndex(int64_t index) { return (void)index, false; }
};
