#pragma once

#include <functional>
#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

// The sign-in hint under the phone block: "有甲漆坊账号,请登录", the last three characters a red
// underlined link; a tap on the link runs `lblock`.
class loginView : public kit::View {
 public:
  static constexpr const char* kText = "有甲漆坊账号,请登录";

  void initWithFrame(const kit::Rect& frame) override;
  // A missing block is ignored: the one set before stays.
  void setLblock(std::function<void()> block);
  // The link's action.
  void toLogin();

  const std::shared_ptr<kit::Label>& hintLabel() const { return hintLabel_; }
  const std::shared_ptr<kit::Button>& loginButton() const { return loginButton_; }

 private:
  std::shared_ptr<kit::Label> hintLabel_;
  std::shared_ptr<kit::Button> loginButton_;
  std::function<void()> lblock_;
};
