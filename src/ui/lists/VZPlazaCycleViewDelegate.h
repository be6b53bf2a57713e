#pragma once

// Told of a tap on a banner of the carousel, by its index.
class VZPlazaCycleViewDelegate {
 public:
  virtual ~VZPlazaCycleViewDelegate() = default;
  virtual void onPlazaCycleViewClick(long index) { (void)index; }
};
