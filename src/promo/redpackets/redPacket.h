#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

class customDelegate;
class RedCodeField;

// The red-packet block of an order confirmation: the red-packet row (a tap reports choseRedPacket),
// "总共优惠" and "还需支付" with the owner's amounts. On the owner's toggle it folds out an
// exchange-code field with "兑换" under the owner's code row, moving the rows below down and growing
// by 40 points; folding it in puts both back. While any block animates, a toggle is ignored.
class redPacket : public kit::View {
 public:
  static constexpr double kCodeEntryHeight = 40;
  static constexpr double kAnimationDuration = 0.2;

  void initWithFrame(const kit::Rect& frame) override;
  void selectRedPacket();
  // Opens or closes the code entry; the argument is the owner's toggle button.
  void inputCode(kit::Button& toggle);
  // "兑换": the field gives up the keyboard, then clickSureBtnAddRedCode to the delegate.
  void certainCode();
  // The field and its button, made on first use.
  const std::shared_ptr<RedCodeField>& codeField();
  const std::shared_ptr<kit::Button>& sureBtn();

  // Whether a block of the process is folding or unfolding its code entry.
  static bool isAnimating();

  std::shared_ptr<customDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<customDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::View>& codeLine() const { return codeLine_; }
  const std::shared_ptr<kit::Label>& needMore() const { return needMore_; }
  const std::shared_ptr<kit::Label>& needMoreMoney() const { return needMoreMoney_; }
  const std::shared_ptr<kit::Label>& codeLabel() const { return codeLabel_; }
  void setCodeLabel(std::shared_ptr<kit::Label> v) { codeLabel_ = std::move(v); }
  const std::shared_ptr<kit::Button>& codeButton() const { return codeButton_; }
  void setCodeButton(std::shared_ptr<kit::Button> v) { codeButton_ = std::move(v); }
  const std::shared_ptr<kit::ImageView>& arrowView() const { return arrowView_; }
  void setArrowView(std::shared_ptr<kit::ImageView> v) { arrowView_ = std::move(v); }

 private:
  void open();
  void close();
  static void moveDown(kit::View* view, double dy);

  std::weak_ptr<customDelegate> delegate_;
  std::shared_ptr<kit::Label> redPacketName_, totalCouponLabel_, needMore_, needMoreMoney_, codeLabel_;
  std::shared_ptr<kit::View> codeLine_;
  std::shared_ptr<kit::Button> codeButton_, sureBtn_;
  std::shared_ptr<kit::ImageView> arrowView_;
  std::shared_ptr<RedCodeField> codeField_;
};
