#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"

class VZPostDetailItem;
class VZUserInfoItem;

// What the three message rows (comments, likes, private messages) share.
namespace messagerows {

// How long ago an entry happened, from its time in seconds since 1970 UTC (none counts as 0):
// "1分钟前" up to a minute (the future included), then minutes, hours and days up to seven
// days, then the local date "yyyy-MM-dd".
std::string relativeTime(const std::optional<int64_t>& createTime);
// The nick, cut to `keep` UTF-16 units (on a character boundary) when longer than `longest`.
std::string cutNick(const std::optional<std::string>& nick, int64_t longest, int64_t keep);
// A round avatar of the side that takes taps, showing the placeholder until the user's picture
// arrives.
void loadAvatar(const std::shared_ptr<kit::ImageView>& avatar, const std::shared_ptr<VZUserInfoItem>& user);
void makeRound(kit::ImageView& avatar, double side);
// The 300 × 300 thumbnail of a post's picture.
std::optional<std::string> postThumbnailAddress(const std::shared_ptr<VZPostDetailItem>& post);
// A label of the message rows' font, size and colour, clear and left aligned, in the parent.
std::shared_ptr<kit::Label> label(const std::shared_ptr<kit::View>& parent, double size, uint32_t colour);
// The separator at the row's bottom, (15, h - 1, w - 15, 1).
std::shared_ptr<kit::ImageView> separator(const std::shared_ptr<kit::View>& parent);
void placeSeparator(kit::ImageView& line, double w, double h);
// The height of a message text in the rows' 14-point font at the width.
double textHeight(const std::string& text, double width);
double screenWidth();

}  // namespace messagerows
