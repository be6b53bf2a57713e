#include <gtest/gtest.h>

#include "vision/LQInterface.h"

namespace {

LQPointList pair(int tx, int ty, int bx = 0, int by = 0) {
  return {{tx, ty}, {bx, by}};
}

std::vector<kit::Point> tips(const LQInterface& li) {
  return *li.getNailsPosition_test();
}

TEST(VisionMatching, FlagOneChoosesTheNailTargets) {
  auto li = kit::make<LQInterface>();
  std::vector<LQPointList> six{pair(1, 60), pair(2, 50), pair(3, 40), pair(4, 30), pair(5, 20), pair(6, 10)};
  EXPECT_TRUE(li->MatchTarget(six, {1, -1, 1, 1, 1, 1}, {0, 0}));
  EXPECT_TRUE(li->isFingerDetected());
  EXPECT_EQ(tips(*li), (std::vector<kit::Point>{{3, 180}, {9, 120}, {12, 90}, {15, 60}, {18, 30}}));
  EXPECT_TRUE(li->MatchTarget({six[0], six[1], six[2], six[3]}, {1, -1, 1, 1}, {0, 0}));
  EXPECT_FALSE(li->isFingerDetected());
  EXPECT_EQ(tips(*li).size(), 3u);
  // Different lengths change nothing.
  EXPECT_FALSE(li->MatchTarget(six, {1, 1}, {0, 0}));
  EXPECT_EQ(tips(*li).size(), 3u);
  EXPECT_TRUE(li->MatchTarget({}, {}, {0, 0}));
  EXPECT_TRUE(tips(*li).empty());
  EXPECT_FALSE(li->isFingerDetected());
  // No limit: six chosen give six tips.
  li->MatchTarget(six, std::vector<int32_t>(6, 1), {0, 0});
  EXPECT_EQ(tips(*li).size(), 6u);
}

TEST(VisionMatching, TipsAreSortedByHeightAndScaledToFramePixels) {
  auto li = kit::make<LQInterface>();
  li->sendPositionData({pair(1, 3, 10, 11), pair(2, 3, 20, 21), pair(7, 9, 30, 31)});
  EXPECT_EQ(tips(*li), (std::vector<kit::Point>{{21, 27}, {6, 9}, {3, 9}}));
  EXPECT_EQ(*li->getNailsBottom_test(), (std::vector<kit::Point>{{90, 93}, {60, 63}, {30, 33}}));
  // The arrays are the facade's own and are refilled in place.
  auto kept = li->getNailsPosition_test();
  li->sendPositionData({pair(1, 1)});
  EXPECT_EQ(kept->size(), 1u);
}

TEST(VisionMatching, DefaultNailPositionsFollowTheFrameHeight) {
  auto li = kit::make<LQInterface>();
  li->setImageHeight(720);
  li->OriginalPosition();
  const std::vector<LQPointList> expected{pair(180, 216, 223, 180), pair(53, 156, 156, 143), pair(33, 110, 151, 105),
                                          pair(46, 63, 153, 63), pair(90, 88, 156, 26)};
  EXPECT_EQ(li->nails(), expected);
  li->setImageHeight(0);
  li->OriginalPosition();
  EXPECT_EQ(li->nails()[0][0], (LQIntPoint{180, -23}));
}

TEST(VisionMatching, StoredNailsTakeTheFirstCandidateInTheirWindow) {
  auto li = kit::make<LQInterface>();
  li->setImageHeight(720);
  li->OriginalPosition();  // nail 0 at (180, 216)
  EXPECT_FALSE(li->MatchTarget({pair(200, 216), pair(180, 266), pair(199, 265)}));
  // One matched, the others fill up; all come out sorted by height.
  EXPECT_EQ(tips(*li), (std::vector<kit::Point>{{540, 798}, {597, 795}, {600, 648}}));
  EXPECT_FALSE(li->isFingerDetected());

  const std::vector<LQPointList> five{pair(180, 216), pair(53, 156), pair(33, 110), pair(46, 63), pair(90, 88)};
  for (auto [candidate, all] : {std::pair{pair(199, 265), true}, {pair(200, 216), false}, {pair(180, 266), false}}) {
    EXPECT_EQ(li->MatchTarget({five[1], five[2], five[3], five[4], candidate}), all);
    EXPECT_EQ(tips(*li).size(), 5u);
  }
  EXPECT_TRUE(li->MatchTarget({five[4], five[3], five[2], five[1], five[0], pair(300, 300)}));
  EXPECT_TRUE(li->isFingerDetected());
  EXPECT_EQ(tips(*li).size(), 5u);
  // One candidate in the windows of nails 1 and 2 goes to nail 1 only.
  EXPECT_FALSE(li->MatchTarget({pair(40, 130)}));
  EXPECT_EQ(tips(*li).size(), 1u);
}

TEST(VisionMatching, OrderByFingerDirection) {
  auto li = kit::make<LQInterface>();
  EXPECT_FALSE(li->sendPositionData({}, {0, 0}));
  EXPECT_TRUE(li->sendPositionData({pair(10, 20, 30, 40)}, {0, 0}));
  EXPECT_EQ(tips(*li), (std::vector<kit::Point>{{30, 60}}));
  EXPECT_EQ(*li->getNailsBottom_test(), (std::vector<kit::Point>{{90, 120}}));
  // First the pair pointing most towards the palm (at the origin); then by agreement with it.
  EXPECT_TRUE(li->sendPositionData({pair(50, 0, 50, 10), pair(0, 50, 10, 50), pair(0, 40, 10, 45)}, {0, 50}));
  EXPECT_EQ(tips(*li), (std::vector<kit::Point>{{0, 150}, {0, 120}, {150, 0}}));
  // A zero-length direction never wins; the later of equal values does.
  EXPECT_TRUE(li->sendPositionData({pair(5, 5, 5, 5), pair(1, 0, 1, 9), pair(2, 0, 2, 9)}, {0, 100}));
  EXPECT_EQ(tips(*li).front(), (kit::Point{6, 0}));
}

}  // namespace
