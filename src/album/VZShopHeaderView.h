#pragma once

#include <memory>

#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/views/View.h"

// Told of the header's rows.
class HeaderViewDelegate {
 public:
  virtual ~HeaderViewDelegate() = default;
  virtual void onPlaceClick() {}
  virtual void onPhoneClick() {}
  virtual void onUserHeaderTap() {}
};

// A small white header panel: type 1 shows an album's description on one line; type 0 has an
// address row and a phone row that report taps to the delegate. The owner sets the texts.
class VZShopHeaderView : public kit::View {
 public:
  virtual void initWithFrame(const kit::Rect& frame, int headerType);
  using kit::View::initWithFrame;

  void placeBtnAction();
  void phoneBtnAction();
  void onUserHeaderTap();

  std::shared_ptr<HeaderViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<HeaderViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::View>& topView() const { return topView_; }
  const std::shared_ptr<kit::View>& bottomView() const { return bottomView_; }
  const std::shared_ptr<kit::Label>& collectDes() const { return collectDes_; }
  const std::shared_ptr<kit::Label>& placeLabel() const { return placeLabel_; }
  const std::shared_ptr<kit::Label>& phoneLabel() const { return phoneLabel_; }
  const std::shared_ptr<kit::Button>& placeBtn() const { return placeBtn_; }

 private:
  void customView();

  int headerType_ = 0;
  std::weak_ptr<HeaderViewDelegate> delegate_;
  std::shared_ptr<kit::View> topView_, bottomView_;
  std::shared_ptr<kit::ImageView> placeImage_, phoneImage_;
  std::shared_ptr<kit::Label> placeLabel_, phoneLabel_, collectDes_;
  std::shared_ptr<kit::Button> placeBtn_, phoneBtn_;
};
