#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "kit/Forward.h"
#include "kit/controls/TextField.h"
#include "ui/base/VZBaseVC.h"

class VZPayService;
class VZRechargebleCardItem;

// "兑换": redeems the serial code of a recharge card. The request carries the code (upper-cased,
// blanks removed), a time stamp, the user id and its own signature "lq_sign" over them, the API
// version, the device and the shared redeem constant. One request at a time: "提交" and the
// return key send nothing while one is outstanding. The redeemed card opens the success page.
class VZExchangeVC : public VZBaseVC, public kit::TextFieldDelegate {
 public:
  // "提交" needs this many characters.
  static constexpr int64_t kMinimumCodeLength = 16;

  int64_t rechargeCardsFromType() const { return rechargeCardsFromType_; }
  void setRechargeCardsFromType(int64_t type) { rechargeCardsFromType_ = type; }

  void viewDidLoad() override;
  void createModel() override;
  PageAppearance pageAppearance() const override;

  // The redeem request's parameters for the field's text, computed anew: "secret_code", "ts",
  // "user_id", "lq_sign".
  nlohmann::json getParams() const;
  // The same for a typed code, signed for the signed-in user at the clock's time.
  static nlohmann::json paramsForCode(const std::string& typed);
  // The text that "lq_sign" is the MD5 of, for the code and time stamp given.
  static std::string signatureText(const std::string& code, int64_t ts, const std::string& userId);
  // The code as it is sent: upper case, every blank (" ") removed.
  static std::string cleanCode(const std::string& typed);

  void summitCode();
  void codeFieldTextChanged(kit::TextField& field);
  void buySucceed(const std::shared_ptr<VZRechargebleCardItem>& card);
  bool textFieldShouldReturn(kit::TextField& field) override;

  const std::shared_ptr<kit::TextField>& codeField();
  const std::shared_ptr<kit::Button>& summitBtn();

 private:
  int64_t rechargeCardsFromType_ = 0;
  std::shared_ptr<VZPayService> payService_;
  std::shared_ptr<kit::TextField> codeField_;
  std::shared_ptr<kit::Button> summitBtn_;
  bool redeeming_ = false;
};
