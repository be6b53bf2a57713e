#include <gtest/gtest.h>

#include "kit/controls/Label.h"
#include "kit/lists/ScrollView.h"
#include "kit/views/Input.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

class RefreshControls : public ::testing::Test {
 protected:
  void SetUp() override {
    list = kit::make<kit::ScrollView>();
    list->initWithFrame({0, 0, 320, 480});
    list->setContentSize({320, 1000});
  }
  // A finger pulling the content down (positive) or pushing it up (negative) by `dy` points.
  void drag(double dy) { list->dragForTests({0, dy}); }

  std::shared_ptr<kit::ScrollView> list;
  int headerRuns = 0, footerRuns = 0;
};

TEST_F(RefreshControls, HeaderPulledPastItsHeightRefreshesOnceAndEndsClosed) {
  auto header = lq::RefreshHeader::attachTo(list, [this] { ++headerRuns; });
  EXPECT_EQ(header->superview(), list);
  EXPECT_EQ(header->stateText(), "下拉可以刷新");

  drag(40);  // not far enough
  EXPECT_EQ(headerRuns, 0);
  EXPECT_EQ(header->state(), lq::RefreshState::Idle);
  lqtest::clock().advance(1);

  drag(120);
  lqtest::clock().advance(0.1);  // let go: the list springs back and the header opens
  EXPECT_EQ(headerRuns, 1);
  EXPECT_TRUE(header->isRefreshing());
  EXPECT_EQ(header->stateLabel()->text(), "正在刷新数据");
  EXPECT_DOUBLE_EQ(list->contentInset().top, lq::RefreshComponent::kHeight) << "stays open while refreshing";

  header->beginRefreshing();
  EXPECT_EQ(headerRuns, 1) << "a running refresh is not started again";

  header->endRefreshing();
  lqtest::clock().advance(1);
  EXPECT_EQ(header->state(), lq::RefreshState::Idle);
  EXPECT_DOUBLE_EQ(list->contentInset().top, 0);
  EXPECT_DOUBLE_EQ(list->contentOffset().y, 0);
}

// Under a 64-point bar: at rest the header (above the content, behind the bar) is hidden; it shows
// while a finger pulls it into view and while refreshing, not while the list springs back.
TEST_F(RefreshControls, HeaderShowsOnlyWhilePulledIntoViewOrRefreshing) {
  auto window = lqtest::keyWindow();
  window->addSubview(list);
  list->setContentInset({64, 0, 0, 0});
  list->setContentOffset({0, -64});
  auto header = lq::RefreshHeader::attachTo(list, [this] { ++headerRuns; });
  EXPECT_TRUE(header->isHidden()) << "at rest";

  auto finger = kit::input::touchDown({160, 200});
  kit::input::touchMove(finger, {160, 215});
  kit::input::touchMove(finger, {160, 230});
  EXPECT_FALSE(header->isHidden()) << "pulled 30 points into view";
  kit::input::touchUp(finger);
  EXPECT_TRUE(header->isHidden()) << "let go short of refreshing: it springs back hidden";
  lqtest::clock().advance(1);
  EXPECT_EQ(headerRuns, 0);

  header->beginRefreshing();
  EXPECT_FALSE(header->isHidden());
  EXPECT_EQ(header->stateLabel()->text(), "正在刷新数据");
  header->endRefreshing();
  EXPECT_TRUE(header->isHidden()) << "ended: not shown while the list closes over it";
  lqtest::clock().advance(1);
  EXPECT_DOUBLE_EQ(list->contentOffset().y, -64);
  EXPECT_TRUE(header->isHidden());
  window->setHidden(true);
}

TEST_F(RefreshControls, FooterLoadsAtTheEndOnlyWhileIdleAndVisible) {
  auto footer = lq::RefreshFooter::attachTo(list, [this] { ++footerRuns; });
  EXPECT_EQ(footer->stateText(), "") << "no text when idle";

  drag(100);  // a pull at the top is no load
  lqtest::clock().advance(1);
  EXPECT_EQ(footerRuns, 0);

  drag(-200);  // halfway down the content
  lqtest::clock().advance(1);
  EXPECT_EQ(footerRuns, 0);

  drag(-400);  // to the end
  EXPECT_EQ(footerRuns, 1);
  EXPECT_EQ(footer->stateText(), "正在加载数据");
  lqtest::clock().advance(1);
  drag(-50);
  EXPECT_EQ(footerRuns, 1) << "a load in progress is not started again";

  footer->endRefreshingWithNoMoreData();
  EXPECT_EQ(footer->stateLabel()->text(), "没有更多了哦");
  lqtest::clock().advance(1);
  drag(-50);
  EXPECT_EQ(footerRuns, 1) << "no more data: nothing loads";

  footer->endRefreshing();  // ending returns it from no-more-data to idle
  EXPECT_EQ(footer->state(), lq::RefreshState::Idle);
  footer->setHidden(true);
  lqtest::clock().advance(1);
  drag(-50);
  EXPECT_EQ(footerRuns, 1) << "a hidden footer loads nothing";

  footer->setHidden(false);
  lqtest::clock().advance(1);
  drag(-50);
  EXPECT_EQ(footerRuns, 2);

  footer->endRefreshingWithNoMoreData();
  footer->resetNoMoreData();
  EXPECT_EQ(footer->state(), lq::RefreshState::Idle);
}

TEST_F(RefreshControls, ControlsDetachWhenReleasedAndNeverKeepTheirOwner) {
  auto owner = std::make_shared<int>(0);
  std::weak_ptr<int> weakOwner = owner;
  {
    auto header = lq::RefreshHeader::attachTo(list, [weakOwner] {
      if (auto o = weakOwner.lock()) ++*o;
    });
    header->removeFromSuperview();
  }
  owner.reset();
  EXPECT_TRUE(weakOwner.expired());
  drag(120);  // the released header's observers are gone: nothing runs, nothing crashes
  lqtest::clock().advance(1);
  SUCCEED();
}

}  // namespace
