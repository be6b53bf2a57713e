/*
 * Turns tagged text into an attributed string plus a list of ranges with actions, and runs the
 * action under a tap. The markup is split into tokens, matching tags are paired with a stack, and
 * a second pass builds the plain text while it records where each element starts and ends. Styles
 * are then looked up by element name. The label remembers the plain text its ranges belong to, so
 * a later text change can tell whether they still fit.
 */
#include "lq/views/AttributedLabel.h"

#include <algorithm>
#include <cctype>

#include "kit/text/Text.h"
#include "kit/views/TapGestureRecognizer.h"

namespace lq {

namespace {

// The tag at `pos` ("<name>" or "</name>"): its name, whether it closes, and its length; a
// length of 0 when there is no well-formed tag there.
struct Tag {
  std::string name;
  bool closing = false;
  size_t length = 0;
};

// Expects a '<' at pos and does not check it. For "</b>" at 0 the name starts at 2 and '>' is at
// 3, giving name "b", closing, length 4. An empty name or any character besides letters, digits,
// '_' and '-' gives length 0, so "a < b > c" stays text.
Tag tagAt(const std::string& text, size_t pos) {
  Tag tag;
  size_t i = pos + 1;
  if (i < text.size() && text[i] == '/') tag.closing = true, ++i;
  size_t end = text.find('>', i);
  if (end == std::string::npos || end == i) return {};
  for (size_t k = i; k < end; ++k) {
    char c = text[k];
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return {};
  }
  tag.name = text.substr(i, end - i);
  tag.length = end + 1 - pos;
  return tag;
}

}  // namespace

void AttributedLabel::initWithFrame(const kit::Rect& frame) {
  kit::Label::initWithFrame(frame);
  setUserInteractionEnabled(true);
  tap_ = kit::make<kit::TapGestureRecognizer>();
  tap_->initWithTarget(this, [this](kit::GestureRecognizer& g) { tapAtPoint(g.locationInView(this)); });
  addGestureRecognizer(tap_);
}

kit::AttributedString AttributedLabel::attributedStringWithMarkup(const std::string& markup, const StyleBook& book,
                                                                  std::vector<Tappable>* tappable) {
  // Tokens: a run of text, or a tag; a tag that finds no partner is turned back into text.
  struct Token {
    std::string text;  // the markup it came from
    Tag tag;           // length 0 for text
    long partner = -1;
  };
  std::vector<Token> tokens;
  std::vector<size_t> open;
  size_t pos = 0;
  while (pos < markup.size()) {
    Tag tag = markup[pos] == '<' ? tagAt(markup, pos) : Tag{};
    if (tag.length == 0) {
      // Characters are gathered in one text token until a tag comes; a '<' that starts no tag
      // lands here too and costs one character.
      if (tokens.empty() || tokens.back().tag.length != 0) tokens.push_back({});
      tokens.back().text.push_back(markup[pos++]);
      continue;
    }
    tokens.push_back({markup.substr(pos, tag.length), tag});
    pos += tag.length;
    const size_t here = tokens.size() - 1;
    if (!tag.closing) {
      // The stack holds indexes rather than pointers, since tokens may reallocate as it grows. A
      // closing tag pairs only with the innermost open one.
      open.push_back(here);
    } else if (!open.empty() && tokens[open.back()].tag.name == tag.name) {
      tokens[open.back()].partner = static_cast<long>(here);
      tokens[here].partner = static_cast<long>(open.back());
      open.pop_back();
    }
  }
  struct Element {
    std::string name;
    kit::Range range;
  };
  std::vector<Element> elements;
  std::vector<int64_t> startOf(tokens.size(), 0);
  std::string plain;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    if (token.tag.length == 0 || token.partner < 0) {
      plain += token.text;
      continue;
    }
    // Positions are measured with kit::text::length on the text so far, not with the byte count of
    // plain.
    const int64_t here = kit::text::length(plain);
    if (!token.tag.closing) {
      startOf[i] = here;
    } else {
      const int64_t from = startOf[static_cast<size_t>(token.partner)];
      elements.push_back({token.tag.name, {from, here - from}});
    }
  }
  kit::AttributedString result(plain);
  const kit::Range whole{0, result.length()};
  if (auto body = book.find("body"); body != book.end()) result.addAttributes(body->second.attributes, whole);
  const auto link = book.find("link");
  // Elements were recorded as they closed, inner before outer. In "<a>x<b>y</b></a>" b comes first
  // with {1, 1}, then a with {0, 2}; sorting by start applies a before b and puts the tappable
  // ranges in text order.
  std::sort(elements.begin(), elements.end(),
            [](const Element& a, const Element& b) { return a.range.location < b.range.location; });
  for (const auto& element : elements) {
    auto style = book.find(element.name);
    if (style == book.end() || element.range.length == 0) continue;
    result.addAttributes(style->second.attributes, element.range);
    if (!style->second.action) continue;
    // Added after the element's own attributes, over the same range.
    if (link != book.end()) result.addAttributes(link->second.attributes, element.range);
    if (tappable) tappable->push_back({element.range, style->second.action});
  }
  return result;
}

void AttributedLabel::setMarkup(const std::string& markup, const StyleBook& book) {
  std::vector<Tappable> tappable;
  auto text = attributedStringWithMarkup(markup, book, &tappable);
  // Calls the base class directly: the override below would compare the new text with the old
  // markupText_ and clear the ranges.
  kit::Label::setAttributedText(text);
  tappable_ = std::move(tappable);
  markupText_ = text.string();
}

void AttributedLabel::setAttributedText(std::optional<kit::AttributedString> text) {
  // Ranges are positions in one particular text, so they survive only a change of attributes. No
  // text at all drops them as well.
  if (!text || text->string() != markupText_) {
    tappable_.clear();
    markupText_.clear();
  }
  kit::Label::setAttributedText(std::move(text));
}

bool AttributedLabel::tapAtPoint(kit::Point p) {
  auto index = characterIndexAtPoint(p);
  if (!index) return false;
  for (const auto& entry : tappable_) {
    // The end is exclusive: a range {3, 2} answers for characters 3 and 4.
    if (*index >= entry.range.location && *index < entry.range.location + entry.range.length) {
      auto action = entry.action;  // the action may replace the ranges
      if (action) action();
      return true;
    }
  }
  return false;
}

}  // namespace lq
