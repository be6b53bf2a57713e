// The page's text bounded before the HTML parser reads it, by a model of its open elements.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kit/web/PageMarkupReader.h"

namespace kit::markup {
namespace {

// The attributes of a start tag's text after its name, counted closely enough for a budget: each
// name, with or without a value.
size_t attributeCount(std::string_view tag) {
  size_t n = 0, i = 0;
  const size_t size = tag.size();
  while (i < size) {
    while (i < size && (isBlank(tag[i]) || tag[i] == '/')) ++i;
    if (i >= size || tag[i] == '>') break;
    ++n;
    ++i;  // a name may start with '='
    while (i < size && !isBlank(tag[i]) && tag[i] != '/' && tag[i] != '>' && tag[i] != '=') ++i;
    while (i < size && isBlank(tag[i])) ++i;
    if (i >= size || tag[i] != '=') continue;
    ++i;
    while (i < size && isBlank(tag[i])) ++i;
    if (i < size && (tag[i] == '"' || tag[i] == '\'')) {
      const size_t close = tag.find(tag[i], i + 1);
      i = close == std::string_view::npos ? size : close + 1;
    } else {
      while (i < size && !isBlank(tag[i]) && tag[i] != '>') ++i;
    }
  }
  return n;
}

// A model of the parser's stack of open elements and list of formatting elements, run over the
// page's tags: close enough to the parser that a page it keeps within a depth the parser also
// keeps within a small multiple of it. Start tags past the depth are left out of the text, with
// their end tags, so that the parser (whose work for each tag grows with the depth) never builds
// a tree deeper than that. From the start tag whose attributes pass `elementAttributes` or bring
// the page's past `attributes` on, the text is left out (`cut`).
class NestingGuard {
 public:
  // With `quick`, the outermost inline pictures it can read itself are read (`quickSVG`) and
  // left in the text as their start and end tags alone, by where they start in it.
  explicit NestingGuard(size_t limit, std::unordered_map<size_t, QuickSVG>* quick = nullptr,
                        size_t attributes = SIZE_MAX, size_t elementAttributes = SIZE_MAX)
      : limit_(limit), quick_(quick), attributesLeft_(attributes), elementAttributes_(elementAttributes) {}

  // Whether the text was cut at the attributes' budget.
  bool cut() const { return cut_; }
  // The runs of text given to the parser as stand-ins (see TextRuns), in their order.
  const std::vector<std::string_view>& runs() const { return runs_; }

