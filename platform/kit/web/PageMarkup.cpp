// The page as the HTML parser builds its tree, bounded in depth and size and written back.
#include "kit/web/PageMarkup.h"

#include <gumbo.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kit/web/PageMarkupReader.h"

namespace kit::markup {

const Names kVoid = {"area", "base",  "basefont", "bgsound", "br",   "col",   "embed",  "frame", "hr", "image",
                     "img",  "input", "keygen",   "link",    "meta", "param", "source", "track", "wbr"};
const Names kRawText = {"script", "style", "xmp", "iframe", "noembed", "noframes", "textarea", "title"};
const Names kFormatting = {"a",    "b", "big",   "code",   "em",     "font", "i",
                           "nobr", "s", "small", "strike", "strong", "tt",   "u"};
// Elements whose start tag closes an open <p>.
const Names kClosesP = {"address", "article", "aside",    "blockquote", "center", "details", "dialog",   "dir",
                        "div",     "dl",      "fieldset", "figcaption", "figure", "footer",  "header",   "hgroup",
                        "main",    "menu",    "nav",      "ol",         "p",      "section", "summary",  "ul",
                        "h1",      "h2",      "h3",       "h4",         "h5",     "h6",      "pre",      "listing",
                        "form",    "table",   "hr",       "li",         "dd",     "dt",      "plaintext"};
// The parser's "special" elements: an end tag of another name never closes past one.
const Names kSpecial = {"address",    "applet",  "area",   "article", "aside",     "base",     "basefont", "bgsound",
                        "blockquote", "body",    "br",     "button",  "caption",   "center",   "col",      "colgroup",
                        "dd",         "details", "dir",    "div",     "dl",        "dt",       "embed",    "fieldset",
                        "figcaption", "figure",  "footer", "form",    "frame",     "frameset", "h1",       "h2",
                        "h3",         "h4",      "h5",     "h6",      "head",      "header",   "hgroup",   "hr",
                        "html",       "iframe",  "img",    "input",   "keygen",    "li",       "link",     "listing",
                        "main",       "marquee", "menu",   "meta",    "nav",       "noembed",  "noframes", "noscript",
                        "object",     "ol",      "p",      "param",   "plaintext", "pre",      "script",   "section",
                        "select",     "source",  "style",  "summary", "table",     "tbody",    "td",       "template",
                        "textarea",   "tfoot",   "th",     "thead",   "title",     "tr",       "track",    "ul",
                        "wbr",        "xmp"};
// Elements an element of another name is never found past when the parser looks for it in scope.
const Names kScope = {"applet",  "caption", "html",     "table",         "td",  "th",
                      "marquee", "object",  "template", "foreignobject", "svg", "math"};
// Elements that put a marker on the list of formatting elements.
const Names kMarkers = {"applet", "marquee", "object", "td", "th", "caption", "template"};

namespace {

std::atomic<bool> gQuickSVG{true};

// The parser's memory, taken in large blocks and given back all at once with its tree: it takes and
// gives back a great many small pieces (each token's text, each node's lists), which cost it a
// sixth of its work through malloc and free. A piece given back is used again only when it is the
// last one handed out (the parser's lists grow by taking a larger piece and giving back the one
// before); past `bound` bytes in all, pieces come from malloc and go back to free.
class ParserMemory {
 public:
  explicit ParserMemory(size_t bound) : bound_(bound) {}
  ~ParserMemory() {
    for (char* block : blocks_) std::free(block);
  }
  ParserMemory(const ParserMemory&) = delete;
  ParserMemory& operator=(const ParserMemory&) = delete;

  // Whether every piece came from the blocks (and so the tree need not be given back piece by piece).
  bool allInBlocks() const { return !spilled_; }

  static void* allocate(void* self, size_t size) { return static_cast<ParserMemory*>(self)->take(size); }
  static void deallocate(void* self, void* piece) { static_cast<ParserMemory*>(self)->giveBack(piece); }

 private:
  static constexpr size_t kAlign = alignof(std::max_align_t);

