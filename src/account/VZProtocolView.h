#pragma once

#include <memory>

#include "account/protocolSelectDelegate.h"
#include "kit/Forward.h"
#include "kit/views/View.h"

// The agreement line: "点击-确定,即表示您同意" followed by the link "《甲漆坊平台用户隐私协议》",
// always 30 points high. A tap on the link asks the delegate to show the agreement.
class VZProtocolView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;

  std::shared_ptr<protocolSelectDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<protocolSelectDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::Label>& agreeLabel() const { return agreeLabel_; }
  const std::shared_ptr<kit::Button>& linkButton() const { return linkButton_; }

  void showProtocol();

 private:
  std::weak_ptr<protocolSelectDelegate> delegate_;
  std::shared_ptr<kit::Label> agreeLabel_;
  std::shared_ptr<kit::Button> linkButton_;
};