  std::string bound(std::string_view text, bool* changed) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    const size_t n = text.size();
    const bool standIns =
        text.find(kStandInStart) == std::string_view::npos && text.find(kStandInEnd) == std::string_view::npos;
    while (i < n) {
      const size_t lt = text.find('<', i);
      if (lt == std::string_view::npos) {
        characters(text.substr(i));
        appendText(out, text.substr(i), standIns);
        break;
      }
      if (lt > i) {
        characters(text.substr(i, lt - i));
        appendText(out, text.substr(i, lt - i), standIns);
      }
      i = lt;
      if (text.compare(i, 4, "<!--") == 0) {
        size_t end = text.find("-->", i + 4);
        end = end == std::string_view::npos ? n : end + 3;
        out.append(text.substr(i, end - i));
        i = end;
        continue;
      }
      const bool closing = i + 1 < n && text[i + 1] == '/';
      const size_t nameAt = i + (closing ? 2 : 1);
      if (nameAt < n && (text[nameAt] == '!' || text[nameAt] == '?' || (closing && text[nameAt] == '>'))) {
        size_t end = text.find('>', nameAt);
        end = end == std::string_view::npos ? n : end + 1;
        out.append(text.substr(i, end - i));
        i = end;
        continue;
      }
      if (nameAt >= n || !std::isalpha(static_cast<unsigned char>(text[nameAt]))) {
        characters("<");
        out += '<';
        ++i;
        continue;
      }
      size_t nameEnd = nameAt;
      while (nameEnd < n && !isBlank(text[nameEnd]) && text[nameEnd] != '/' && text[nameEnd] != '>') ++nameEnd;
      std::string name(text.substr(nameAt, nameEnd - nameAt));
      for (auto& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
      bool selfClosing = false;
      const size_t end = tagEnd(text, nameEnd, &selfClosing);
      const std::string_view tag = text.substr(i, end - i);
      const std::string_view attributes = text.substr(nameEnd, end - nameEnd);
      if (!closing) {
        const size_t count = attributeCount(attributes);
        if (count > elementAttributes_ || count > attributesLeft_) {
          cut_ = true;
          break;
        }
        attributesLeft_ -= count;
      }
      i = end;
      // The model opens the picture at the depth it has and its content below it: read here only
      // where the model leaves out none of it (and so the parser nests it as deep).
      if (quick_ && !closing && !selfClosing && name == "svg" && !foreign() && dropped_.empty() &&
          stack_.size() < limit_ && end > 0 && text[end - 1] == '>') {
        QuickSVG svg;
        if (auto after = quickSVG(text, end, limit_ - stack_.size() - 1, elementAttributes_, attributesLeft_, svg)) {
          startTag(name, attributes, false);
          endTag(name);
          attributesLeft_ -= svg.attributes;
          quick_->emplace(out.size(), std::move(svg));
          out.append(tag);
          out.append("</svg>");
          i = *after;
          continue;
        }
      }
      bool keep = closing ? endTag(name) : startTag(name, attributes, selfClosing);
      if (keep) {
        out.append(tag);
      } else {
        *changed = true;
      }
      if (closing || !keep) continue;
      if (name == "plaintext") {
        out.append(text.substr(i));
        break;
      }
      if (in(kRawText, name) && !foreign()) {
        // The content holds no tags, up to the element's own end tag.
        size_t stop = rawTextEnd(text, i, name);
        out.append(text.substr(i, stop - i));
        i = stop;
      }
    }
    return out;
  }

 private:
  // Text the parser reads character by character, a few hundred instructions each: a run of text
  // between tags is given to it as stand-ins of a few characters (see kStandInStart) for its
  // stretches without character references, carriage returns or NULs (those, and the words they
  // stand in, it reads as they are), and for none of the blanks it starts or ends with; the writer
  // puts the stretches in place of the stand-ins again. The parser builds the same tree of either:
  // characters after the first one that is not blank go where that one goes.
  void appendText(std::string& out, std::string_view run, bool standIns) {
    const std::string_view blanks = " \t\n\f";
    const size_t from = run.find_first_not_of(blanks);
    if (!standIns || foreign() || from == std::string_view::npos || run.size() - from < kShortestStoodIn) {
      out.append(run);
      return;
    }
    const size_t to = run.find_last_not_of(blanks) + 1;
    out.append(run.substr(0, from));
    const std::string_view special("&\r\0", 3);
    size_t at = from;
    while (at < to) {
      size_t stop = std::min(run.find_first_of(special, at), to);
      size_t next = stop;
      if (stop < to) {
        // A reference with the word it stands in; a carriage return or a NUL alone.
        if (run[stop] == '&') {
          while (stop > at && blanks.find(run[stop - 1]) == std::string_view::npos) --stop;
          next = std::min(run.find_first_of(std::string_view(" \t\n\f\r\0", 6), stop + 1), to);
        } else {
          next = stop + 1;
        }
      }
      standIn(out, run.substr(at, stop - at));
      out.append(run.substr(stop, next - stop));
      at = next;
    }
    out.append(run.substr(to));
  }
  void standIn(std::string& out, std::string_view stretch) {
    if (stretch.size() < kShortestStoodIn) {
      out.append(stretch);
      return;
    }
    out += kStandInStart;
    out += std::to_string(runs_.size());
    out += kStandInEnd;
    runs_.push_back(stretch);
  }

