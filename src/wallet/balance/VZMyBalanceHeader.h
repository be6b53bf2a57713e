#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/views/View.h"
#include "lq/Forward.h"

// The balance block at the top of the balance page: the caption, the amount counting to the last
// balance set (whole fen shown as yuan), the merchant hint for merchant users, and the buttons
// "充值" and "提现". It makes itself 220 pt high.
class VZMyBalanceHeader : public kit::View {
 public:
  static constexpr double kHeight = 220;
  // How long the amount counts to a new balance.
  static constexpr double kCountDuration = 0.6;

  void initWithFrame(const kit::Rect& frame) override;

  // The balance in fen as the service sent it (a number or a decimal text of fen); anything
  // unreadable counts to 0.
  const std::optional<int64_t>& myBalance() const { return myBalance_; }
  void setMyBalance(int64_t fen);
  void setMyBalanceFrom(const nlohmann::json& value);

  // 0 for "充值", 1 for "提现".
  void setBalanceOperation(std::function<void(int64_t)> block) { balanceOperation_ = std::move(block); }
  void buttonClicked(const kit::Button& sender);

  const std::shared_ptr<kit::ImageView>& bgView() const { return bgView_; }
  const std::shared_ptr<lq::CountingLabel>& moneyLabel() const { return moneyLabel_; }
  const std::shared_ptr<kit::Label>& storeUserTipL() const { return storeUserTipL_; }
  const std::shared_ptr<kit::Button>& button_rechargeable() const { return button_rechargeable_; }
  const std::shared_ptr<kit::Button>& button_withdraw() const { return button_withdraw_; }

 private:
  std::shared_ptr<kit::ImageView> createImageViewWithName(const std::string& name, const kit::Rect& frame);
  std::shared_ptr<kit::Button> createButtonWithBgImage(const std::string& image, const std::string& title,
                                                       const kit::Rect& frame);
  std::shared_ptr<kit::View> createLineViewWithFrame(const kit::Rect& frame);

  std::shared_ptr<kit::ImageView> bgView_;
  std::shared_ptr<kit::Label> currentBalanceL_;
  std::shared_ptr<kit::Label> moneyLogoL_;
  std::shared_ptr<lq::CountingLabel> moneyLabel_;
  std::shared_ptr<kit::Label> storeUserTipL_;
  std::shared_ptr<kit::Button> button_rechargeable_;
  std::shared_ptr<kit::Button> button_withdraw_;
  std::optional<int64_t> myBalance_;
  std::function<void(int64_t)> balanceOperation_;
};
