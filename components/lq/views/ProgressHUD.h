#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "kit/graphics/Color.h"
#include "kit/views/View.h"

namespace lq {

enum class ProgressHUDMode { Indeterminate = 0, CustomView = 1, Text = 2 };

// A progress panel over a view: it covers the view's bounds (catching its touches) and shows, in
// the middle, a panel with a spinner or a custom view. Shows and hides with a fade; can hide
// itself after a delay and leave its parent view when hidden. Main thread only.
class ProgressHUD : public kit::View {
 public:
  static constexpr double kFadeDuration = 0.3;

  ~ProgressHUD() override;
  // Covers the view's bounds; not added to it (the caller adds it).
  virtual void initWithView(const std::shared_ptr<kit::View>& view);

  ProgressHUDMode mode() const { return mode_; }
  void setMode(ProgressHUDMode mode);
  const std::shared_ptr<kit::View>& customView() const { return customView_; }
  void setCustomView(std::shared_ptr<kit::View> view);
  // The space between the panel's edge and what it shows.
  double margin() const { return margin_; }
  void setMargin(double margin);
  // The panel's colour (black at 0.8 unless set); the HUD's own background is the backdrop.
  kit::Color color() const { return color_; }
  void setColor(kit::Color color);
  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double r);
  bool removeFromSuperViewOnHide() const { return removeOnHide_; }
  void setRemoveFromSuperViewOnHide(bool remove) { removeOnHide_ = remove; }
  // Runs once the HUD has hidden.
  void setCompletionBlock(std::function<void()> block) { completion_ = std::move(block); }

  // The panel in the HUD's bounds.
  const std::shared_ptr<kit::View>& panel() const { return panel_; }

  void show(bool animated);
  void hide(bool animated);
  // Hides after the delay (seconds on the clock); a later hide or show cancels it.
  void hide(bool animated, double afterDelay);
  bool isShowing() const { return showing_; }

  void layoutSubviews() override;

 private:
  void finishHiding();
  void cancelDelayedHide();

  ProgressHUDMode mode_ = ProgressHUDMode::Indeterminate;
  std::shared_ptr<kit::View> customView_;
  std::shared_ptr<kit::View> panel_;
  std::shared_ptr<kit::View> indicator_;
  double margin_ = 20;
  kit::Color color_{0, 0, 0, 0.8};
  double cornerRadius_ = 10;
  bool removeOnHide_ = false;
  bool showing_ = false;
  std::function<void()> completion_;
};

}  // namespace lq