  struct Open {
    std::string name;
    int entry = 0;         // the formatting element's entry, 0 for none
    bool scope = false;    // the parser looks for an element in scope no further than this one
    bool special = false;  // an end tag of another name never closes past this one
  };
  struct Entry {
    int id = 0;  // 0: a marker
    std::string name, attributes;
    bool onStack = false;
  };

  std::vector<std::string_view> runs_;
  size_t limit_;
  std::unordered_map<size_t, QuickSVG>* quick_;
  size_t attributesLeft_, elementAttributes_;
  bool cut_ = false;
  std::vector<Open> stack_;
  std::vector<Entry> list_;
  size_t markers_ = 0;  // the markers in `list_`
  std::vector<std::string> dropped_;
  int nextId_ = 1;
  int foreign_ = 0;
  // Open elements by name, found by any string of the name.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
  };
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> open_;

  bool isOpen(std::string_view name) const {
    auto it = open_.find(name);
    return it != open_.end() && it->second > 0;
  }

  bool foreign() const { return foreign_ > 0; }

  static size_t tagEnd(std::string_view text, size_t at, bool* selfClosing) {
    const size_t n = text.size();
    char last = 0;
    while (at < n && text[at] != '>') {
      if (text[at] == '=') {
        ++at;
        while (at < n && isBlank(text[at])) ++at;
        if (at < n && (text[at] == '"' || text[at] == '\'')) {
          size_t close = text.find(text[at], at + 1);
          if (close == std::string_view::npos) return n;
          at = close + 1;
          last = 0;
          continue;
        }
        continue;
      }
      if (!isBlank(text[at])) last = text[at];
      ++at;
    }
    *selfClosing = last == '/';
    return at < n ? at + 1 : n;
  }

  static size_t rawTextEnd(std::string_view text, size_t at, const std::string& name) {
    for (;;) {
      at = text.find("</", at);
      if (at == std::string_view::npos) return text.size();
      bool same = at + 2 + name.size() <= text.size();
      for (size_t k = 0; same && k < name.size(); ++k)
        same = std::tolower(static_cast<unsigned char>(text[at + 2 + k])) == name[k];
      const size_t after = at + 2 + name.size();
      if (same && (after >= text.size() || isBlank(text[after]) || text[after] == '/' || text[after] == '>')) return at;
      at += 2;
    }
  }

  Entry* entryOf(int id) {
    for (auto it = list_.rbegin(); it != list_.rend(); ++it)
      if (it->id == id) return &*it;
    return nullptr;
  }

  void push(std::string name, int entry = 0) {
    if (name == "svg" || name == "math") ++foreign_;
    const bool scope = in(kScope, name), special = in(kSpecial, name);
    ++open_[name];
    stack_.push_back(Open{std::move(name), entry, scope, special});
  }

  void pop() {
    Open top = std::move(stack_.back());
    stack_.pop_back();
    --open_[top.name];
    if (top.name == "svg" || top.name == "math") --foreign_;
    if (top.entry)
      if (Entry* e = entryOf(top.entry)) e->onStack = false;
    if (in(kMarkers, top.name)) clearToMarker();
  }

  void popThrough(size_t index) {
    while (stack_.size() > index) pop();
  }

  void clearToMarker() {
    while (!list_.empty()) {
      const bool marker = list_.back().id == 0;
      list_.pop_back();
      if (marker) {
        --markers_;
        break;
      }
    }
  }

  // Where the entries after the last marker start (0 without one).
  size_t lastMarker() const {
    if (markers_ == 0) return 0;
    for (size_t k = list_.size(); k > 0; --k)
      if (list_[k - 1].id == 0) return k;
    return 0;
  }

  // The formatting elements the parser opens again before text and most start tags.
  void reconstruct() {
    for (size_t k = lastMarker(); k < list_.size(); ++k)
      if (!list_[k].onStack) {
        list_[k].onStack = true;
        push(list_[k].name, list_[k].id);
      }
  }

