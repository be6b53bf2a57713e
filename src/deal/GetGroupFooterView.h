#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/views/View.h"

class GroupFooterDelegate;

// The footer under a shop's first two deals: "全部团购" unfolds the rest, "收起全部" folds them.
class GetGroupFooterView : public kit::View {
 public:
  static constexpr double kHeight = 35;

  void initWithReuseIdentifier(const std::string& reuseIdentifier);
  void layoutSubviews() override;
  // The button is selected while all the shop's deals show.
  void footStatus(bool showAll, int64_t section);
  void showAllGroup();

  const std::shared_ptr<kit::View>& contentView() const { return contentView_; }
  const std::shared_ptr<kit::Button>& button() const { return button_; }
  std::shared_ptr<GroupFooterDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<GroupFooterDelegate> d) { delegate_ = std::move(d); }

 private:
  std::shared_ptr<kit::View> contentView_, line_;
  std::shared_ptr<kit::Button> button_;
  std::weak_ptr<GroupFooterDelegate> delegate_;
};
