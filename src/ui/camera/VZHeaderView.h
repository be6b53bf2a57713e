#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/views/View.h"

// The top bar of the camera and photo pages that draw their own bar: a centred white title over
// the full width, and optionally a left button (back arrow or cross) and a right button ("完成" or
// a cross), each running a callback the page supplies. A button is added only for a callback
// that is given; the buttons lie over the title, so they take the touches.
class VZHeaderView : public kit::View {
 public:
  using Block = std::function<void()>;

  // 0x08000C, title only; the help callback is accepted and not kept.
  virtual void initWithFrameBlockHelp(const kit::Rect& frame, const std::string& title, const Block& help);
  // Clear; with a left callback, the back button.
  virtual void initWithFrameBlockLeftAction(const kit::Rect& frame, const std::string& title, const Block& left);
  // Clear; with a left callback the back button, with a right one the confirm button.
  virtual void initWithFrameBlockRightNextAction(const kit::Rect& frame, const std::string& title, const Block& left,
                                                 const Block& rightNext);
  // Clear; with a left callback the left cross, with a right one the confirm button.
  virtual void initWithFrameBlockRightAction(const kit::Rect& frame, const std::string& title, const Block& left,
                                             const Block& right);
  // 0x08000C, no title; the given view added unchanged; the help callback is not kept.
  virtual void initWithFrameCustomView(const kit::Rect& frame, const std::shared_ptr<kit::View>& customView,
                                       const Block& help);
  // 0x121113; with the callback (kept as the right action), the right cross.
  virtual void initWithFrameLeftBackAction(const kit::Rect& frame, const std::string& title, const Block& action);

  // Building pieces, open to subclasses.
  void setupTitleLblWithFrame(const kit::Rect& frame, const std::string& title);
  void setupLeftBtnWithFrame(const kit::Rect& frame);
  void setupLeftImageBtnWithFrame(const kit::Rect& frame, const std::string& imageName);
  void setupRightImageBtnWithFrame(const kit::Rect& frame, const std::string& imageName);
  void setupConfirmBtnWithFrame(const kit::Rect& frame);
  void setupCancelBtnWithFrame(const kit::Rect& frame);

  // Tap handlers: each runs its callback when one is set.
  void handleLeftBtnAction();
  void handleRightBtnAction();

  const std::shared_ptr<kit::Button>& leftBtn() const { return leftBtn_; }
  void setLeftBtn(std::shared_ptr<kit::Button> b) { leftBtn_ = std::move(b); }
  const std::shared_ptr<kit::Button>& rightBtn() const { return rightBtn_; }
  void setRightBtn(std::shared_ptr<kit::Button> b) { rightBtn_ = std::move(b); }
  void setBlock_2d(Block b) { block_2d_ = std::move(b); }
  void setBlock_3d(Block b) { block_3d_ = std::move(b); }
  void setBlock_rightAction(Block b) { block_rightAction_ = std::move(b); }
  void setBlock_leftAction(Block b) { block_leftAction_ = std::move(b); }

  // The title label (nothing in the custom-view form).
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }

 private:
  void begin(const kit::Rect& frame, uint32_t backgroundHex, bool clear);
  std::shared_ptr<kit::Button> addButton(const kit::Rect& frame, void (VZHeaderView::*handler)());

  std::shared_ptr<kit::Button> leftBtn_, rightBtn_;
  Block block_2d_, block_3d_, block_rightAction_, block_leftAction_;
  std::shared_ptr<kit::Label> titleLabel_;
};