  // The index of the open element of the name, if the parser finds it in scope.
  std::optional<size_t> inScope(std::string_view name, std::string_view extra = {},
                                std::string_view extra2 = {}) const {
    if (!isOpen(name)) return std::nullopt;
    for (size_t k = stack_.size(); k > 0; --k) {
      const Open& open = stack_[k - 1];
      if (open.name == name) return k - 1;
      if (open.scope || (!extra.empty() && (open.name == extra || open.name == extra2))) return std::nullopt;
    }
    return std::nullopt;
  }

  void closeP() {
    if (auto p = inScope("p", "button")) popThrough(*p);
  }

  void characters(std::string_view text) {
    if (text.empty()) return;
    const std::string_view current = stack_.empty() ? std::string_view() : std::string_view(stack_.back().name);
    if (current == "table" || current == "tbody" || current == "thead" || current == "tfoot" || current == "tr") {
      if (std::all_of(text.begin(), text.end(), isBlank)) return;
    }
    reconstruct();
  }

  bool startTag(const std::string& name, std::string_view attributes, bool selfClosing) {
    if (name == "html" || name == "head" || name == "body") return true;
    if (in(kVoid, name)) {
      if (!foreign()) reconstruct();
      return true;
    }
    if (foreign() && selfClosing) return true;
    const bool raw = in(kRawText, name);
    if (!raw && stack_.size() >= limit_) {
      dropped_.push_back(name);
      return false;
    }
    if (raw) return true;  // opened and closed at its own end tag: it never holds another element
    if (foreign()) {
      push(name);
      return true;
    }
    if (in(kClosesP, name)) closeP();
    if (name == "li" || name == "dd" || name == "dt") {
      for (size_t k = stack_.size(); k > 0; --k) {
        const std::string& open = stack_[k - 1].name;
        if (open == name || (name != "li" && (open == "dd" || open == "dt"))) {
          popThrough(k - 1);
          break;
        }
        if (stack_[k - 1].special && open != "address" && open != "div" && open != "p") break;
      }
    } else if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6' && !stack_.empty() &&
               stack_.back().name.size() == 2 && stack_.back().name[0] == 'h' && std::isdigit(stack_.back().name[1])) {
      pop();
    } else if (name == "td" || name == "th" || name == "tr" || name == "tbody" || name == "thead" || name == "tfoot" ||
               name == "caption" || name == "colgroup") {
      closeTableParts(name);
    } else if (name == "option" || name == "optgroup") {
      if (!stack_.empty() && stack_.back().name == "option") pop();
    }
    if (name == "a" || name == "nobr") {
      for (size_t k = list_.size(), from = lastMarker(); k > from; --k)
        if (list_[k - 1].name == name) {
          endFormatting(name);
          break;
        }
    }
    // The sections and rows the parser makes round rows and cells put straight into a table.
    const std::string_view top = stack_.empty() ? std::string_view() : std::string_view(stack_.back().name);
    const bool inTable = top == "table", inSection = top == "tbody" || top == "thead" || top == "tfoot";
    if ((name == "tr" || name == "td" || name == "th") && inTable) push("tbody");
    if ((name == "td" || name == "th") && (inTable || inSection)) push("tr");
    const bool block = in(kClosesP, name) || in(kMarkers, name) || name == "tr" || name == "tbody" || name == "thead" ||
                       name == "tfoot" || name == "colgroup" || name == "select";
    if (!block) reconstruct();
    if (in(kFormatting, name)) {
      // At most three entries of the same element and attributes after the last marker.
      std::string attrs(attributes);
      int same = 0;
      size_t earliest = 0;
      for (size_t k = list_.size(), from = lastMarker(); k > from; --k)
        if (list_[k - 1].name == name && list_[k - 1].attributes == attrs) {
          ++same;
          earliest = k - 1;
        }
      if (same >= 3) {
        const int id = list_[earliest].id;
        for (auto& open : stack_)
          if (open.entry == id) open.entry = 0;
        list_.erase(list_.begin() + long(earliest));
      }
      const int id = nextId_++;
      list_.push_back(Entry{id, name, attrs, true});
      push(name, id);
      return true;
    }
    push(name);
    if (in(kMarkers, name)) {
      list_.push_back(Entry{});
      ++markers_;
    }
    return true;
  }

