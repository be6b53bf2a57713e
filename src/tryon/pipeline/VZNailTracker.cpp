#include "tryon/pipeline/VZNailTracker.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {
double distance(kit::Point a, kit::Point b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}
// A tip alone in its frame may move this share of the frame's long side and still be its finger.
constexpr double kLoneTipReach = 0.05;
}  // namespace

VZNailTracker::Step VZNailTracker::match(const std::vector<kit::Point>& tips, size_t count, double frameLongSide) {
  Step step;
  count = std::min(count, tips.size());
  // A tip is its slot's finger while it lies nearer to it than to the neighbouring fingers.
  std::vector<double> reach(count, kLoneTipReach * frameLongSide);
  for (size_t i = 0; i < count; ++i)
    for (size_t j = 0; j < count; ++j)
      if (j != i) reach[i] = std::min(reach[i], 0.5 * distance(tips[i], tips[j]));
  std::vector<std::tuple<double, int, int>> pairs;  // distance, slot, tip
  for (int k = 0; k < kSlots; ++k) {
    if (!slots_[k].live) continue;
    for (size_t i = 0; i < count; ++i) {
      const double d = distance(slots_[k].tip, tips[i]);
      if (d <= reach[i]) pairs.emplace_back(d, k, static_cast<int>(i));
    }
  }
  std::sort(pairs.begin(), pairs.end());
  std::vector<bool> taken(count, false);
  for (const auto& [d, k, i] : pairs) {
    if (step.source[k] >= 0 || taken[i]) continue;
    step.source[k] = i;
    taken[i] = true;
    // A finger found again after frames without it starts its filter afresh.
    step.restart[k] = slots_[k].lost > 0;
    slots_[k].lost = 0;
    ++slots_[k].seen;
  }
  // A lost finger fades, over no more frames than its nail was drawn: a tip drawn in a frame or two
  // was as likely no finger at all. One not yet drawn is forgotten.
  for (int k = 0; k < kSlots; ++k)
    if (slots_[k].live && step.source[k] < 0 &&
        (++slots_[k].lost > std::min(kFadeFrames, slots_[k].seen - kConfirmFrames + 1) ||
         slots_[k].seen < kConfirmFrames))
      slots_[k].live = false;
  // New fingers take the free slots, then those of the fingers lost longest.
  for (size_t i = 0; i < count; ++i) {
    if (taken[i]) continue;
    int best = -1;
    for (int k = 0; k < kSlots; ++k) {
      if (step.source[k] >= 0) continue;
      if (!slots_[k].live) {
        best = k;
        break;
      }
      if (best < 0 || slots_[k].lost > slots_[best].lost) best = k;
    }
    if (best < 0) break;
    step.source[best] = static_cast<int>(i);
    step.restart[best] = true;
    slots_[best] = Slot{};
    slots_[best].live = true;
    slots_[best].id = nextId_++;
    slots_[best].seen = 1;
    taken[i] = true;
  }
  return step;
}

std::vector<VZNailTracker::Nail> VZNailTracker::update(const Step& step, const std::vector<kit::Point>& smoothed,
                                                       const std::vector<kit::Point>& tips,
                                                       const std::vector<float>& angles,
                                                       const std::vector<kit::Point>& bases) {
  std::vector<Nail> nails;
  for (int k = 0; k < kSlots; ++k) {
    Slot& s = slots_[k];
    if (!s.live) continue;
    const int i = step.source[k];
    if (i >= 0) {
      if (static_cast<size_t>(i) >= tips.size() || static_cast<size_t>(i) >= angles.size()) {
        s.live = false;
        continue;
      }
      s.tip = tips[i];
      s.point = static_cast<size_t>(k) < smoothed.size() ? smoothed[k] : tips[i];
      s.base = static_cast<size_t>(i) < bases.size() ? bases[i] : tips[i];
      s.angle = angles[i];
    }
    if (s.seen < kConfirmFrames) continue;
    Nail n;
    n.slot = k, n.id = s.id, n.source = i, n.point = s.point, n.base = s.base, n.angle = s.angle;
    n.opacity = i >= 0 ? 1.0f : 1.0f - static_cast<float>(s.lost) / (kFadeFrames + 1);
    nails.push_back(n);
  }
  return nails;
}

void VZNailTracker::clear() {
  for (auto& s : slots_) s = Slot{};
}
