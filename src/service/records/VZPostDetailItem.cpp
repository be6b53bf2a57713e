/*
 * Cuts a post's text at the first "$" and computes the heights that its waterfall cell needs from
 * picture and title.
 */
#include "service/records/VZPostDetailItem.h"

#include <cfloat>
#include <cmath>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/VZFont.h"
#include "kit/system/Device.h"
#include "kit/text/Font.h"
#include "kit/text/Text.h"
#include "kit/text/TextMeasurer.h"
#include "service/records/VZImageItem.h"

namespace {

// Without a "$", find gives npos and substr returns the whole text.
std::string beforeDollar(const std::string& text) {
  return text.substr(0, text.find('$'));
}

}  // namespace

void VZPostDetailItem::setPost_content(const std::optional<std::string>& text) {
  // An absent text keeps the previous text and title height.
  if (!text) return;
  post_content_ = beforeDollar(*text);
  titleHeight = heightForTitle(post_content_, 0);
}

void VZPostDetailItem::setCreate_time(const std::optional<std::string>& time) {
  if (time) create_time_ = time;
}

double VZPostDetailItem::heightForImage(const VZImageItem* image, double w) {
  if (!image) return 0;
  const float width = static_cast<float>(image->width.value_or(0));
  const float height = static_cast<float>(image->height.value_or(0));
  // With w = 300, a 600 by 900 picture gives 900 / 2 = 450, while one 200 wide keeps its own
  // height.
  if (width > w) return height / (width / w);
  return height;
}

double VZPostDetailItem::heightForTitle(const std::optional<std::string>& text, double) {
  auto util = VZStringUtil::shareInstance();
  if (!util->isNONil(text)) return 0;
  std::string title = beforeDollar(*text);
  // Tested again because the cut can leave nothing, as with "$5".
  if (!util->isNONil(title)) return 0;
  if (kit::text::length(title) > 15) title = kit::text::prefix(title, 15);
  const double screen = kit::Screen::main().bounds().size.width;
  kit::TextLayoutOptions options;
  // On a screen 375 wide the title wraps at 351 / 2 - 16 = 159.5.
  options.maxSize = {(screen - 24) / 2 - 16, FLT_MAX};
  options.usesLineFragmentOrigin = true;
  auto m = kit::TextMeasurer::current().measure(title, vzfont::appFont(13), options);
  return std::ceil(m.size.height);
}

double VZPostDetailItem::getRowHeight(double w) const {
  const double title = heightForTitle(post_content_, w);
  double h = getimageHeight(w) + title;
  h += 7.5;
  // The second gap belongs to the title: picture 450 and title 16 give 541, no title 517.5.
  if (title != 0) h += 7.5;
  return h + 14 + 4 + 1 + 41;
}
