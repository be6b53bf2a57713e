/*
 * Steps five independent filters with one input point apiece; init acts only on a filter's first
 * step, so a later delay has no effect until restart replaces that filter.
 */
#include "vision/Processing/smoother/KM2DNail.h"

#include "kit/core/Expects.h"

void KM2DNail::restart(size_t k) {
  if (k < fingers_.size()) fingers_[k] = KMFingerFilter();
}

void KM2DNail::setAndGetNail(const std::vector<cv::Point2f>& input, std::vector<cv::Point2f>& output, double delay) {
  LQ_EXPECTS(input.size() >= 5);
  output.clear();
  for (size_t k = 0; k < fingers_.size(); ++k) {
    KMFingerFilter& filter = fingers_[k];
    filter.init(input[k], delay);
    filter.setPoint(input[k]);
    filter.update();
    output.push_back(filter.getEstimate());
  }
}
