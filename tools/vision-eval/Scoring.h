#pragma once

#include <optional>
#include <vector>

#include "kit/core/Geometry.h"

namespace visioneval {

// One nail drawn by hand: the centroid of its mask region and its area, in picture pixels.
struct NailTruth {
  kit::Point centroid;
  double areaPx = 0;
};

// A found nail: a tip matched to a drawn nail, at a distance measured in that nail's diameters.
struct Match {
  int nail = 0;
  int tip = 0;
  double distance = 0;
};

// The diameter of a disc of the nail's area.
double nailDiameter(double areaPx);

// Matches tips to nails one to one, nearest first: a tip can find a nail when it lies within
// `reach` nail diameters of the nail's centroid. Distances are compared in nail diameters; on
// equal distances the earlier nail, then the earlier tip, wins. Matches come out nearest first.
std::vector<Match> matchTips(const std::vector<kit::Point>& tips, const std::vector<NailTruth>& nails,
                             double reach = 1.5);

// The median of the values (the mean of the middle two for an even count); nothing when empty.
std::optional<double> median(std::vector<double> values);

// Figures over a set of pictures.
class Totals {
 public:
  void add(int nails, int tips, const std::vector<Match>& matches);

  int pictures() const { return pictures_; }
  int nails() const { return nails_; }
  int tips() const { return tips_; }
  int found() const { return static_cast<int>(distances_.size()); }
  // Found nails over drawn nails; nothing when no nail was drawn.
  std::optional<double> recall() const;
  // Found nails over reported tips; nothing when no tip was reported.
  std::optional<double> precision() const;
  // Median distance of the found nails, in nail diameters.
  std::optional<double> medianDistance() const { return median(distances_); }

 private:
  int pictures_ = 0;
  int nails_ = 0;
  int tips_ = 0;
  std::vector<double> distances_;
};

}  // namespace visioneval
