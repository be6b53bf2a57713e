#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

// The refund way: "退款方式:" "原路返回" over the delay note, in a white rounded block 45 high.
class drawbackType : public kit::View {
 public:
  static constexpr double kHeight = 45;

  void initWithFrame(const kit::Rect& frame) override;

  const std::shared_ptr<kit::Label>& backType() const { return backType_; }
  const std::shared_ptr<kit::Label>& backdetail() const { return backdetail_; }

 private:
  std::shared_ptr<kit::Label> backType_;
  std::shared_ptr<kit::Label> backdetail_;
};

// A white rounded row inviting the user to apply for a refund: "申请退款" and a grey arrow.
class refoundView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;

  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<kit::View>& arrowView() const { return arrowView_; }

 private:
  std::shared_ptr<kit::Label> titleLabel_;
  std::shared_ptr<kit::View> arrowView_;
};

// The finished-state badge: the "finish" picture centred on a soft white glow.
class finishView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  bool drawsContent() const override { return true; }
  void drawRect(const kit::Rect& rect) override;

  const std::shared_ptr<kit::View>& badgeView() const { return badgeView_; }

 private:
  std::shared_ptr<kit::View> badgeView_;
};
