#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

class VZRedPacketItem;

// The header card of a red packet's detail page: on the red background picture the packet's name,
// its period of use, its amount in whole yuan and a state badge ("未使用", "已使用", "已过期").
class VZRedPacketHeaderView : public kit::View {
 public:
  using kit::View::initWithFrame;
  virtual void initWithFrame(const kit::Rect& frame, const std::shared_ptr<VZRedPacketItem>& redItem);
  void addRedPacketInfoWithRedItem(const std::shared_ptr<VZRedPacketItem>& redItem);

  const std::shared_ptr<kit::ImageView>& backImageView() const { return backImageView_; }
  const std::shared_ptr<kit::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<kit::Label>& periodLabel() const { return periodLabel_; }
  const std::shared_ptr<kit::Label>& amountLabel() const { return amountLabel_; }
  const std::shared_ptr<kit::Button>& stateButton() const { return stateButton_; }

 private:
  std::shared_ptr<kit::ImageView> backImageView_;
  std::shared_ptr<kit::Label> nameLabel_, periodLabel_, amountLabel_;
  std::shared_ptr<kit::Button> stateButton_;
};
