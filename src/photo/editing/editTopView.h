#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/views/View.h"

// A top bar for editing: "取消" at the left, "确定" at the right, a centred title between. Both
// buttons hand the owner's own button (`editBtn`) to their handler.
class editTopView : public kit::View {
 public:
  using Handler = std::function<void(const std::shared_ptr<kit::Button>&)>;

  void initWithFrame(const kit::Rect& frame) override;

  void buttonClick(const kit::Button* sender);

  const std::optional<std::string>& title() const { return title_; }
  // Stores the title; a missing one leaves the label's text as it was.
  void setTitle(std::optional<std::string> title);
  const std::shared_ptr<kit::Button>& cancelBtn() const { return cancelBtn_; }
  const std::shared_ptr<kit::Button>& confirmBtn() const { return confirmBtn_; }
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  std::shared_ptr<kit::Button> editBtn() const { return editBtn_.lock(); }
  void setEditBtn(const std::shared_ptr<kit::Button>& button) { editBtn_ = button; }
  // An empty handler keeps the one set before.
  void setCancle(Handler handler) {
    if (handler) cancle_ = std::move(handler);
  }
  void setConfirm(Handler handler) {
    if (handler) confirm_ = std::move(handler);
  }

 private:
  std::optional<std::string> title_;
  std::shared_ptr<kit::Button> cancelBtn_, confirmBtn_;
  std::shared_ptr<kit::Label> titleLabel_;
  Handler cancle_, confirm_;
  std::weak_ptr<kit::Button> editBtn_;
};
