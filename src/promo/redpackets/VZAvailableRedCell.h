#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"
#include "kit/views/Animation.h"

class VZRedPacketItem;

// A red-packet row with a round select mark left of the card: the packet's name and validity on
// the card's light part, its amount in whole yuan and the minimum order on the coloured end. The
// card shows the chosen look while the packet is marked, the usable or unusable look by the
// packet's `display`, and always the unusable look for a shop packet where shop packets are not
// accepted (`support_red_packet` NO).
class VZAvailableRedCell : public kit::TableViewCell, public kit::AnimationDelegate {
 public:
  static constexpr const char* kAbleCard = "3tagRedPacketBackAble@2x";
  static constexpr const char* kUnableCard = "3tagRedPacketBackUnable@2x";
  static constexpr const char* kChosenCard = "red_selected@2x";
  static constexpr const char* kPopKey = "totate";

  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  // Fills the row from the packet (nothing for none).
  void redDataWith(const std::shared_ptr<VZRedPacketItem>& item);
  // Marks or unmarks the row: the mark pops from 1.3 times its size back to 1 in 0.3 s.
  void transformed(bool selected);
  void animationDidStop(kit::Animation&, bool finished) override;

  bool support_red_packet() const { return support_red_packet_; }
  void setSupport_red_packet(bool v) { support_red_packet_ = v; }

  const std::shared_ptr<kit::Button>& selectBtn() const { return selectBtn_; }
  const std::shared_ptr<kit::ImageView>& redBgView() const { return redBgView_; }
  const std::shared_ptr<kit::Label>& redTitleLabel() const { return redTitleLabel_; }
  const std::shared_ptr<kit::Label>& redAvailabelTime() const { return redAvailabelTime_; }
  const std::shared_ptr<kit::Label>& redDenomination() const { return redDenomination_; }
  const std::shared_ptr<kit::Label>& limitLabel() const { return limitLabel_; }

 private:
  std::shared_ptr<kit::Button> selectBtn_;
  std::shared_ptr<kit::ImageView> redBgView_;
  std::shared_ptr<kit::Label> redTitleLabel_, redAvailabelTime_, redDenomination_, limitLabel_;
  bool support_red_packet_ = false;
};
