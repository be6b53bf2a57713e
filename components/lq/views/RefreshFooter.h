#pragma once

#include "lq/views/RefreshComponent.h"

namespace lq {

// The load-more footer: a strip under the content. When a drag brings the end of the content
// into view it reads "正在加载数据" and runs the action; endRefreshing makes it idle again (from
// the no-more-data state too), endRefreshingWithNoMoreData shows "没有更多了哦" and stops it from
// loading until it is reset. A hidden footer loads nothing.
class RefreshFooter : public RefreshComponent {
 public:
  static std::shared_ptr<RefreshFooter> attachTo(const std::shared_ptr<kit::ScrollView>& scrollView, Action action);

  void beginRefreshing() override;
  void endRefreshing() override;
  void endRefreshingWithNoMoreData();
  void resetNoMoreData();

 protected:
  std::string textForState(RefreshState state) const override;
  void scrollViewOffsetChanged(kit::ScrollView& scrollView) override;
  void scrollViewDragChanged(kit::ScrollView& scrollView) override;

 private:
  bool reachedEnd(const kit::ScrollView& scrollView) const;
  void place(kit::ScrollView& scrollView);
};

}  // namespace lq
