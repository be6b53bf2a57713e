#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "kit/Forward.h"
#include "kit/views/View.h"
#include "ui/controls/customDelegate.h"

// The reward card after a group-deal purchase: a money bag, "恭喜获得 甲漆坊奖励红包 ", a line of
// explanation, a grey separator and "分享到微信", which asks the delegate to share the packet.
// The frame's width sets the widths of the texts and the button; the card needs 156 points.
class getRed : public kit::View {
 public:
  static constexpr const char* kRewardName = "甲漆坊奖励红包";

  void initWithFrame(const kit::Rect& frame) override;
  // Fills the texts; the reward's name is always the application's own, whatever is passed.
  void getRedInfo(const nlohmann::json& info);
  // The button's action: asks the delegate, when there is one, to share.
  void shareRed();
  void drawRect(const kit::Rect& rect) override;
  bool drawsContent() const override { return true; }

  std::shared_ptr<customDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<customDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::Label>& redTitleLabel() const { return redTitleLabel_; }
  const std::shared_ptr<kit::Label>& redDetailLabel() const { return redDetailLabel_; }
  const std::shared_ptr<kit::Button>& shareToWXBtn() const { return shareToWXBtn_; }

 private:
  std::weak_ptr<customDelegate> delegate_;
  std::shared_ptr<kit::Label> redTitleLabel_;
  std::shared_ptr<kit::Label> redDetailLabel_;
  std::shared_ptr<kit::Button> shareToWXBtn_;
};
