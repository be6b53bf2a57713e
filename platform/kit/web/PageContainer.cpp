// The container's addresses, style sheets, screen and default styles.
#include "kit/web/PageContainer.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

#include "kit/web/PageElements.h"
#include "kit/web/URLRequest.h"

namespace kit {
namespace {

// The styles every page starts from: block and inline elements, headings, lists, tables, links
// and the hidden elements, as a phone's browser shows them. A table's header and footer rows are
// plain row groups, in the page's order: the engine lays header and footer groups over the body's
// rows. A table with a border attribute draws its cells' borders too, as the HTML standard's
// rendering has it. Form fields are not shown and take no space. Superscripts and subscripts are
// set smaller (a browser's "smaller", which the engine takes for the default size), above and
// below the line's baseline.
constexpr const char* kDefaultStyles = R"css(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4,
h5, h6, noframes, ol, p, ul, center, dir, hr, menu, pre, listing, xmp, header, footer, section, article, nav,
aside, main, figure, figcaption, details, summary { display: block }
head, script, style, title, meta, link, noscript, template, [hidden] { display: none }
body { margin: 8px; color: #000000; line-height: normal }
p, dl, blockquote, figure { margin: 1em 0 }
h1 { font-size: 2em; margin: .67em 0; font-weight: bold }
h2 { font-size: 1.5em; margin: .75em 0; font-weight: bold }
h3 { font-size: 1.17em; margin: .83em 0; font-weight: bold }
h4 { margin: 1.12em 0; font-weight: bold }
h5 { font-size: .83em; margin: 1.5em 0; font-weight: bold }
h6 { font-size: .75em; margin: 1.67em 0; font-weight: bold }
b, strong, th { font-weight: bold }
sub { vertical-align: sub; font-size: 83.33% }
sup { vertical-align: super; font-size: 83.33% }
i, em, cite, var, address { font-style: italic }
u, ins { text-decoration: underline }
s, strike, del { text-decoration: line-through }
small { font-size: .83em }
big { font-size: 1.17em }
pre, listing, xmp, code, kbd, samp, tt { font-family: monospace }
pre, listing, xmp { white-space: pre; margin: 1em 0 }
center { text-align: center }
br { display: block }
hr { border: 1px inset #c0c0c0; margin: .5em auto }
ul, ol, menu, dir { padding-left: 40px; margin: 1em 0 }
ul ul, ul ol, ol ul, ol ol, ul dl, ol dl, dl ul, dl ol, dl dl { margin-top: 0; margin-bottom: 0 }
ul, menu, dir { list-style-type: disc }
ul ul, ol ul { list-style-type: circle }
ul ul ul, ul ol ul, ol ul ul, ol ol ul { list-style-type: square }
ol { list-style-type: decimal }
li { display: list-item }
dd { margin-left: 40px }
table { display: table; border-collapse: separate; border-spacing: 2px }
thead, tbody, tfoot { display: table-row-group; vertical-align: middle }
tr { display: table-row; vertical-align: inherit }
td, th { display: table-cell; vertical-align: inherit; padding: 1px }
table[border] { border: 1px outset }
table[border] > tr > td, table[border] > tr > th, table[border] > thead > tr > td, table[border] > thead > tr > th,
table[border] > tbody > tr > td, table[border] > tbody > tr > th, table[border] > tfoot > tr > td,
table[border] > tfoot > tr > th { border: 1px inset }
table[border="0"], table[border="0"] > tr > td, table[border="0"] > tr > th, table[border="0"] > thead > tr > td,
table[border="0"] > thead > tr > th, table[border="0"] > tbody > tr > td, table[border="0"] > tbody > tr > th,
table[border="0"] > tfoot > tr > td, table[border="0"] > tfoot > tr > th { border-style: none }
th { text-align: center }
caption { display: table-caption; text-align: center }
a:link { color: #0000ee; text-decoration: underline; cursor: pointer }
img { display: inline-block }
input, button, select, textarea, option, optgroup { display: none !important }
)css";

}  // namespace

void PageContainer::reset(const std::string& pageURL) {
  baseURL = pageURL;
  tableCellsLeft = tableCells;
  title.clear();
  images.clear();
  svgs.clear();
  failedImages.clear();
  encoded.clear();
  givenSizes.clear();
  heldBytes.clear();
  pictureBytes = 0;
  imageOrder.clear();
  resolved.clear();
  importing.clear();
  missingSheets.clear();
  clicked.reset();
  rasters.clear();
  rasterPixels = 0;
  metricsLanguage = pango_language_from_string("en");
  chinesePage = false;
  clips.clear();
}

std::string PageContainer::resolve(const char* src, const char* base) const {
  std::string key;
  for (const std::string_view part :
       {std::string_view(baseURL), std::string_view(base ? base : ""), std::string_view(src ? src : "")}) {
    key += std::to_string(part.size());
    key += ':';
    key += part;
  }
  auto [it, added] = resolved.try_emplace(std::move(key));
  if (!added) return it->second;
  std::string b = base && *base ? urlResolve(baseURL, base) : baseURL;
  std::string s = src ? src : "";
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.erase(0, 1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  it->second = urlResolve(b, s);
  return it->second;
}

void PageContainer::set_base_url(const litehtml::tchar_t* base) {
  if (base && *base) baseURL = urlResolve(baseURL, base);
}

void PageContainer::on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) {
  if (url) clicked = resolve(url, nullptr);
}

void PageContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
  if (tt == litehtml::text_transform_uppercase)
    for (auto& ch : text) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  if (tt == litehtml::text_transform_lowercase)
    for (auto& ch : text) ch = char(std::tolower(static_cast<unsigned char>(ch)));
}

void PageContainer::import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) {
  // The engine gives an @import's address with the quotes round it.
  std::string reference = url;
  while (!reference.empty() && std::isspace(static_cast<unsigned char>(reference.back()))) reference.pop_back();
  if (reference.size() >= 2 && (reference.front() == '\'' || reference.front() == '"') &&
      reference.back() == reference.front())
    reference = reference.substr(1, reference.size() - 2);
  const std::string address = resolve(reference.c_str(), baseurl.c_str());
  if (address.empty()) return;
  baseurl = address;
  if (sheets) {
    if (auto it = sheets->find(address); it != sheets->end()) {
      // A sheet that imports itself, directly or round a loop, is read once on the way.
      if (std::find(importing.begin(), importing.end(), address) != importing.end() || importing.size() >= 64) return;
      importing.push_back(address);
      text = names ? styleSheetForPage(it->second, *names, scale) : it->second;
      return;
    }
  }
  if (std::find(missingSheets.begin(), missingSheets.end(), address) == missingSheets.end())
    missingSheets.push_back(address);
}

void PageContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) {
  clips.push_back(overflowClip(pos));
}

