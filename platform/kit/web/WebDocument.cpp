#include "kit/web/WebDocument.h"

#include <litehtml/litehtml.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/core/Limits.h"
#include "kit/graphics/GraphicsContextCairo.h"
#include "kit/web/PageContainer.h"
#include "kit/web/PageElements.h"
#include "kit/web/PageMarkup.h"
#include "kit/web/PageStyles.h"
#include "kit/web/PageTree.h"
#include "kit/web/SVGPicture.h"
#include "kit/web/URLRequest.h"

namespace kit {
namespace {

// How deep boxes sized to their content (tables and inline blocks) nest below `el`, counting `el`.
// The engine lays such a box out more than once for each time the box round it is laid out, so
// its work grows by a factor of two or more with each level. Stops as soon as the limit is passed.
int fittedDepth(const litehtml::element::ptr& el, int limit) {
  const auto display = el->get_display();
  const int own = display == litehtml::display_table || display == litehtml::display_inline_table ||
                          display == litehtml::display_inline_block
                      ? 1
                      : 0;
  int deepest = 0;
  for (const auto& child : ChildrenAccess::of(*el)) {
    if (own + deepest > limit) break;
    if (child && child->get_display() != litehtml::display_inline_text)
      deepest = std::max(deepest, fittedDepth(child, limit - own));
  }
  return own + deepest;
}

// What a page's nesting is made of, for the person told why it is not shown: whether it holds
// tables and inline blocks, and how deep its deepest chain of elements goes, with how many of them
// are inline elements.
struct Nesting {
  bool tables = false, inlineBlocks = false;
  int depth = 0, inlineElements = 0;
};
Nesting nestingOf(const litehtml::element::ptr& el, int depth) {
  Nesting n;
  const auto display = el->get_display();
  n.tables = display == litehtml::display_table || display == litehtml::display_inline_table;
  n.inlineBlocks = display == litehtml::display_inline_block;
  if (depth <= limits::kPageDepth + 8)
    for (const auto& child : ChildrenAccess::of(*el)) {
      if (!child || child->get_display() == litehtml::display_inline_text) continue;
      const Nesting c = nestingOf(child, depth + 1);
      n.tables |= c.tables;
      n.inlineBlocks |= c.inlineBlocks;
      if (c.depth > n.depth) {
        n.depth = c.depth;
        n.inlineElements = c.inlineElements;
      }
    }
  ++n.depth;
  if (display == litehtml::display_inline) ++n.inlineElements;
  return n;
}

// The page's tables and inline blocks, as it holds them ("" for neither).
std::string sizedToContent(const Nesting& n) {
  return n.tables && n.inlineBlocks ? "表格和行内块" : n.tables ? "表格" : n.inlineBlocks ? "行内块" : "";
}

// An estimate of the engine's work laying the page out, in steps, and the elements and words it
// lays out: each is laid out about three times for each table or inline block round it (`times`),
// and each time finds the room its lines have through each box between it and the box holding the
// floats (`hops`).
struct LayoutWork {
  double steps = 0;
  size_t elements = 0;
};
// The work a page may take to lay out: a base and as much again for each element as the real pages
// measured take about ten times over (a manual's chapters take 3 to 12 steps an element). A chain of
// boxes hundreds deep inside tables nested as deep as allowed takes tens of thousands times that.
constexpr double kLayoutSteps = 2e7;
constexpr double kLayoutStepsPerElement = 100;
void addLayoutWork(const litehtml::element::ptr& el, double times, int hops, int depth, LayoutWork& work) {
  const auto display = el->get_display();
  if (display == litehtml::display_table || display == litehtml::display_inline_table ||
      display == litehtml::display_inline_block)
    times *= 3;
  hops = display != litehtml::display_inline_text && el->is_floats_holder() ? 0 : hops + 1;
  work.steps += times * hops;
  ++work.elements;
  if (depth > limits::kPageDepth + 8) return;
  for (const auto& child : ChildrenAccess::of(*el))
    if (child) addLayoutWork(child, times, hops, depth + 1, work);
}

// The text with runs of blanks made one space and the ends trimmed.
std::string collapsed(const std::string& text) {
  std::string t;
  for (char ch : text) {
    bool blank = std::isspace(static_cast<unsigned char>(ch));
    if (blank && (t.empty() || t.back() == ' ')) continue;
    t += blank ? ' ' : ch;
  }
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

std::atomic<bool> gDirectTrees{true};

}  // namespace

void setDirectPageTrees(bool on) {
  gDirectTrees = on;
}

struct WebDocument::Impl {
  PageContainer container;
  std::string pageURL;
  WebPageBudget budget;
  double scale = 2;
  bool truncated = false;
  bool quirks = false;
  // The parser's page, kept until the page is styled with every sheet it names.
  std::optional<PageMarkup> markup;
  std::vector<std::weak_ptr<litehtml::element>> centredRows;  // flex rows of a height whose items are centred
  std::shared_ptr<litehtml::context> context;                 // outlives the document
  litehtml::document::ptr document;
  std::string title;
  double width = 0;
  double height = 0;
  double laidOutAt = 375;        // the width asked of the last layout
  bool counters = false;         // whether the page's styles may name counters
  std::optional<Error> failure;  // why the page was given up

