#pragma once

#include <array>
#include <vector>

#include "kit/core/Geometry.h"

// Keeps each drawn nail on its own finger from frame to frame. Five slots (the smoother's five
// filters) each follow one finger: the tips detected in a frame are matched to the slots by
// position (nearest first, each tip within half the distance to its nearest neighbour), a tip that
// matches none takes a free slot, whose filter starts afresh there, and a slot whose finger is not
// found keeps its nail where it was drawn last and fades it out over a few frames instead of
// following another finger or the parking point. A finger is drawn once it has been found in
// kConfirmFrames frames in a row: a tip that shows in one frame alone is no finger. Use from one
// thread.
class VZNailTracker {
 public:
  static constexpr int kSlots = 5;
  static constexpr int kFadeFrames = 5;
  static constexpr int kConfirmFrames = 2;

  // One frame's matching: the detected tip each slot follows (-1: none) and the slots whose finger
  // is new, whose filters are to start afresh.
  struct Step {
    std::array<int, kSlots> source{-1, -1, -1, -1, -1};
    std::array<bool, kSlots> restart{};
  };
  // A nail to draw: on a finger found in this frame (source, the detected tip's index) or fading
  // where its finger was last seen (source -1, opacity below 1).
  struct Nail {
    int slot = 0;
    int id = 0;  // the finger's track: a new one whenever the slot takes a new finger
    int source = -1;
    kit::Point point, base;
    float angle = 0;
    float opacity = 1;
  };

  // Matches the first `count` tips (at most five are followed); `frameLongSide` bounds the
  // distance a lone tip may move from one frame to the next.
  Step match(const std::vector<kit::Point>& tips, size_t count, double frameLongSide);
  // Where slot k's nail is held: its last drawn point, while it fades.
  bool live(int k) const { return slots_[k].live; }
  kit::Point held(int k) const { return slots_[k].point; }
  // The nails of the frame matched by `step`, in slot order: `smoothed` holds each slot's point
  // (the filters' estimates, or the tips themselves), `angles` and `bases` the detection's lists.
  std::vector<Nail> update(const Step& step, const std::vector<kit::Point>& smoothed,
                           const std::vector<kit::Point>& tips, const std::vector<float>& angles,
                           const std::vector<kit::Point>& bases);
  // Forgets every finger (no hand, or the warm-up starts again).
  void clear();

 private:
  struct Slot {
    bool live = false;
    int id = 0;
    int lost = 0;    // frames since its finger was last found
    int seen = 0;    // frames in a row its finger was found, up to the last
    kit::Point tip;  // the finger's last detected tip
    kit::Point point, base;
    float angle = 0;
  };
  std::array<Slot, kSlots> slots_;
  int nextId_ = 1;
};
