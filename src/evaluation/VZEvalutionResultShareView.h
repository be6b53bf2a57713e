#pragma once

#include <memory>
#include <vector>

#include "evaluation/EvalutionResultShareViewDelegate.h"
#include "kit/Forward.h"
#include "kit/views/View.h"

// The six share targets of the evaluation result page, two rows of three: 新浪微博, 微信好友,
// 微信朋友圈, QQ好友, QQ空间 and facebook.
class VZEvalutionResultShareView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  std::shared_ptr<EvalutionResultShareViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<EvalutionResultShareViewDelegate> d) { delegate_ = std::move(d); }
  // The buttons, by target index.
  const std::vector<std::shared_ptr<kit::Button>>& buttons() const { return buttons_; }

 private:
  std::weak_ptr<EvalutionResultShareViewDelegate> delegate_;
  std::vector<std::shared_ptr<kit::Button>> buttons_;
};
