#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/views/View.h"

// A bar under the navigation bar that shows the last keyword in a grey rounded box with a
// magnifier and a clear icon. It edits nothing: a tap tells the owner the text shown (and NO), a
// tap on the clear icon tells it no text (and YES).
class VZSearchTextBar : public kit::View {
 public:
  using TapBlock = std::function<void(const std::optional<std::string>& text, bool clear)>;

  void initWithFrame(const kit::Rect& frame) override;

  const std::shared_ptr<kit::Label>& textLabel() const { return textLabel_; }
  const std::shared_ptr<kit::Button>& clearBtn() const { return clearBtn_; }
  const std::shared_ptr<kit::Button>& tapArea() const { return tapArea_; }
  void setTapBlock(TapBlock block) { tapBlock_ = std::move(block); }

  // The clear button's and the tap area's action.
  void buttonClicked(kit::Button& button);

 private:
  std::shared_ptr<kit::ImageView> magnifierView_;
  std::shared_ptr<kit::Label> textLabel_;
  std::shared_ptr<kit::Button> clearBtn_;
  std::shared_ptr<kit::Button> tapArea_;
  TapBlock tapBlock_;
};
