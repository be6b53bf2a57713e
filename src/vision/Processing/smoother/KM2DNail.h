#pragma once

#include <array>
#include <vector>

#include "vision/Processing/smoother/KMFingerFilter.h"

// Smooths five nail positions from frame to frame, one filter per finger. The filters belong
// to this object: a new smoother starts afresh. Use from one thread.
class KM2DNail {
 public:
  // Smooths points 0 to 4 of the input (at least five) into the output, in input order.
  void setAndGetNail(const std::vector<cv::Point2f>& input, std::vector<cv::Point2f>& output, double delay);
  // Forgets filter k's state: its next step returns its point unchanged.
  void restart(size_t k);

 private:
  std::array<KMFingerFilter, 5> fingers_;
};
