/*
 * Shows a dimmed panel with a text field and a confirm button, and turns the typed text into a
 * list of tags. A tap on the button splits the text with wordsOf, checks the words and the total,
 * and reports the first problem or the success to the delegate. The words stay in tags_, from
 * where the delegate can read them.
 */
#include "publish/VZAddFalgView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/text/Font.h"
#include "kit/text/Text.h"
#include "kit/views/Layer.h"
#include "publish/addFlagViewDelegate.h"
#include "ui/controls/VZBasetTextView.h"

namespace {}  // namespace

void VZAddFalgView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::clearColor());
  const double width = frame.size.width;

  tipLabel_ = vzlabel::clear({9, 17, width, 20}, vzfont::appFont(19), kit::Color::whiteColor());
  tipLabel_->setText("请输入标签");
  addSubview(tipLabel_);

  inputTextView_ = kit::make<VZBasetTextView>();
  inputTextView_->initWithFrame({9, 44, width - 18, 211});
  inputTextView_->setScrollEnabled(true);
  inputTextView_->setPlaceholder("可批量添加标签，标签与标签请用空格隔开(每个标签限制2~16个字符)");
  inputTextView_->setPlaceholderColor(colorWithHex(0x999999));
  inputTextView_->setBackgroundColor(kit::Color::whiteColor());
  inputTextView_->layer()->setCornerRadius(4);
  inputTextView_->setFont(vzfont::appFont(17));
  inputTextView_->setShowsHorizontalScrollIndicator(false);
  inputTextView_->setShowsVerticalScrollIndicator(false);
  inputTextView_->setReturnKeyType(kit::ReturnKeyType::Done);
  inputTextView_->setContentInset({-3, 0, 3, 0});
  // The field asks this view before a change, which is how shouldChangeTextInRange gets to see the
  // return key.
  inputTextView_->setDelegate(weakSelf<VZAddFalgView>());
  addSubview(inputTextView_);

  addBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  addBtn_->setFrame({9, 280, width - 18, 40});
  addBtn_->setBackgroundColor(colorWithHex(0xFF4770));
  addBtn_->layer()->setCornerRadius(4);
  addBtn_->setTitle(std::string("确定"), kit::ControlStateNormal);
  addBtn_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  addBtn_->addTarget(
      this, [this] { addflag(); }, kit::ControlEventTouchUpInside);
  addSubview(addBtn_);
  tags_.clear();
}

// The background colour is clear, so the 80 % black behind the controls comes from here.
void VZAddFalgView::drawRect(const kit::Rect&) {
  auto* context = kit::GraphicsContext::current();
  if (!context) return;
  context->setFillColor(kit::Color::blackColor().withAlpha(0.8));
  context->fillRect(bounds());
}

// "nail  #red" gives "nail" and "red": the second space finds an empty word and adds nothing. A
// "#" does not split, so "a#b" becomes "ab". Going byte by byte does not break UTF-8, since no
// byte of a multi-byte character equals a space or "#".
std::vector<std::string> VZAddFalgView::wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  auto flush = [&] {
    if (!word.empty()) words.push_back(word);
    word.clear();
  };
  for (char c : text) {
    if (c == ' ')
      flush();
    else if (c != '#')
      word.push_back(c);
  }
  // The last word has no space after it, so it is added here.
  flush();
  return words;
}

bool VZAddFalgView::shouldChangeTextInRange(kit::TextView& textView, kit::Range, const std::string& replacement) {
  if (replacement == "\n") {
    textView.resignFirstResponder();
    return false;
  }
  return true;
}

void VZAddFalgView::addflag() {
  // Stored before the checks, so tags() also holds the words of a refused attempt until the next
  // one.
  tags_ = wordsOf(inputTextView_->text());
  auto listener = delegate();
  for (const std::string& word : tags_) {
    const int64_t length = kit::text::length(word);
    // The first bad word ends the attempt and leaves the text for correction; the flag is true for
    // too short, false for too long. Length 0 cannot occur, as wordsOf drops empty words.
    if (length == 1 || length > kMaxLength) {
      if (listener) listener->addFlagsShortError(word, length == 1);
      return;
    }
  }
  // tagCount_ is the number of tags the owner already has: with 10 there, two new words make 12
  // and pass, three make 13 and are refused.
  if (tagCount_ + tags_.size() > static_cast<uint64_t>(kMaxTags)) {
    if (listener) listener->tagsTooMore();
    return;
  }
  inputTextView_->resignFirstResponder();
  // The call carries no words; they are in tags_, which stays filled when the field is emptied
  // below.
  if (listener) listener->addManFlags();
  inputTextView_->setText(std::string());
}
