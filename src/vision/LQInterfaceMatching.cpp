// Nail target matching: choosing finger candidates, the default nail positions and writing the
// chosen pairs out in frame pixels.
#include <cmath>

#include "vision/LQInterface.h"

namespace {

// Guards every later use of entries 0 and 1; longer lists pass, and only their first two entries
// are used.
bool isPair(const LQPointList& p) {
  return p.size() >= 2;
}

}  // namespace

// Keeps the candidates whose flag is 1. Lists of different lengths return false and leave the
// stored tips and bottoms alone. Otherwise the result is true even when nothing was chosen, and
// the stored arrays are then emptied.
bool LQInterface::MatchTarget(std::vector<LQPointList> candidates, std::vector<int32_t> flags, LQIntPoint) {
  if (candidates.size() != flags.size()) return false;
  std::vector<LQPointList> chosen;
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (flags[i] == 1 && isPair(candidates[i])) chosen.push_back({candidates[i][0], candidates[i][1]});
  }
  // Taken before chosen is moved away on the next line.
  const bool five = chosen.size() >= 5;
  sendPositionData(std::move(chosen));
  isFingerDetected_ = five;
  return true;
}

// Lets each default position claim one candidate near it, then fills up to five with the unclaimed
// ones. Only claimed candidates count towards isFingerDetected_, so five fingers written out can
// still return false. Nails_ itself is not changed.
bool LQInterface::MatchTarget(std::vector<LQPointList> candidates) {
  std::erase_if(candidates, [](const LQPointList& p) { return !isPair(p); });
  std::vector<LQPointList> chosen;
  int matches = 0;
  for (size_t i = 0; i < 5 && i < Nails_.size(); ++i) {
    if (Nails_[i].empty()) continue;
    const LQIntPoint s = Nails_[i][0];
    for (auto it = candidates.begin(); it != candidates.end(); ++it) {
      const LQIntPoint t = (*it)[0];
      // Both bounds are exclusive, and the first candidate inside wins, not the nearest. Around a
      // default tip at (180, 403), (195, 440) matches and (200, 403) does not.
      if (s.x - 20 < t.x && t.x < s.x + 20 && s.y - 50 < t.y && t.y < s.y + 50) {
        chosen.push_back({(*it)[0], (*it)[1]});
        ++matches;
        // Erasing keeps a second position from claiming the same candidate. It also invalidates
        // the iterator, so the loop has to end here.
        candidates.erase(it);
        break;
      }
    }
  }
  for (size_t i = 0; i < candidates.size() && chosen.size() < 5; ++i) chosen.push_back(candidates[i]);
  sendPositionData(std::move(chosen));
  isFingerDetected_ = matches == 5;
  return isFingerDetected_;
}

void LQInterface::OriginalPosition() {
  originalPositionForHeight(ImageHeight_);
}

// Takes the height in full-size pixels and gives positions in thirds of it, whatever scaleX_ and
// scaleY_ are; the x values do not depend on the width. For a height of 1280 the first tip is
// (180, 403), as 1210 / 3 is truncated.
void LQInterface::originalPositionForHeight(int h) {
  Nails_ = {
      {{180, (h - 70) / 3}, {223, (h - 180) / 3}}, {{53, (h - 250) / 3}, {156, (h - 290) / 3}},
      {{33, (h - 390) / 3}, {151, (h - 405) / 3}}, {{46, (h - 530) / 3}, {153, (h - 530) / 3}},
      {{90, (h - 455) / 3}, {156, (h - 640) / 3}},
  };
}

// Writes the pairs in the order given, so callers sort first and drop lists shorter than two. The
// arrays are refilled in place: whoever holds one from a getter sees the new values.
void LQInterface::writeSortedPairs(std::vector<LQPointList>& pairs) {
  if (!tipsArray_) tipsArray_ = std::make_shared<PointArray>();
  if (!bottomsArray_) bottomsArray_ = std::make_shared<PointArray>();
  tipsArray_->clear();
  bottomsArray_->clear();
  for (const auto& p : pairs) {
    tipsArray_->push_back({std::round(scaleX_ * p[0].x), std::round(scaleY_ * p[0].y)});
    bottomsArray_->push_back({std::round(scaleX_ * p[1].x), std::round(scaleY_ * p[1].y)});
  }
}

void LQInterface::sendPositionData(std::vector<LQPointList> pairs) {
  std::erase_if(pairs, [](const LQPointList& p) { return !isPair(p); });
  // Selection sort by tip height, lowest on the picture first; not stable.
  for (size_t i = 0; i < pairs.size(); ++i) {
    size_t best = i;
    for (size_t j = i + 1; j < pairs.size(); ++j) {
      if (pairs[j][0].y > pairs[best][0].y) best = j;
    }
    // With tip heights 5, 5 and 9, this swap brings 9 to the front and sends the first 5 behind
    // its equal.
    if (best != i) std::swap(pairs[i], pairs[best]);
  }
  writeSortedPairs(pairs);
}

// Orders the pairs by direction instead of height: first the one pointing most nearly from its
// bottom towards the palm centre, then the rest by how closely they align with that first one. No
// usable pair returns false and leaves the arrays untouched.
bool LQInterface::sendPositionData(std::vector<LQPointList> pairs, LQIntPoint palmCenter) {
  std::erase_if(pairs, [](const LQPointList& p) { return !isPair(p); });
  if (pairs.empty()) return false;
  const auto vec = [](const LQPointList& p) { return LQIntPoint{p[0].x - p[1].x, p[0].y - p[1].y}; };
  const auto pickBest = [&](const auto& score) {
    float max = -1;
    size_t best = 0;
    for (size_t i = 0; i < pairs.size(); ++i) {
      const float c = score(pairs[i]);
      // On a tie the later pair wins. A pair of zero length scores NaN and fails the test, and
      // index 0 stands if no score passes, so the result is valid as long as pairs is not empty.
      if (c >= max) max = c, best = i;
    }
    return best;
  };
  std::vector<LQPointList> ordered;
  size_t first = pickBest([&](const LQPointList& p) {
    const LQIntPoint d = vec(p);
    const LQIntPoint e{palmCenter.x - p[1].x, palmCenter.y - p[1].y};
    const int dot = d.x * e.x + d.y * e.y;
    const int dd = d.x * d.x + d.y * d.y, ee = e.x * e.x + e.y * e.y;
    // The cosine between the nail and the line to the palm. With the bottom at (100, 100) and the
    // palm at (100, 200), a tip at (130, 140) scores 0.8 and one at (70, 60) scores -0.8.
    return static_cast<float>(dot / (std::sqrt(static_cast<double>(dd)) * std::sqrt(static_cast<double>(ee))));
  });
  ordered.push_back(pairs[first]);
  pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(first));
  // The reference stays the first pair throughout; later picks are not compared with their
  // predecessor.
  const LQIntPoint r = vec(ordered.front());
  const auto length = static_cast<float>(std::sqrt(static_cast<double>(r.x * r.x + r.y * r.y)));
  while (!pairs.empty()) {
    const size_t next = pickBest([&](const LQPointList& p) {
      const LQIntPoint d = vec(p);
      const auto dot = static_cast<float>(r.x * d.x + r.y * d.y);
      const int dd = d.x * d.x + d.y * d.y;
      return static_cast<float>(dot / (static_cast<double>(length) * std::sqrt(static_cast<double>(dd))));
    });
    ordered.push_back(pairs[next]);
    pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(next));
  }
  writeSortedPairs(ordered);
  return true;
}
