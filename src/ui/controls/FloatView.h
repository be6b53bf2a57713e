#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/core/Make.h"
#include "kit/core/Notification.h"
#include "kit/views/GestureRecognizer.h"
#include "kit/views/Window.h"

class VZInterface;

// A small floating button on a window that switches the server environment of the URL table.
// The user drags it anywhere; let go, it snaps to the nearest screen edge, and it moves up out
// of the keyboard's way. A tap opens a menu of buttons over a dimmed board, one per title (the
// URL table's environments in order), the current environment selected; choosing one switches
// the URL table to it. A plain object, not a view: it owns the views it places on its window.
// One instance serves the process.
class FloatView : public kit::Object {
 public:
  static constexpr double kSide = 60;
  static constexpr double kEdgeMargin = 40;
  static constexpr double kAnimationDuration = 0.25;
  // Menu buttons set off one after another, this long apart.
  static constexpr double kButtonStagger = 0.02;

  // The one instance, made on the first call; later calls return it and ignore their arguments.
  static std::shared_ptr<FloatView> defaultFloatViewWithButtonImageNameArray(
      std::optional<std::vector<std::string>> titles, std::shared_ptr<kit::Window> window);

  ~FloatView() override;
  virtual void initWithButtonImageNameArray(std::optional<std::vector<std::string>> titles,
                                            std::shared_ptr<kit::Window> window);

  void panImgV(kit::GestureRecognizer& pan);
  void tapImgV(kit::GestureRecognizer& tap);
  void windowTaped(kit::GestureRecognizer* tap);
  void showMenu();
  void hideMenu();
  void shakeMenu(kit::View& view);
  void buttonAction(kit::Button& button);
  void moveEndWithMoveView(kit::View& view);
  void keyboardFrameWillShow(const kit::Notification& notification);
  void keyboardFrameWillHide(const kit::Notification& notification);

  // State, for the screens that look at it (and tests).
  const std::shared_ptr<kit::View>& boardView() const { return boardView_; }
  const std::shared_ptr<kit::ImageView>& floatImageView() const { return floatImageView_; }
  const std::vector<std::shared_ptr<kit::Button>>& buttonArray() const { return buttonArray_; }
  const std::vector<std::string>& buttonImgArray() const { return buttonImgArray_; }
  bool isMenuShown() const { return showMenu_; }
  bool isAnimating() const { return showAnimation_; }
  bool isKeyboardShown() const { return showKeyBoard_; }
  kit::Rect showKeyBoardWindowRect() const { return showKeyBoardWindowRect_; }
  kit::Size keyBoardSize() const { return keyBoardSize_; }

 private:
  std::shared_ptr<kit::Window> boardWindow_;
  std::shared_ptr<kit::View> boardView_;
  std::shared_ptr<kit::ImageView> floatImageView_;
  std::vector<std::shared_ptr<kit::Button>> buttonArray_;
  std::vector<std::string> buttonImgArray_;
  bool showMenu_ = false;
  bool showAnimation_ = false;
  bool showKeyBoard_ = false;
  kit::Rect moveWindowRect_;
  kit::Rect showKeyBoardWindowRect_;
  kit::Size keyBoardSize_;
  std::shared_ptr<VZInterface> interface_;
};
