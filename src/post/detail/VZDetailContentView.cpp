/*
 * Shows a post's text in up to two stacked labels and works out beforehand how much height that
 * text needs. The page first asks the static height method, sizes the view from the answer and
 * then fills it; filling stores the post and the cut text and requests a layout, which places the
 * labels. Measuring and drawing share the same helpers for the cut and the topic line, so a change
 * to either text rule reaches both.
 */
#include "post/detail/VZDetailContentView.h"

#include <cfloat>
#include <cmath>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "service/records/VZNewPostDetail1Item.h"
#include "ui/controls/VZFeedViews.h"

namespace {

// The height is left unbounded, so the result is that of the fully wrapped text at this width.
double measured(const std::string& text, double size, double width) {
  return VZStringUtil::getSizeWith(text, vzfont::appFont(size), {width, DBL_MAX}).height;
}

}  // namespace

void VZDetailContentView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  lblContent_ = vzfeed::child<kit::Label>(self<kit::View>());
  lblTopic_ = vzfeed::child<kit::Label>(self<kit::View>());
}

// When there is no "$", find returns npos and substr yields the whole text. "abc$12" becomes
// "abc", and "$12" becomes an empty text.
std::string VZDetailContentView::cutAtDollar(const std::optional<std::string>& text) {
  if (!text) return "";
  if (!VZStringUtil::shareInstance()->isNONil(text)) return *text;
  return text->substr(0, text->find('$'));
}

std::string VZDetailContentView::topicLine(const VZNewPostDetail1Item& post) {
  std::string title = post.topic_title.value_or("");
  std::erase(title, ' ');
  return "[话题]" + title;
}

bool VZDetailContentView::isTopic() const {
  return item_ && item_->post_type == "topic";
}

void VZDetailContentView::fillDetailContent(const std::optional<std::string>& text,
                                            const std::shared_ptr<VZNewPostDetail1Item>& post) {
  item_ = post;
  // An unset text stays unset in content_, distinct from an empty one, though both show as
  // nothing.
  content_ = text ? std::optional<std::string>(cutAtDollar(text)) : std::nullopt;
  lblContent_->setText(content_.value_or(""));
  // For other post types the label keeps its old text, which does no harm to the display because
  // layoutSubviews hides it.
  if (isTopic()) lblTopic_->setText(topicLine(*item_));
  setNeedsLayout();
}

double VZDetailContentView::heightForDetailContent(const std::optional<std::string>& text,
                                                   const std::shared_ptr<VZNewPostDetail1Item>& post) {
  // Matches the 15-point margins of layoutSubviews as long as the view is as wide as the screen.
  const double width = kit::Screen::main().bounds().size.width - 30;
  double h = 0;
  if (post && post->post_type == "topic") h += std::ceil(measured(topicLine(*post), 15, width));
  if (VZStringUtil::shareInstance()->isNONil(text)) {
    const std::string cut = cutAtDollar(text);
    // Tested a second time because a text that starts with "$" is cut to nothing and must add no
    // height.
    if (VZStringUtil::shareInstance()->isNONil(cut)) h += std::ceil(measured(cut, 15, width));
  }
  return h;
}

void VZDetailContentView::layoutSubviews() {
  kit::View::layoutSubviews();
  setBackgroundColor(kit::Color::whiteColor());
  const double w = bounds().size.width;
  const std::string text = content_.value_or("");
  // Rounded up, because the label clips to its bounds and a fraction lost here could shave the
  // last line.
  const double h = VZStringUtil::shareInstance()->isNONil(text) ? std::ceil(measured(text, 14, w - 30)) : 0;
  lblContent_->setClipsToBounds(true);
  lblContent_->setNumberOfLines(0);
  lblContent_->setFont(vzfont::appFont(14));
  lblContent_->setLineBreakMode(kit::LineBreakMode::WordWrap);
  if (isTopic()) {
    lblTopic_->setHidden(false);
    lblTopic_->setFont(vzfont::appFont(15));
    lblTopic_->setTextColor(colorWithHex(0x666666));
    lblTopic_->setNumberOfLines(0);
    lblTopic_->setLineBreakMode(kit::LineBreakMode::WordWrap);
    lblTopic_->setFrame({15, 12, w - 30, measured(topicLine(*item_), 15, w - 30)});
    lblContent_->setTextColor(colorWithHex(0x333333));
    lblContent_->setFrame({15, lblTopic_->frame().maxY() + 4, w - 30, h});
  } else {
    lblTopic_->setHidden(true);
    lblContent_->setTextColor(colorWithHex(0x666666));
    lblContent_->setFrame({15, 12, w - 30, h});
  }
}
