/*
 * Pairs tips with drawn nails and gathers figures over many pictures. Matching lists the pairs
 * within reach, sorts them and takes them greedily; the totals keep counts and matched distances,
 * and work out the ratios on request.
 */
#include "Scoring.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace visioneval {

double nailDiameter(double areaPx) {
  return 2.0 * std::sqrt(std::max(areaPx, 0.0) / M_PI);
}

std::vector<Match> matchTips(const std::vector<kit::Point>& tips, const std::vector<NailTruth>& nails, double reach) {
  std::vector<Match> candidates;
  for (int n = 0; n < static_cast<int>(nails.size()); ++n) {
    const double diameter = nailDiameter(nails[n].areaPx);
    // A nail without area has no diameter to divide by, so it stays unfound.
    if (diameter <= 0) continue;
    for (int t = 0; t < static_cast<int>(tips.size()); ++t) {
      const double d = std::hypot(tips[t].x - nails[n].centroid.x, tips[t].y - nails[n].centroid.y) / diameter;
      if (d <= reach + 1e-9) candidates.push_back({n, t, d});  // "within": the boundary counts
    }
  }
  std::sort(candidates.begin(), candidates.end(), [](const Match& a, const Match& b) {
    return std::tie(a.distance, a.nail, a.tip) < std::tie(b.distance, b.nail, b.tip);
  });
  std::vector<bool> nailTaken(nails.size()), tipTaken(tips.size());
  std::vector<Match> matches;
  // With tip 0 at 0.2 from nail 0 and 0.3 from nail 1, the first pair uses up tip 0, and nail 1
  // needs another tip within reach.
  for (const auto& c : candidates) {
    if (nailTaken[c.nail] || tipTaken[c.tip]) continue;
    nailTaken[c.nail] = tipTaken[c.tip] = true;
    matches.push_back(c);
  }
  return matches;
}

std::optional<double> median(std::vector<double> values) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  // For 1, 2, 4, 10 `mid` is 2, so the result is (2 + 4) / 2 = 3.
  const size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

void Totals::add(int nails, int tips, const std::vector<Match>& matches) {
  ++pictures_;
  nails_ += nails;
  tips_ += tips;
  for (const auto& m : matches) distances_.push_back(m.distance);
}

std::optional<double> Totals::recall() const {
  if (nails_ == 0) return std::nullopt;
  // Without the cast, 3 found of 4 would divide as integers to 0, not 0.75.
  return static_cast<double>(found()) / nails_;
}

std::optional<double> Totals::precision() const {
  if (tips_ == 0) return std::nullopt;
  return static_cast<double>(found()) / tips_;
}

}  // namespace visioneval
