#pragma once

#include "lq/views/RefreshComponent.h"

namespace lq {

// The pull-to-refresh header: a strip above the content. Pulled down past its height it reads
// "松开立即刷新"; let go there, it stays open (the top inset grows by its height), reads
// "正在刷新数据" and runs the action. endRefreshing closes it again. It shows only while it is
// pulled into view or refreshing: at rest it stays hidden, also behind a translucent bar over the
// list's top and while the list springs back after a refresh.
class RefreshHeader : public RefreshComponent {
 public:
  // Makes a header, places it on the scroll view and returns it.
  static std::shared_ptr<RefreshHeader> attachTo(const std::shared_ptr<kit::ScrollView>& scrollView, Action action);

  void beginRefreshing() override;
  void endRefreshing() override;

 protected:
  std::string textForState(RefreshState state) const override;
  void scrollViewOffsetChanged(kit::ScrollView& scrollView) override;
  void scrollViewDragChanged(kit::ScrollView& scrollView) override;

 private:
  double pulledDistance(const kit::ScrollView& scrollView) const;
  void updateVisibility(const kit::ScrollView& scrollView);
  double insetAdded_ = 0;
};

}  // namespace lq