  // Gives the page up for what the engine threw: it shows nothing from then on.
  void fail(const std::exception& e);

  // The addresses of the sheets the page (and the sheets given, through their imports) names that
  // are not given, in the page's order.
  std::vector<std::string> sheetsLacking(const StyleSheets* sheets) const;
  // Styles the page from its tree with the sheets (the page builds its engine's document); false
  // with the error for a page refused.
  bool build(const StyleSheets* sheets, const std::atomic<bool>* cancelled, Error* error);
  // Lays the page out at the width (see WebDocument::layout).
  double layOut(double width);
  // Presses and lets go at the point (the link there is clicked).
  void tap(Point p);
};

namespace {

bool wasCancelled(const std::atomic<bool>* cancelled, Error* error) {
  if (!cancelled || !cancelled->load()) return false;
  if (error) *error = Error{kURLErrorDomain, url_error::kCancelled, "cancelled"};
  return true;
}

// What the engine threw, as the page's error: a page that takes more memory than there is, or
// that the engine gives up on, ends there, not the application.
Error pageFailure(const std::exception& e) {
  const bool memory = dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
  return Error{kURLErrorDomain, url_error::kCannotParseResponse,
               memory ? "页面需要的内存超过了能给它的内存" : "页面的内容无法排版"};
}

// An address as a link or an @import gives it: without the blanks round it and the quotes.
std::string trimmedAddress(std::string_view address) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
  while (!address.empty() && blank(address.front())) address.remove_prefix(1);
  while (!address.empty() && blank(address.back())) address.remove_suffix(1);
  if (address.size() >= 2 && (address.front() == '\'' || address.front() == '"') && address.back() == address.front())
    address = address.substr(1, address.size() - 2);
  return std::string(address);
}

}  // namespace

void WebDocument::Impl::fail(const std::exception& e) {
  failure = pageFailure(e);
  document.reset();
  markup.reset();
  centredRows.clear();
  width = height = 0;
}

WebDocument::WebDocument() : impl_(std::make_unique<Impl>()) {}
WebDocument::~WebDocument() {
  // The document's fonts are freed through the container, which must outlive it.
  if (impl_) impl_->document.reset();
}

std::unique_ptr<WebDocument> WebDocument::parse(const std::string& html, const std::string& baseURL, Error* error,
                                                const std::string& textEncodingName, const StyleSheets* sheets,
                                                const WebPageOptions& options) try {
  std::unique_ptr<WebDocument> doc(new WebDocument);
  auto& d = *doc->impl_;
  d.pageURL = baseURL;
  d.budget = options.budget;
  d.container.pictureRasterBudget = options.budget.pictureRasterPixels;
  d.container.pageRasterBudget = options.budget.pageRasterPixels;
  d.container.tableCells = options.budget.tableCells;
  d.container.pictureBytesBudget = options.budget.pictureBytes;
  d.scale = options.scale;
  // The engine takes the parser's tree (or, where its reading of the markup would build another,
  // reads the tree written back): nested no deeper than the limit, cut at the budget, and
  // without the repairs the parser made (which it would make again at a cost).
  PageMarkupOptions markupOptions;
  markupOptions.depthLimit = limits::kPageDepth;
  markupOptions.nodeBudget = options.budget.nodes;
  markupOptions.elementCost = limits::kPageElementCost;
  markupOptions.tree = gDirectTrees;
  markupOptions.attributeBudget = options.budget.attributes;
  markupOptions.elementAttributes = options.budget.elementAttributes;
  markupOptions.scale = options.scale;
  d.markup = pageMarkup(pageText(html, textEncodingName), markupOptions);
  d.truncated = d.markup->truncated;
  d.quirks = d.markup->quirks;
  if (wasCancelled(options.cancelled, error)) return nullptr;
  // A page that waits for its sheets is styled once they are fetched (`restyle`).
  if (options.waitsForSheets) {
    d.container.missingSheets = d.sheetsLacking(sheets);
    if (!d.container.missingSheets.empty()) return doc;
  }
  if (!d.build(sheets, options.cancelled, error)) return nullptr;
  return doc;
} catch (const std::exception& e) {
  if (error) *error = pageFailure(e);
  return nullptr;
}

bool WebDocument::restyle(const StyleSheets& sheets, Error* error, bool waitForMore,
                          const std::atomic<bool>* cancelled) {
  auto& d = *impl_;
  if (!d.markup) return true;  // styled for good
  if (waitForMore) {
    d.container.missingSheets = d.sheetsLacking(&sheets);
    if (!d.container.missingSheets.empty()) return true;
  }
  try {
    return d.build(&sheets, cancelled, error);
  } catch (const std::exception& e) {
    d.fail(e);
    if (error) *error = *d.failure;
    return false;
  }
}

const std::optional<Error>& WebDocument::failure() const {
  return impl_->failure;
}

bool WebDocument::styled() const {
  return impl_->document != nullptr;
}

std::vector<std::string> WebDocument::Impl::sheetsLacking(const StyleSheets* sheets) const {
  const auto& refs = markup->sheetReferences;
  std::vector<std::string> order, lacking;
  std::set<std::string> seen;
  // A sheet, then the sheets it imports (resolved against its own address), as the engine reads them.
  std::function<void(const std::string&, int)> wanted = [&](const std::string& address, int depth) {
    if (address.empty() || depth > 8 || !seen.insert(address).second) return;
    order.push_back(address);
    const auto it = sheets ? sheets->find(address) : StyleSheets::const_iterator();
    if (!sheets || it == sheets->end()) return;
    for (const auto& imported : styleSheetImports(styleSheetForPage(it->second, markup->names, scale)))
      wanted(urlResolve(address, trimmedAddress(imported)), depth + 1);
  };
  // The links in the page's order, each against the base address as it stands there; then the
  // style elements' imports, against the base the page ends with.
  std::string base = pageURL;
  for (const auto& ref : refs) {
    if (ref.kind == PageSheetReference::kBase) base = urlResolve(base, ref.value);
    if (ref.kind == PageSheetReference::kLink) wanted(urlResolve(base, trimmedAddress(ref.value)), 0);
  }
  for (const auto& ref : refs)
    if (ref.kind == PageSheetReference::kStyle)
      for (const auto& imported : styleSheetImports(ref.value)) wanted(urlResolve(base, trimmedAddress(imported)), 0);
  for (const auto& address : order)
    if (!sheets || !sheets->count(address)) lacking.push_back(address);
  return lacking;
}

bool WebDocument::Impl::build(const StyleSheets* sheets, const std::atomic<bool>* cancelled, Error* error) {
  auto& d = *this;
  auto& markup = *d.markup;
  // What an earlier styling of the page found goes with it.
  d.document.reset();
  d.centredRows.clear();
  d.container.reset(d.pageURL);
  d.container.sheets = sheets;
  // The inline pictures are read once the page's styles are known (their text takes the font of
  // the element each stands in); until then the engine knows their addresses as theirs.
  auto inlineAddress = [](size_t i) { return std::string(kInlineSVGScheme) + std::to_string(i); };
  for (size_t i = 0; i < markup.svgs.size(); ++i) d.container.svgs[inlineAddress(i)] = nullptr;
  const auto chinese = [](const PageNode& node) {
    return hasCJKText(node.value) || std::any_of(node.attributes.begin(), node.attributes.end(), [](const auto& a) {
             return hasCJKText(a.first) || hasCJKText(a.second);
           });
  };
  if (markup.direct ? std::any_of(markup.tree.begin(), markup.tree.end(), chinese) : hasCJKText(markup.html)) {
    d.container.metricsLanguage = pango_language_from_string("zh-cn");
    d.container.chinesePage = true;
  }
  d.context = defaultContext(markup.names);
  d.container.names = &markup.names;
  d.container.scale = d.scale;
  litehtml::document::ptr document;
  {
    MatchingBudget matching(d.budget.matchingSteps, cancelled);
    document = markup.direct ? documentOfTree(markup.tree, &d.container, d.context.get())
                             : litehtml::document::createFromUTF8(markup.html.c_str(), &d.container, d.context.get());
    if (wasCancelled(cancelled, error)) return false;
    if (matching.spent()) {
      if (error)
        *error = Error{kURLErrorDomain, url_error::kCannotParseResponse,
                       "页面的样式表太复杂：把它们的规则与页面的元素一一匹配要超过 " +
                           std::to_string(d.budget.matchingSteps) + " 步"};
      return false;
    }
  }
  d.container.sheets = nullptr;
  d.container.names = nullptr;
  if (!document) {
    if (error) *error = Error{kURLErrorDomain, url_error::kCannotParseResponse, "页面的内容无法读取"};
    return false;
  }
  if (document->root() && fittedDepth(document->root(), limits::kPageFittedDepth) > limits::kPageFittedDepth) {
    if (error)
      *error = Error{kURLErrorDomain, url_error::kCannotParseResponse,
                     "页面的" + sizedToContent(nestingOf(document->root(), 0)) + "一层套一层，超过了 " +
                         std::to_string(limits::kPageFittedDepth) + " 层"};
    return false;
  }
  if (document->root()) {
    LayoutWork work;
    addLayoutWork(document->root(), 1, 0, 0, work);
    if (work.steps > kLayoutSteps + kLayoutStepsPerElement * double(work.elements)) {
      if (error) {
        const Nesting n = nestingOf(document->root(), 0);
        const std::string within = sizedToContent(n);
        *error = Error{kURLErrorDomain, url_error::kCannotParseResponse,
                       !within.empty() ? "页面的" + within + "里的元素嵌套太深，排版要做的事太多"
                       : n.inlineElements * 2 >= n.depth
                           ? "页面的行内元素一层套一层，嵌套了 " + std::to_string(n.depth) + " 层，排版要做的事太多"
                           : "页面的元素一层套一层，嵌套了 " + std::to_string(n.depth) + " 层，排版要做的事太多"};
      }
      return false;
    }
  }
  if (wasCancelled(cancelled, error)) return false;
  if (document->root()) {
    {
      const RestylePass pass;
      sizeMonospaceText(document->root(), kRootSize, false, false, 0);
    }
    d.counters = mentionsCounters(markup, sheets);
    if (d.counters) applyCounters(document->root());
    layOutFlexBoxes(document->root(), 0, 0, d.centredRows);
    int glued = 20000;
    GluedBoxStyles gluedStyles;
    glueWordsAcrossElements(document->root(), 0, 0, glued, gluedStyles);
    dropEmptyLinesBeforeBlocks(document->root(), 0);
  }
  if (!markup.svgs.empty()) {
    // Pages repeat their inline pictures (a manual's diagrams): each different one is read once
    // for each text style it is drawn in.
    std::map<std::pair<std::string_view, std::string>, std::shared_ptr<SVGPicture>> read;
    auto picture = [&](size_t i, std::string style) {
      auto [it, added] = read.try_emplace({markup.svgs[i], std::move(style)});
      if (added) it->second = SVGPicture::fromData(markup.svgs[i], it->first.second);
      return it->second;
    };
    if (document->root())
      forEachInlinePicture(document->root(), 0, [&](const litehtml::element::ptr& el, size_t i) {
        if (i < markup.svgs.size())
          d.container.svgs[inlineAddress(i)] =
              picture(i, inheritedTextStyle(el, d.container.pango, d.container.chinesePage));
      });
    for (size_t i = 0; i < markup.svgs.size(); ++i)
      if (auto& svg = d.container.svgs[inlineAddress(i)]; !svg) svg = picture(i, "");
  }
  d.title = collapsed(d.container.title);
  d.document = std::move(document);
  // The tree is kept while the page still lacks sheets it could be styled with again.
  if (d.container.missingSheets.empty()) d.markup.reset();
  return true;
}

const std::string& WebDocument::title() const {
  return impl_->title;
}
bool WebDocument::truncated() const {
  return impl_->truncated;
}
bool WebDocument::quirksMode() const {
  return impl_->quirks;
}
const std::string& WebDocument::baseURL() const {
  return impl_->container.baseURL;
}

void WebDocument::moveToThisThread() {
  impl_->container.pango = threadPangoContext();
}

const std::vector<std::string>& WebDocument::missingStyleSheets() const {
  return impl_->container.missingSheets;
}

std::vector<std::string> WebDocument::imageURLs() const {
  return impl_->container.imageOrder;
}

bool WebDocument::setImage(const std::string& url, ImagePtr image) {
  auto it = impl_->container.images.find(url);
  if (it == impl_->container.images.end()) return false;
  if (image)
    impl_->container.failedImages.erase(url);
  else
    impl_->container.failedImages.insert(url);
  impl_->container.holdPicture(url, 0);
  it->second = std::move(image);
  return true;
}

bool WebDocument::setImageData(const std::string& url, std::string bytes, const std::string& mimeType) {
  auto& c = impl_->container;
  auto it = c.images.find(url);
  if (it == c.images.end()) return false;
  try {
    if (mimeType == "image/svg+xml" || SVGPicture::looksLikeSVG(bytes)) {
      if (auto svg = SVGPicture::fromData(bytes)) {
        c.holdPicture(url, 0);
        c.images.erase(it);
        c.failedImages.erase(url);
        c.svgs[url] = std::move(svg);
        return true;
      }
    }
    c.givePicture(url, std::move(bytes));
  } catch (const std::exception&) {
    // Whatever the picture's decoding ran into, it is a broken picture.
    c.holdPicture(url, 0);
    c.images[url] = nullptr;
    c.failedImages.insert(url);
  }
  return true;
}

double WebDocument::layout(double width) {
  auto& d = *impl_;
  if (!d.document) return 0;
  try {
    return d.layOut(width);
  } catch (const std::exception& e) {
    d.fail(e);
    return 0;
  }
}

double WebDocument::Impl::layOut(double width) {
  auto& d = *this;
  // Laid out, the page is styled for good.
  d.markup.reset();
  int w = std::max(1, int(std::lround(width)));
  d.laidOutAt = width;
  d.container.clientWidth = w;
  {
    // Media lists that change restyle the page.
    MatchingBudget matching(d.budget.matchingSteps);
    if (d.document->media_changed() && d.counters && d.document->root()) applyCounters(d.document->root());
  }
  PageLayout layout;
  // The styles stay as they are while the page is laid out: the inherited properties the engine
  // looks up (a list item's marker picture through all its ancestors) are kept as a pass keeps them.
  const RestylePass pass;
  d.document->render(w);
  centreFlexRows(d.centredRows);
  d.width = std::max(0, d.document->width());
  d.height = std::max(0, d.document->height());
  if (auto root = d.document->root()) {
    d.height = std::max(0.0, d.height - joinSiblingMargins(root, 0));
    measureDrawnExtents(*root);
  }
  return d.height;
}

void WebDocument::preparePictures(double scale) {
  auto& d = *impl_;
  if (!d.document || !std::isfinite(scale) || scale <= 0) return;
  // Pictures that cannot be drawn change their boxes: the page is laid out again, and its pictures
  // found again (a picture fails at most once).
  for (int round = 0; round < 4 && d.document; ++round) {
    try {
      if (d.container.preparePictures(*d.document, std::min(scale, 8.0)).empty()) return;
    } catch (const std::exception& e) {
      d.fail(e);
      return;
    }
    layout(d.laidOutAt);
  }
}

int64_t WebDocument::pictureBytes() const {
  return impl_->container.pictureBytes;
}

size_t WebDocument::pictureRasters() const {
  return impl_->container.rasters.size();
}
int64_t WebDocument::pictureRasterPixels() const {
  return impl_->container.rasterPixels;
}

double WebDocument::width() const {
  return impl_->width;
}
double WebDocument::height() const {
  return impl_->height;
}

void WebDocument::draw(GraphicsContext& context, const Rect& clip) const {
  auto& d = *impl_;
  if (!d.document) return;
  auto& cx = context.impl();
  litehtml::position lclip(int(std::floor(clip.x())), int(std::floor(clip.y())), int(std::ceil(clip.width())) + 1,
                           int(std::ceil(clip.height())) + 1);
  cx.composite([&](cairo_t* c) {
    cairo_save(c);
    cairo_rectangle(c, clip.x(), clip.y(), clip.width(), clip.height());
    cairo_clip(c);
    // What is drawn up to a failure stays; the rest of the page is not drawn.
    try {
      d.document->draw(reinterpret_cast<litehtml::uint_ptr>(c), 0, 0, &lclip);
    } catch (const std::exception&) {
    }
    cairo_restore(c);
  });
}

namespace {

std::optional<Rect> findText(const litehtml::element::ptr& el, const std::string& text, int depth) {
  if (!el || !el->is_visible() || depth > limits::kPageDepth + 8) return std::nullopt;
  for (size_t i = 0; i < el->get_children_count(); ++i)
    if (auto r = findText(el->get_child(int(i)), text, depth + 1)) return r;
  litehtml::tstring own;
  el->get_text(own);
  if (collapsed(own) != text) return std::nullopt;
  auto p = el->get_placement();
  if (p.width <= 0 || p.height <= 0) return std::nullopt;
  return Rect{double(p.x), double(p.y), double(p.width), double(p.height)};
}

}  // namespace

std::optional<Rect> WebDocument::rectOfText(const std::string& text) const {
  if (text.empty() || !impl_->document) return std::nullopt;
  return findText(impl_->document->root(), collapsed(text), 0);
}

std::optional<std::string> WebDocument::linkAt(Point p) {
  auto& d = *impl_;
  if (!d.document) return std::nullopt;
  d.container.clicked.reset();
  try {
    d.tap(p);
  } catch (const std::exception& e) {
    d.fail(e);
    return std::nullopt;
  }
  return d.container.clicked;
}

void WebDocument::Impl::tap(Point p) {
  auto& d = *this;
  litehtml::position::vector boxes;
  int x = int(std::floor(p.x)), y = int(std::floor(p.y));
  // Elements whose pseudo-classes change are restyled, each time within the page's budget.
  {
    MatchingBudget matching(d.budget.matchingSteps);
    d.document->on_lbutton_down(x, y, x, y, boxes);
  }
  {
    MatchingBudget matching(d.budget.matchingSteps);
    d.document->on_lbutton_up(x, y, x, y, boxes);
  }
  {
    MatchingBudget matching(d.budget.matchingSteps);
    d.document->on_mouse_leave(boxes);
  }
}

}  // namespace kit