  void* take(size_t size) {
    size = (std::max<size_t>(size, 1) + kAlign - 1) & ~(kAlign - 1);
    if (size > size_t(end_ - next_)) {
      const size_t block = std::max(size, std::min<size_t>(size_t(1) << 23, size_t(64) << 10 << blocks_.size()));
      if (taken_ + block > bound_) {
        spilled_ = true;
        return std::malloc(size);
      }
      char* data = static_cast<char*>(std::malloc(block));
      if (!data) return nullptr;
      blocks_.push_back(data);
      ends_.push_back(data + block);
      taken_ += block;
      next_ = data;
      end_ = data + block;
    }
    last_ = next_;
    next_ += size;
    return last_;
  }

  void giveBack(void* piece) {
    if (!piece) return;
    char* p = static_cast<char*>(piece);
    if (p == last_) {
      next_ = last_;
      last_ = nullptr;
      return;
    }
    if (!spilled_) return;
    for (size_t k = blocks_.size(); k > 0; --k)
      if (p >= blocks_[k - 1] && p < ends_[k - 1]) return;
    std::free(piece);
  }

  size_t bound_;
  std::vector<char*> blocks_, ends_;
  char* next_ = nullptr;
  char* end_ = nullptr;
  char* last_ = nullptr;
  size_t taken_ = 0;
  bool spilled_ = false;
};

// The page, or nothing where a picture read before the parser was not one the parser's tree
// holds as it would have read it.
std::optional<PageMarkup> markupOf(const std::string& text, const PageMarkupOptions& limits, bool quick) {
  const int depthLimit = limits.depthLimit;
  const size_t nodeBudget = limits.nodeBudget;
  const bool tree = limits.tree;
  PageMarkup page;
  // The parser is fed a text whose tags the model keeps within twice the depth, so that its work
  // stays in proportion to the page; its own tree then decides what is left out.
  std::unordered_map<size_t, QuickSVG> pictures;
  const BoundedText bounded = boundedText(text, size_t(2 * std::max(1, depthLimit)), quick ? &pictures : nullptr,
                                          limits.attributeBudget, limits.elementAttributes);
  ParserMemory memory(16 * bounded.text.size() + (size_t(8) << 20));
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;  // each recorded error copies the stack of open elements
  options.allocator = &ParserMemory::allocate;
  options.deallocator = &ParserMemory::deallocate;
  options.userdata = &memory;
  GumboOutput* parsed = gumbo_parse_with_options(&options, bounded.text.data(), bounded.text.size());
  // The tree is given back with the blocks, unless pieces of it came from malloc.
  struct Release {
    GumboOptions* options;
    ParserMemory* memory;
    GumboOutput* output;
    ~Release() {
      if (output && !memory->allInBlocks()) gumbo_destroy_output(options, output);
    }
  } release{&options, &memory, parsed};
  if (!parsed) return page;
  GumboOutput* output = parsed;
  auto write = [&](bool asTree) {
    page.truncated = bounded.cut;
    const bool wrote = writeParsedPage(page, output->document->v.document, depthLimit, nodeBudget, limits.elementCost,
                                       asTree, limits.scale, pictures, bounded.text, &bounded.runs);
    page.flattened = page.flattened || bounded.changed;
    return wrote;
  };
  if (!write(tree)) return std::nullopt;
  if (tree && (page.flattened || !page.direct)) {
    // Its markup, for the engine's own reader.
    page = PageMarkup();
    if (!write(false)) return std::nullopt;
  }
  return page;
}

}  // namespace
}  // namespace kit::markup

namespace kit {

void setQuickInlineSVG(bool on) {
  markup::gQuickSVG = on;
}

PageMarkup pageMarkup(const std::string& text, const PageMarkupOptions& options) {
  if (markup::gQuickSVG)
    if (auto page = markup::markupOf(text, options, true)) return std::move(*page);
  return *markup::markupOf(text, options, false);
}

PageMarkup pageMarkup(const std::string& text, int depthLimit, size_t nodeBudget, bool tree) {
  PageMarkupOptions options;
  options.depthLimit = depthLimit;
  options.nodeBudget = nodeBudget;
  options.tree = tree;
  return pageMarkup(text, options);
}

}  // namespace kit
