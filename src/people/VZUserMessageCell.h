#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"

// What the message rows (comments, likes, private messages) are made of: on white, the sender's
// round avatar, which takes taps, the nick, how long ago, the text, and the separator at the
// bottom.
class VZUserMessageCell : public kit::TableViewCell {
 public:
  // Clears the avatar and the texts.
  void prepareForReuse() override;

  const std::shared_ptr<kit::ImageView>& userHeader() const { return userHeader_; }
  const std::shared_ptr<kit::Label>& lblNick() const { return lblNick_; }
  const std::shared_ptr<kit::Label>& lblTime() const { return lblTime_; }
  const std::shared_ptr<kit::Label>& lblContent() const { return lblContent_; }

 protected:
  // The avatar (`avatarSide` points, `onAvatarTap` while the cell lives), the nick (0xFF4770) and
  // the time (0x999999) in their sizes, the text in 14 points 0x666666 on `contentLines` lines.
  void addSenderAndText(double avatarSide, std::function<void()> onAvatarTap, double nickSize, double timeSize,
                        int contentLines);
  // The separator, added after everything else.
  void addSeparator();

  std::shared_ptr<kit::ImageView> userHeader_, line_;
  std::shared_ptr<kit::Label> lblNick_, lblTime_, lblContent_;
};
