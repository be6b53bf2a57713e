#include "kit/web/SVGPicture.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kit {

namespace {

// The library gives up on a picture past half a million references it follows: a picture that
// instances eight times as many elements, as counted here (what its definitions hold counts as
// well), is given up on here; one nearer the limit is left to the library.
constexpr size_t kMostInstances = 4'000'000;

// How many elements drawing the picture takes up, each <use> counting as what it references with
// all that holds (through further uses), or more than `most` (counting stops there): a picture of
// a few kilobytes can reference ten uses of ten uses … a dozen times over, which the library works
// through for seconds before it gives up at its limit. The markup is read closely enough for the
// count (tags, their id and href attributes).
size_t instancedElements(std::string_view xml, size_t most) {
  struct Node {
    size_t parent = SIZE_MAX;
    std::string id, uses;  // the element's id, and the id a <use> references
    std::vector<size_t> children;
  };
  std::vector<Node> nodes;
  std::vector<size_t> open;
  const auto attribute = [](std::string_view tag, std::string_view name) -> std::string {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
      const bool starts = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\t' || tag[at - 1] == '\n' ||
                                     tag[at - 1] == '\r' || tag[at - 1] == ':');
      size_t i = at + name.size();
      while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t' || tag[i] == '\n' || tag[i] == '\r')) ++i;
      if (!starts || i >= tag.size() || tag[i] != '=') continue;
      ++i;
      while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t' || tag[i] == '\n' || tag[i] == '\r')) ++i;
      if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
      const size_t end = tag.find(tag[i], i + 1);
      if (end == std::string_view::npos) return {};
      return std::string(tag.substr(i + 1, end - i - 1));
    }
    return {};
  };
  for (size_t i = xml.find('<'); i != std::string_view::npos && nodes.size() <= most; i = xml.find('<', i)) {
    if (xml.compare(i, 4, "<!--") == 0) {
      const size_t end = xml.find("-->", i + 4);
      i = end == std::string_view::npos ? xml.size() : end + 3;
      continue;
    }
    const size_t end = xml.find('>', i + 1);
    if (end == std::string_view::npos) break;
    const std::string_view tag = xml.substr(i + 1, end - i - 1);
    i = end + 1;
    if (tag.empty() || tag[0] == '!' || tag[0] == '?') continue;
    if (tag[0] == '/') {
      if (!open.empty()) open.pop_back();
      continue;
    }
    Node node;
    node.parent = open.empty() ? SIZE_MAX : open.back();
    node.id = attribute(tag, "id");
    const size_t nameEnd = std::min(tag.size(), tag.find_first_of(" \t\n\r/"));
    const std::string_view name = tag.substr(0, nameEnd);
    if (name == "use" || name.ends_with(":use")) {
      const std::string href = attribute(tag, "href");
      if (href.size() > 1 && href[0] == '#') node.uses = href.substr(1);
    }
    if (node.parent != SIZE_MAX) nodes[node.parent].children.push_back(nodes.size());
    nodes.push_back(std::move(node));
    if (tag.back() != '/') open.push_back(nodes.size() - 1);
  }
  if (nodes.size() > most) return nodes.size();
  std::unordered_map<std::string, size_t> ids;
  for (size_t k = 0; k < nodes.size(); ++k)
    if (!nodes[k].id.empty()) ids.emplace(nodes[k].id, k);
  // The count of each element with what it holds and references, once each (a reference round a
  // loop counts nothing more: the library draws no such loop).
  std::vector<size_t> counted(nodes.size(), SIZE_MAX);
  std::vector<bool> counting(nodes.size(), false);
  std::function<size_t(size_t, int)> count = [&](size_t k, int depth) -> size_t {
    if (counted[k] != SIZE_MAX) return counted[k];
    if (counting[k] || depth > 2000) return 0;
    counting[k] = true;
    size_t n = 1;
    for (const size_t child : nodes[k].children) n = std::min(most + 1, n + count(child, depth + 1));
    if (!nodes[k].uses.empty())
      if (auto it = ids.find(nodes[k].uses); it != ids.end()) n = std::min(most + 1, n + count(it->second, depth + 1));
    counting[k] = false;
    return counted[k] = n;
  };
  size_t total = 0;
  for (size_t k = 0; k < nodes.size(); ++k)
    if (nodes[k].parent == SIZE_MAX) total = std::min(most + 1, total + count(k, 0));
  return total;
}

}  // namespace

struct SVGPicture::Handle {
  RsvgHandle* handle = nullptr;
  ~Handle() {
    if (handle) g_object_unref(handle);
  }
};

bool SVGPicture::looksLikeSVG(std::string_view data) {
  std::string head(data.substr(0, 4096));
  for (auto& ch : head) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  const size_t svg = head.find("<svg");
  if (svg == std::string::npos) return false;
  // Only a prologue, a doctype and comments come before the root.
  const size_t html = head.find("<html");
  return html == std::string::npos || html > svg;
}

std::shared_ptr<SVGPicture> SVGPicture::fromData(std::string_view data, std::string_view userStyleSheet) {
  if (data.empty()) return nullptr;
  GError* error = nullptr;
  // No base address: references to files and other addresses are not followed.
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(data.data()), data.size(), &error);
  if (error) g_error_free(error);
  if (!handle) return nullptr;
  std::shared_ptr<SVGPicture> picture(new SVGPicture);
  picture->handle_ = std::make_unique<Handle>();
  picture->handle_->handle = handle;
  picture->pastLimits_ = instancedElements(data, kMostInstances) > kMostInstances;
  rsvg_handle_set_dpi(handle, 96);
  // The library places text on its alphabetic baseline whatever baseline the picture names: text
  // set on its central or middle baseline is moved down by as much as that baseline stands above
  // the alphabetic one in common faces (unless the text shifts its baseline itself).
  std::string sheet =
      "text[dominant-baseline=central]:not([baseline-shift]),"
      "[dominant-baseline=central] text:not([dominant-baseline]):not([baseline-shift]){baseline-shift:-0.35em}"
      "text[dominant-baseline=middle]:not([baseline-shift]),"
      "[dominant-baseline=middle] text:not([dominant-baseline]):not([baseline-shift]){baseline-shift:-0.27em}";
  sheet += userStyleSheet;
  // A sheet that does not read leaves the picture as its own styles make it.
  GError* sheetError = nullptr;
  rsvg_handle_set_stylesheet(handle, reinterpret_cast<const guint8*>(sheet.data()), sheet.size(), &sheetError);
  if (sheetError) g_error_free(sheetError);
  gdouble width = 0, height = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) {
    gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
    RsvgLength w{}, h{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &viewBox);
    width = hasViewBox ? viewBox.width : 300;
    height = hasViewBox ? viewBox.height : 150;
  }
  // Sides beyond a large page are treated as that page's side.
  auto side = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 100000.0) : 0.0; };
  picture->size_ = {side(width), side(height)};
  return picture;
}

SVGPicture::~SVGPicture() = default;

cairo_surface_t* SVGPicture::rasterize(int width, int height) const {
  if (!handle_ || pastLimits_ || width <= 0 || height <= 0) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_t* c = cairo_create(surface);
  RsvgRectangle viewport{0, 0, double(width), double(height)};
  GError* error = nullptr;
  const bool drawn = rsvg_handle_render_document(handle_->handle, c, &viewport, &error) && !error;
  if (error) g_error_free(error);
  const bool ok =
      drawn && cairo_status(c) == CAIRO_STATUS_SUCCESS && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(c);
  if (!ok) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_flush(surface);
  return surface;
}

}  // namespace kit
