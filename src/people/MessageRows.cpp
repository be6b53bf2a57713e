/*
 * Collects the text, picture and layout helpers that message rows call while they build, fill and
 * measure themselves. The functions keep no state: views are passed in or created under the given
 * parent, and the row sets their frames later.
 */
#include "people/MessageRows.h"

#include "foundation/images/UIImage+Extend.h"
#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZTimeParser.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "kit/views/Layer.h"
#include "service/VZInterface.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZUserInfoItem.h"
#include "ui/controls/VZFeedViews.h"

namespace messagerows {

std::string relativeTime(const std::optional<int64_t>& createTime) {
  return VZTimeParser::pasertTimestamp(static_cast<double>(createTime.value_or(0)));
}

// The limit and the cut are separate numbers. With longest 10 and keep 8, a nick of 10 units stays
// whole and one of 11 is cut to 8.
std::string cutNick(const std::optional<std::string>& nick, int64_t longest, int64_t keep) {
  const std::string text = nick.value_or("");
  if (kit::text::length(text) <= longest) return text;
  return kit::text::prefix(text, keep);
}

void makeRound(kit::ImageView& avatar, double side) {
  // Half the side gives a circle only if the caller also frames the avatar as a square of that
  // side.
  avatar.layer()->setCornerRadius(side / 2);
  avatar.setClipsToBounds(true);
  avatar.setUserInteractionEnabled(true);
}

void loadAvatar(const std::shared_ptr<kit::ImageView>& avatar, const std::shared_ptr<VZUserInfoItem>& user) {
  const auto placeholder = kit::Image::imageNamed("3tagBaseHeader.png");
  // Set before any download so a recycled row does not show the previous user's face; it stays
  // when there is no user or no picture address.
  avatar->setImage(placeholder);
  if (const auto url = user ? user->getUserImageURLWithSize(150) : std::nullopt)
    imageWithUrlStr(avatar, url, placeholder);
}

// Nothing is returned without a post or a picture path, so callers must handle the empty case.
std::optional<std::string> postThumbnailAddress(const std::shared_ptr<VZPostDetailItem>& post) {
  if (!post || !post->post_image) return std::nullopt;
  const std::string base = VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("");
  return base + *post->post_image + "_300_300";
}

std::shared_ptr<kit::Label> label(const std::shared_ptr<kit::View>& parent, double size, uint32_t colour) {
  auto l = vzfeed::label(parent, {}, size, colour);
  l->setBackgroundColor(kit::Color::clearColor());
  l->setTextAlignment(kit::TextAlignment::Left);
  return l;
}

std::shared_ptr<kit::ImageView> separator(const std::shared_ptr<kit::View>& parent) {
  auto line = vzfeed::child<kit::ImageView>(parent);
  // If the resource is missing, the view is still returned, without an image.
  if (auto image = resourceImage("3tagbaseLine@2x", "png"))
    line->setImage(image->resizableImageWithCapInsets({15, 0, 1, 1}));
  return line;
}

void placeSeparator(kit::ImageView& line, double w, double h) {
  line.setFrame({15, h - 1, w - 15, 1});
}

// The font here must match the one the row draws with, or the measured height will not fit the
// text.
double textHeight(const std::string& text, double width) {
  return VZStringUtil::getLabelHeight(text, vzfont::appFont(14), width);
}

double screenWidth() {
  return kit::Screen::main().bounds().size.width;
}

}  // namespace messagerows
