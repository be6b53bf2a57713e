#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/graphics/Image.h"
#include "kit/views/View.h"

class VZCommonShareView;

// One target of the share panel, 70 by 70 points: a 50-point icon over a 20-point caption. A tap
// runs the action with the target, then slides the panel it was added to away.
class ShareItemView : public kit::View {
 public:
  using Action = std::function<void(ShareItemView&)>;

  virtual void initWithText(const std::string& text, kit::ImagePtr image, Action action);

  const std::shared_ptr<kit::Button>& imageBtn() const { return imageBtn_; }
  const std::shared_ptr<kit::Label>& textLbl() const { return textLbl_; }
  std::shared_ptr<VZCommonShareView> shareView() const { return shareView_.lock(); }
  void setShareView(std::weak_ptr<VZCommonShareView> view) { shareView_ = std::move(view); }

  // What a tap on the icon does.
  void handleImageBtnAction();

 private:
  Action action_;
  std::shared_ptr<kit::Button> imageBtn_;
  std::shared_ptr<kit::Label> textLbl_;
  std::weak_ptr<VZCommonShareView> shareView_;
};
