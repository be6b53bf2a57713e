#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/graphics/Color.h"
#include "kit/views/View.h"

namespace kit {
class Button;
class Label;
}  // namespace kit
class ButtonView;

// The bottom share sheet: a title, a grid of entries and "取消", shown over a dimmed reference
// view.
class VZActivityView : public kit::View {
 public:
  virtual void initWithTitle(const std::string& title, std::shared_ptr<kit::View> referView);

  void setBgColor(kit::Color color);
  int numberOfButtonPerLine() const { return perLine_; }
  void setNumberOfButtonPerLine(int n);
  void addButtonView(const std::shared_ptr<ButtonView>& entry);
  const std::vector<std::shared_ptr<ButtonView>>& buttonViews() const { return entries_; }

  // The sheet "选择分享方式" over the key window with "微信朋友圈" and "微信好友". A tap asks whether
  // WeChat is installed: without it `missing` runs; with it the analytics event ("friend share",
  // "weixin share") is reported and `share` runs with whether the moments were chosen.
  static std::shared_ptr<VZActivityView> weChatSheet(std::function<void()> missing,
                                                     std::function<void(bool isFriend)> share);

  // Slides the sheet in over the reference view; hide takes it away.
  void show();
  void hide();
  bool isShowing() const { return showing_; }

  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<kit::Button>& cancelButton() const { return cancelButton_; }

 private:
  void layoutEntries();

  std::weak_ptr<kit::View> referView_;
  std::shared_ptr<kit::View> backdrop_;
  std::shared_ptr<kit::View> sheet_;
  std::shared_ptr<kit::Label> titleLabel_;
  std::shared_ptr<kit::Button> cancelButton_;
  std::vector<std::shared_ptr<ButtonView>> entries_;
  int perLine_ = 3;
  bool showing_ = false;
};
