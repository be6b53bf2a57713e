#pragma once

#include <memory>
#include <vector>

#include "kit/core/Geometry.h"
#include "kit/core/Make.h"

class KM2DNail;

// The fingertip smoother as the camera screen holds it: five points in, five smoothed points out.
// Each bridge has its own five filters (a camera screen that opens makes a new bridge or calls
// reset); use from one thread.
class KM2DNailBridge : public kit::Object {
 public:
  KM2DNailBridge();
  ~KM2DNailBridge() override;

  virtual void init();
  // Entries 0 to 4 of coord (at least five) smoothed, in input order.
  std::vector<kit::Point> setAndGetNailWithCoord(const std::vector<kit::Point>& coord, double delay);
  // Forgets the filters' states: the next call returns its points unchanged.
  void reset();
  // Forgets filter k's state alone (0 to 4): the next call returns point k unchanged.
  void restartFinger(size_t k);

  void setMyKM2DNail(std::shared_ptr<KM2DNail> v) { myKM2DNail_ = std::move(v); }

 private:
  std::shared_ptr<KM2DNail> myKM2DNail_;
};
