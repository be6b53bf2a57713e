#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/views/View.h"
#include "ui/search/VZBaseSearchHeaderViewDelegate.h"

// A search field that takes no input: a grey rounded bar, 30 points high, with the magnifier and
// a centred hint. A tap anywhere on the bar tells the delegate. Setting the hint label's text
// lays the icon and the hint out again around the new text.
class VZBaseSearchHeaderView : public kit::View {
 public:
  virtual void initWithFrame(const kit::Rect& frame, const std::string& title);
  void initWithFrame(const kit::Rect& frame) override { initWithFrame(frame, ""); }

  std::shared_ptr<VZBaseSearchHeaderViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZBaseSearchHeaderViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::View>& backView() const { return backView_; }
  const std::shared_ptr<kit::ImageView>& searchIconView() const { return searchIconView_; }
  const std::shared_ptr<kit::Label>& tipLabel() const { return tipLabel_; }
  void searchTap();

 private:
  void setup(const std::string& title);
  // Lays the icon and the hint out for the hint's new text.
  void tipTextChanged(const std::string& text);

  double width_ = 0;
  std::weak_ptr<VZBaseSearchHeaderViewDelegate> delegate_;
  std::shared_ptr<kit::View> backView_;
  std::shared_ptr<kit::ImageView> searchIconView_;
  std::shared_ptr<kit::Label> tipLabel_;
};