  void closeTableParts(const std::string& name) {
    for (size_t k = stack_.size(); k > 0; --k) {
      const std::string& open = stack_[k - 1].name;
      if (open == "table" || open == "html" || open == "template") return;
      const bool cell = open == "td" || open == "th";
      const bool row = open == "tr";
      const bool section = open == "tbody" || open == "thead" || open == "tfoot";
      if ((name == "td" || name == "th") && (cell || row || section)) {
        if (cell) popThrough(k - 1);
        return;
      }
      if (name == "tr" && (cell || row || section)) {
        if (cell || row) popThrough(k - 1);
        if (row) return;
        continue;
      }
      if (cell || row || section || open == "caption" || open == "colgroup") {
        popThrough(k - 1);
        continue;
      }
    }
  }

  // The adoption agency, as far as depth goes.
  void endFormatting(const std::string& name) {
    size_t entry = 0;
    bool found = false;
    for (size_t k = list_.size(), from = lastMarker(); k > from; --k)
      if (list_[k - 1].name == name) {
        entry = k - 1;
        found = true;
        break;
      }
    if (!found) {
      otherEnd(name);
      return;
    }
    const int id = list_[entry].id;
    size_t at = stack_.size();
    for (size_t k = stack_.size(); k > 0; --k)
      if (stack_[k - 1].entry == id) {
        at = k - 1;
        break;
      }
    if (at == stack_.size()) {
      list_.erase(list_.begin() + long(entry));
      return;
    }
    if (!inScope(name)) return;
    bool furthestBlock = false;
    for (size_t k = at + 1; k < stack_.size(); ++k) furthestBlock = furthestBlock || stack_[k].special;
    if (!furthestBlock) {
      popThrough(at);
      for (size_t k = list_.size(); k > 0; --k)
        if (list_[k - 1].id == id) {
          list_.erase(list_.begin() + long(k - 1));
          break;
        }
      return;
    }
    // The element leaves the stack and a copy of it opens under the furthest block.
    stack_.erase(stack_.begin() + long(at));
    stack_.push_back(Open{name, id, false, false});  // the count of open elements of the name is unchanged
  }

  void otherEnd(const std::string& name) {
    if (!isOpen(name)) return;
    for (size_t k = stack_.size(); k > 0; --k) {
      const Open& open = stack_[k - 1];
      if (open.name == name) {
        popThrough(k - 1);
        return;
      }
      if (open.special) return;
    }
  }

  bool endTag(const std::string& name) {
    if (!dropped_.empty() && dropped_.back() == name) {
      dropped_.pop_back();
      return false;
    }
    if (foreign()) {
      for (size_t k = stack_.size(); k > 0; --k) {
        const std::string& open = stack_[k - 1].name;
        if (open == name) {
          popThrough(k - 1);
          return true;
        }
        if (open == "svg" || open == "math") break;
      }
    }
    if (name == "br" || name == "html" || name == "head") return true;
    if (name == "p") {
      closeP();
    } else if (in(kFormatting, name)) {
      endFormatting(name);
    } else if (in(kSpecial, name)) {
      auto k = name == "li" ? inScope(name, "ol", "ul") : inScope(name);
      if (k) popThrough(*k);
    } else {
      otherEnd(name);
    }
    return true;
  }
};

}  // namespace

BoundedText boundedText(std::string_view text, size_t limit, std::unordered_map<size_t, QuickSVG>* quick,
                        size_t attributes, size_t elementAttributes) {
  NestingGuard guard(limit, quick, attributes, elementAttributes);
  BoundedText bounded;
  bounded.text = guard.bound(text, &bounded.changed);
  bounded.cut = guard.cut();
  bounded.runs = guard.runs();
  return bounded;
}

}  // namespace kit::markup
