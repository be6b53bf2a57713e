#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/controls/Button.h"
#include "kit/core/RunLoop.h"

// The button that asks for a verification code: once started it counts the seconds down,
// showing "N秒" and refusing touches, then shows its end title and takes touches again.
// Starting again while counting replaces the running count; leaving the window ends it.
class countDownButton : public kit::Button {
 public:
  static constexpr long kDefaultTimeout = 120;
  static constexpr const char* kIdleTitle = "获取验证码";

  ~countDownButton() override;

  long timeout() const { return timeout_; }
  // 0 is stored as 120.
  void setTimeout(long timeout) { timeout_ = timeout == 0 ? kDefaultTimeout : timeout; }
  void setEndTitle(std::optional<std::string> title) { endTitle_ = std::move(title); }
  bool start() const { return start_; }
  // YES starts the count; NO takes touches again and shows "获取验证码" (a running count goes on).
  void setStart(bool start);
  void startCountDown();
  bool isCounting() const { return timer_ != nullptr; }

  void didMoveToWindow() override;

 private:
  void tick();
  void finish();

  long timeout_ = 0;
  std::optional<std::string> endTitle_;
  bool start_ = false;
  std::shared_ptr<kit::Timer> timer_;
  bool wasInWindow_ = false;
};
