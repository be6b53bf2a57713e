#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/graphics/Color.h"
#include "kit/views/View.h"
#include "ui/share/VZShareHiding.h"

class ButtonView;

// The bottom share sheet: over the reference view a dim, and a panel sliding up with the title,
// a grid of targets (70 points each, 27 points free at both sides, 82 points a row) and the
// cancel strip. A tap on a target runs its handler and closes the sheet; cancel, a tap anywhere
// else and (with useGesturer) a downward swipe close it without a handler. Every showing builds
// the panel anew and places the same targets in it.
class VZActivityView : public kit::View, public VZShareHiding {
 public:
  virtual void initWithTitle(const std::string& title, std::shared_ptr<kit::View> referView);

  const std::optional<kit::Color>& bgColor() const { return bgColor_; }
  void setBgColor(kit::Color color);
  int numberOfButtonPerLine() const { return perLine_; }
  // At least 2 (the gap divides by one less).
  void setNumberOfButtonPerLine(int n);
  void setUseGesturer(bool on) { useGesturer_ = on; }
  void addButtonView(const std::shared_ptr<ButtonView>& entry);
  const std::vector<std::shared_ptr<ButtonView>>& buttonViews() const { return entries_; }

  // The share sheet: "选择分享方式" over the key window, on white, three buttons a line, none yet.
  static std::shared_ptr<VZActivityView> shareSheet();
  // The share sheet with "微信朋友圈" and "微信好友". A tap asks whether
  // WeChat is installed: without it `missing` runs; with it the analytics event ("friend share",
  // "weixin share") is reported and `share` runs with whether the moments were chosen.
  static std::shared_ptr<VZActivityView> weChatSheet(std::function<void()> missing,
                                                     std::function<void(bool isFriend)> share);

  // Slides the sheet in over the reference view (nothing while it is showing); hide slides it
  // out and takes it off the reference view 0.3 s later.
  void show() { showWithAnimation(true); }
  void showWithAnimation(bool animated);
  void hide() override { hideWithAnimation(true); }
  void hideWithAnimation(bool animated);
  bool isShowing() const { return showing_; }
  // The downward swipe: closes the sheet when useGesturer is on.
  void swipeHandler();

  // The newest panel's views (none before the first showing).
  const std::shared_ptr<kit::View>& contentView() const { return contentView_; }
  const std::shared_ptr<kit::View>& iconView() const { return iconView_; }
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<kit::Button>& cancelButton() const { return cancelButton_; }

 private:
  void setupSubviewWithTitle(const std::string& title);
  void setupIconsView();
  double panelHeight() const;

  std::string title_;
  std::weak_ptr<kit::View> referView_;
  std::optional<kit::Color> bgColor_;
  std::shared_ptr<kit::View> contentView_;
  std::shared_ptr<kit::View> iconView_;
  std::shared_ptr<kit::Label> titleLabel_;
  std::shared_ptr<kit::Button> cancelButton_;
  std::vector<std::shared_ptr<ButtonView>> entries_;
  int perLine_ = 3;
  bool useGesturer_ = false;
  bool showing_ = false;
};
