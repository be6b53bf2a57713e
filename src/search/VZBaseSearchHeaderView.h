#pragma once

#include <memory>
#include <string>

#include "kit/views/View.h"
#include "search/VZBaseSearchHeaderViewDelegate.h"

namespace kit {
class Label;
class ImageView;
}  // namespace kit

// The search field of a navigation bar: a rounded white box with a search mark and a grey
// title; a tap anywhere on it tells the delegate.
class VZBaseSearchHeaderView : public kit::View {
 public:
  virtual void initWithFrame(const kit::Rect& frame, const std::string& title);
  void initWithFrame(const kit::Rect& frame) override { initWithFrame(frame, ""); }

  std::shared_ptr<VZBaseSearchHeaderViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZBaseSearchHeaderViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  void onTap();

 private:
  std::weak_ptr<VZBaseSearchHeaderViewDelegate> delegate_;
  std::shared_ptr<kit::Label> titleLabel_;
  std::shared_ptr<kit::ImageView> icon_;
};
