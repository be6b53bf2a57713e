#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tryon/pipeline/VZNailTracker.h"

namespace {

// One frame through the tracker as the frame loop runs it, the smoother passing the points through.
std::vector<VZNailTracker::Nail> step(VZNailTracker& tracker, const std::vector<kit::Point>& tips,
                                      VZNailTracker::Step* matched = nullptr) {
  const auto s = tracker.match(tips, tips.size(), 1280);
  std::vector<kit::Point> five;
  for (int k = 0; k < VZNailTracker::kSlots; ++k)
    five.push_back(s.source[k] >= 0 ? tips[s.source[k]] : tracker.held(k));
  std::vector<float> angles;
  std::vector<kit::Point> bases;
  for (size_t i = 0; i < tips.size(); ++i) angles.push_back(10.0f * i), bases.push_back({tips[i].x + 40, tips[i].y});
  if (matched) *matched = s;
  return tracker.update(s, five, tips, angles, bases);
}

const kit::Point A{300, 200}, B{360, 190}, C{420, 200}, D{480, 215};

// Fingers found in two frames in a row are drawn.
std::vector<VZNailTracker::Nail> known(VZNailTracker& tracker, const std::vector<kit::Point>& tips) {
  EXPECT_TRUE(step(tracker, tips).empty()) << "a tip seen once is drawn only when it is seen again";
  return step(tracker, tips);
}

kit::Point moved(kit::Point p, double dx) {
  return {p.x + dx, p.y + dx / 2};
}

TEST(NailTracker, EachSlotKeepsItsFingerWhateverOrderTheTipsComeIn) {
  struct Case {
    const char* name;
    std::vector<kit::Point> second;
    std::vector<kit::Point> expected;  // slot by slot
  } cases[] = {
      {"reversed", {moved(C, 3), moved(B, 3), moved(A, 3)}, {moved(A, 3), moved(B, 3), moved(C, 3)}},
      {"rotated", {moved(B, -4), moved(C, -4), moved(A, -4)}, {moved(A, -4), moved(B, -4), moved(C, -4)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VZNailTracker tracker;
    const auto first = known(tracker, {A, B, C});
    VZNailTracker::Step s;
    const auto nails = step(tracker, c.second, &s);
    ASSERT_EQ(nails.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(nails[k].point, c.expected[k]) << k;
      EXPECT_EQ(nails[k].id, first[k].id) << k;
      EXPECT_FALSE(s.restart[k]) << k;
      // The angle and base are those of the tip the slot follows.
      EXPECT_EQ(nails[k].base, (kit::Point{c.second[nails[k].source].x + 40, c.second[nails[k].source].y}));
      EXPECT_FLOAT_EQ(nails[k].angle, 10.0f * nails[k].source);
    }
  }
}

TEST(NailTracker, ALostFingersNailFadesWhereItWasThenItsSlotIsFree) {
  VZNailTracker tracker;
  known(tracker, {A, B, C});
  for (int frame = 0; frame < VZNailTracker::kFadeFrames; ++frame) step(tracker, {A, B, C});
  float last = 1;
  for (int frame = 1; frame <= VZNailTracker::kFadeFrames; ++frame) {
    const auto nails = step(tracker, {moved(A, frame), moved(C, frame)});
    ASSERT_EQ(nails.size(), 3u) << frame;
    EXPECT_EQ(nails[1].source, -1);
    EXPECT_EQ(nails[1].point, B) << "held, not following another finger";
    EXPECT_LT(nails[1].opacity, last);
    EXPECT_GT(nails[1].opacity, 0);
    last = nails[1].opacity;
    EXPECT_EQ(nails[0].point, moved(A, frame));
    EXPECT_EQ(nails[2].point, moved(C, frame));
    EXPECT_EQ(nails[2].opacity, 1);
  }
  const auto gone = step(tracker, {moved(A, 6), moved(C, 6)});
  ASSERT_EQ(gone.size(), 2u);
  EXPECT_EQ(gone[1].slot, 2);
  // A new finger takes the freed slot, with its filter started afresh and a track of its own,
  // and is drawn from its second frame on.
  VZNailTracker::Step s;
  EXPECT_EQ(step(tracker, {moved(A, 7), moved(C, 7), D}, &s).size(), 2u);
  EXPECT_EQ(s.source[1], 2);
  EXPECT_TRUE(s.restart[1]);
  EXPECT_FALSE(s.restart[0]);
  const auto back = step(tracker, {moved(A, 8), moved(C, 8), D}, &s);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[1].point, D);
  EXPECT_FALSE(s.restart[1]);
  EXPECT_NE(back[1].id, gone[0].id);
  EXPECT_NE(back[1].id, gone[1].id);
}

TEST(NailTracker, ALostFingersNailFadesNoLongerThanItWasDrawn) {
  // A tip drawn in a frame or two was as likely no finger at all: its nail goes as quickly.
  struct Case {
    int seen;   // frames in a row the finger was found before it was lost
    int fades;  // frames its nail is then drawn fading
  } cases[] = {{1, 0},
               {2, 1},
               {3, 2},
               {VZNailTracker::kFadeFrames + 1, VZNailTracker::kFadeFrames},
               {VZNailTracker::kFadeFrames + 20, VZNailTracker::kFadeFrames}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seen);
    VZNailTracker tracker;
    for (int frame = 0; frame < c.seen; ++frame) step(tracker, {A, C});
    int fading = 0;
    for (int frame = 0; frame < VZNailTracker::kFadeFrames + 2; ++frame) {
      const auto nails = step(tracker, {A});
      for (const auto& n : nails) {
        if (n.source < 0) {
          ++fading;
          EXPECT_EQ(n.point, C);
        }
      }
    }
    EXPECT_EQ(fading, c.fades);
  }
}

TEST(NailTracker, AFingerFoundAgainOrJumpingToAnotherPlaceStartsAfresh) {
  struct Case {
    const char* name;
    std::vector<kit::Point> gap, again;  // the frame after the fingers are known, and the next
    bool sameTrack;                      // the finger's slot keeps its track
    bool drawnAgain;                     // and draws it at once
  } cases[] = {
      // Missed for one frame, found again where it was: the same finger, its filter restarted.
      {"found again", {A, C}, {A, B, C}, true, true},
      // Its tip jumps halfway to a neighbour: another finger (or a wrong tip), never smoothed in.
      {"jumped", {A, C}, {A, {B.x + 35, B.y}, C}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VZNailTracker tracker;
    const auto first = known(tracker, {A, B, C});
    step(tracker, c.gap);
    VZNailTracker::Step s;
    const auto nails = step(tracker, c.again, &s);
    int slot = -1;
    for (int k = 0; k < VZNailTracker::kSlots; ++k)
      if (s.source[k] == 1) slot = k;
    ASSERT_GE(slot, 0);
    EXPECT_TRUE(s.restart[slot]);
    bool drawn = false;
    for (const auto& n : nails)
      if (n.source == 1) {
        drawn = true;
        EXPECT_EQ(n.point, c.again[1]);
        EXPECT_EQ(n.id, first[1].id);
      }
    EXPECT_EQ(drawn, c.drawnAgain);
    // Seen once more, it is drawn either way: on its old track or on a new one.
    bool next = false;
    for (const auto& n : step(tracker, c.again))
      if (n.source == 1) {
        next = true;
        EXPECT_EQ(n.id == first[1].id, c.sameTrack);
      }
    EXPECT_TRUE(next);
  }
}

TEST(NailTracker, WithEverySlotTakenANewFingerReplacesTheOneLostLongest) {
  VZNailTracker tracker;
  const kit::Point E{540, 230}, F{200, 300};
  known(tracker, {A, B, C, D, E});
  step(tracker, {A, C, D});     // B and E lost
  step(tracker, {A, C, D, E});  // E back: B lost for two frames
  VZNailTracker::Step s;
  step(tracker, {A, C, D, E, F}, &s);
  EXPECT_EQ(s.source[1], 4) << "F takes B's slot";
  const auto nails = step(tracker, {A, C, D, E, F}, &s);
  ASSERT_EQ(nails.size(), 5u);
  EXPECT_EQ(nails[1].point, F);
}

}  // namespace
