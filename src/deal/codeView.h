#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/views/View.h"

class consumeItem;
class customDelegate;

// One consumption code of a bought voucher: the code, its state and, while unused, the QR mark.
class codeView : public kit::View {
 public:
  using Handler = std::function<void(const std::string& secret)>;

  void initWithFrame(const kit::Rect& frame) override;
  // A given handler replaces the stored one.
  void dataWithObject(const std::shared_ptr<consumeItem>& item, Handler handler);
  void codeAction();

  // The state text of an `item_status`: empty for a state without one.
  static std::string stateText(int64_t status);

  const std::shared_ptr<kit::Label>& codeLabel() const { return codeLabel_; }
  const std::shared_ptr<kit::Label>& stateLabel() const { return stateLabel_; }
  const std::shared_ptr<kit::ImageView>& codeImageView() const { return codeImageView_; }
  const std::shared_ptr<kit::ImageView>& arrowView() const { return arrowView_; }
  const std::shared_ptr<kit::Control>& codeContrl() const { return codeContrl_; }
  const std::string& secret() const { return secret_; }
  std::shared_ptr<customDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<customDelegate> d) { delegate_ = std::move(d); }

 private:
  std::shared_ptr<kit::Label> codeLabel_, stateLabel_;
  std::shared_ptr<kit::ImageView> codeImageView_, arrowView_;
  std::shared_ptr<kit::Control> codeContrl_;
  std::string secret_;
  Handler handler_;
  std::weak_ptr<customDelegate> delegate_;
};