void PageContainer::del_clip() {
  if (!clips.empty()) clips.pop_back();
}

void PageContainer::get_client_rect(litehtml::position& client) const {
  client = litehtml::position(0, 0, clientWidth, 667);
}

std::shared_ptr<litehtml::element> PageContainer::create_element(const litehtml::tchar_t* tag,
                                                                 const litehtml::string_map&,
                                                                 const std::shared_ptr<litehtml::document>& doc) {
  return pageElement(tag, doc);
}

void PageContainer::get_media_features(litehtml::media_features& media) const {
  media.type = litehtml::media_type_screen;
  media.width = media.device_width = clientWidth;
  media.height = media.device_height = 667;
  media.color = 8;
  media.monochrome = 0;
  media.color_index = 256;
  media.resolution = 96;
}

void PageContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
  language = "zh";
  culture = "CN";
}

// The default styles with the rules for elements the page has none of left out, read once for
// each such cut (pages of a site use the same elements); the engine only reads them afterwards,
// from any thread.
std::shared_ptr<litehtml::context> defaultContext(const PageNames& names) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<litehtml::context>> contexts;
  const std::string styles = styleSheetForPage(kDefaultStyles, names);
  std::lock_guard<std::mutex> lock(mutex);
  if (auto it = contexts.find(styles); it != contexts.end()) return it->second;
  if (contexts.size() >= 64) contexts.clear();
  auto context = std::make_shared<litehtml::context>();
  context->load_master_stylesheet(styles.c_str());
  contexts.emplace(styles, context);
  return context;
}

}  // namespace kit
