// The countdown strip of the paying pages.
#include <gtest/gtest.h>

#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/core/RunLoop.h"
#include "kit/views/Animation.h"
#include "kit/views/Layer.h"
#include "kit/views/Window.h"
#include "pay/VZCountTimeView.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

// A test builds a strip with strip() and lets seconds pass with tick(). All strips of one test
// share the counter timeOuts, which their block raises.
class CountTime : public ::testing::Test {
 protected:
  std::shared_ptr<VZCountTimeView> strip(int64_t seconds) {
    auto view = kit::make<VZCountTimeView>();
    view->initWithFrame({0, 64, 375, 50}, seconds);
    // The block is set after the start, so a time-out already shown during initWithFrame finds
    // none to call.
    view->setTiemOutBlock([this] { ++timeOuts; });
    return view;
  }
  void tick(int times = 1) {
    for (int i = 0; i < times; ++i) lqtest::clock().advance(1);
  }
  int timeOuts = 0;
};

TEST_F(CountTime, CountsDownEachSecondAndTimesOutOnceAtZero) {
  auto view = strip(65);
  EXPECT_EQ(view->timeLabel()->text(), "支付剩余时间：01:05");
  EXPECT_EQ(view->backgroundColor(), colorWithHex(0xFF9AB1));
  tick();
  EXPECT_EQ(view->timeLabel()->text(), "支付剩余时间：01:04");
  tick(4);
  EXPECT_EQ(view->timeLabel()->text(), "支付剩余时间：01:00");
  tick();
  EXPECT_EQ(view->timeLabel()->text(), "支付剩余时间：00:59");
  // Six of the 65 seconds are gone and 59 remain, so 58 more leave 1, the last value before the
  // time-out.
  tick(58);
  EXPECT_EQ(view->timeLabel()->text(), "支付剩余时间：00:01");
  EXPECT_EQ(timeOuts, 0);
  tick();
  EXPECT_EQ(view->timeLabel()->text(), "订单支付超时");
  EXPECT_EQ(view->timeLabel()->textColor(), colorWithHex(0x666666));
  EXPECT_EQ(view->backgroundColor(), colorWithHex(0xE3E3E3));
  EXPECT_FALSE(view->timer());
  // Five seconds past the end would raise timeOuts again if anything still ran.
  tick(5);
  EXPECT_EQ(timeOuts, 1);

  auto long_ = strip(600);
  EXPECT_EQ(long_->timeLabel()->text(), "支付剩余时间：10:00");
  tick();
  EXPECT_EQ(long_->timeLabel()->text(), "支付剩余时间：09:59");
  // Minutes are not carried into hours: 6000 / 60 gives 100, shown with three digits.
  EXPECT_EQ(strip(6000)->timeLabel()->text(), "支付剩余时间：100:00");
}

TEST_F(CountTime, AStartAtZeroOrBelowShowsTheTimeOutAtOnceWithoutTheBlock) {
  for (int64_t seconds : {0, -1, -90}) {
    auto view = strip(seconds);
    EXPECT_EQ(view->timeLabel()->text(), "订单支付超时") << seconds;
    EXPECT_EQ(view->backgroundColor(), colorWithHex(0xE3E3E3)) << seconds;
    EXPECT_FALSE(view->timer()) << seconds;
    tick(3);
    EXPECT_EQ(view->timeLabel()->text(), "订单支付超时") << seconds;
  }
  EXPECT_EQ(timeOuts, 0);
}

TEST_F(CountTime, AStoppedCountdownStaysWhereItWas) {
  auto view = strip(5);
  tick(2);
  view->stopTimer();
  // Only 3 seconds were left, so ten more would reach zero and call the block if the timer still
  // ran.
  tick(10);
  EXPECT_EQ(view->timeLabel()->text(), "支付剩余时间：00:03");
  EXPECT_EQ(timeOuts, 0);
}

}  // namespace
