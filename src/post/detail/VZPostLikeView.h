#pragma once

#include <memory>
#include <vector>

#include "kit/Forward.h"
#include "kit/lists/ScrollView.h"
#include "kit/views/View.h"
#include "post/detail/VZPostLikeViewDelegate.h"

class VZFansItem;

// A likers strip: the title "我们也喜欢Ta" over a coloured band of up to five ringed avatars and
// an ellipsis when there are more.
class VZPostLikeView : public kit::View, public kit::ScrollViewDelegate {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  void setLikeData(const std::vector<std::shared_ptr<VZFansItem>>& likers);
  void onScrollTap();

  std::shared_ptr<VZPostLikeViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZPostLikeViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<kit::ScrollView>& scrollView() const { return scrollView_; }

 private:
  std::weak_ptr<VZPostLikeViewDelegate> delegate_;
  std::shared_ptr<kit::Label> nameLabel_;
  std::shared_ptr<kit::ScrollView> scrollView_;
  bool tapAdded_ = false;
};
