/*
 * Makes the views that the message rows share and clears them for reuse, leaving positions and
 * contents to the subclasses. A subclass calls addSenderAndText while it is being created, because
 * prepareForReuse uses the avatar and labels without checking them.
 */
#include "people/VZUserMessageCell.h"

#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/views/TapGestureRecognizer.h"
#include "people/MessageRows.h"
#include "ui/controls/VZFeedViews.h"

void VZUserMessageCell::addSenderAndText(double avatarSide, std::function<void()> onAvatarTap, double nickSize,
                                         double timeSize, int contentLines) {
  const auto& content = contentView();
  content->setBackgroundColor(kit::Color::whiteColor());
  userHeader_ = vzfeed::child<kit::ImageView>(content);
  messagerows::makeRound(*userHeader_, avatarSide);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  // The guard holds the cell weakly, so the gesture, which the cell's own avatar owns, does not
  // keep the cell alive in a cycle.
  tap->initWithTarget(
      this, kit::guard(weakSelf<VZUserMessageCell>(), [onAvatarTap = std::move(onAvatarTap)](kit::GestureRecognizer&) {
        // An empty handler is allowed; calling an empty std::function would throw.
        if (onAvatarTap) onAvatarTap();
      }));
  userHeader_->addGestureRecognizer(tap);
  lblNick_ = messagerows::label(content, nickSize, 0xFF4770);
  lblTime_ = messagerows::label(content, timeSize, 0x999999);
  lblContent_ = messagerows::label(content, 14, 0x666666);
  lblContent_->setNumberOfLines(contentLines);
}

void VZUserMessageCell::addSeparator() {
  line_ = messagerows::separator(contentView());
}

void VZUserMessageCell::prepareForReuse() {
  kit::TableViewCell::prepareForReuse();
  userHeader_->setImage(nullptr);
  for (const auto& l : {lblNick_, lblTime_, lblContent_}) l->setText("");
}
