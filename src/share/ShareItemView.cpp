/*
 * Builds one share target from a shared icon-and-caption helper and keeps the two controls it
 * returns.
 */
#include "share/ShareItemView.h"

#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "share/VZCommonShareView.h"
#include "ui/share/VZShareSheetParts.h"

void ShareItemView::initWithText(const std::string& text, kit::ImagePtr image, Action action) {
  initWithFrame(kit::Rect{0, 0, 70, 70});
  action_ = std::move(action);
  // Held weakly so the tap block does not keep its own view alive.
  std::weak_ptr<ShareItemView> weak = self<ShareItemView>();
  auto face = vzsharesheet::targetFace(*this, text, image, kit::Rect{0, 50, 70, 20}, [weak] {
    if (auto view = weak.lock()) view->handleImageBtnAction();
  });
  imageBtn_ = face.button;
  textLbl_ = face.caption;
}

void ShareItemView::handleImageBtnAction() {
  // Keeps the view alive while the action runs, since shareView_ is read afterwards.
  auto keep = self<ShareItemView>();
  if (action_) action_(*this);
  if (auto panel = shareView_.lock()) panel->hideWithAnimation(true);
}
