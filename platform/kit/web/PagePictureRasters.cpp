// The page's pictures: their sizes, and their rasters at the sizes the page draws them.
#include "kit/web/PageContainer.h"
#include "kit/web/PageGradients.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/graphics/ImageCV.h"
#include "kit/web/PageMarkup.h"

namespace kit {

// Calls `found` with each inline SVG picture's element and the picture's number.
void forEachInlinePicture(const litehtml::element::ptr& el, int depth,
                          const std::function<void(const litehtml::element::ptr&, size_t)>& found) {
  // The limit on depth bounds the recursion on deeply nested pages; what lies below it is not
  // searched.
  if (depth > limits::kPageDepth + 8 || el->is_comment()) return;
  const char* tag = el->get_tagName();
  if (tag && std::strcmp(tag, "img") == 0) {
    const std::string_view src = el->get_attr("src", "");
    size_t n = 0;
    if (src.substr(0, kInlineSVGScheme.size()) == kInlineSVGScheme &&
        std::from_chars(src.data() + kInlineSVGScheme.size(), src.data() + src.size(), n).ec == std::errc())
      found(el, n);
    return;
  }
  for (size_t i = 0, count = el->get_children_count(); i < count; ++i)
    if (auto child = el->get_child(int(i))) forEachInlinePicture(child, depth + 1, found);
}

// The text style an inline SVG picture takes from the element it stands in, as a style sheet for the
// picture's root (below the picture's own styles and attributes, as what it inherits is): the
// element's family (as the page's text maps it to faces), size, weight, style and colour.
std::string inheritedTextStyle(const litehtml::element::ptr& el, PangoContext* pango, bool chinesePage) {
  std::string faces;
  const std::string mapped = pageFamilies(el->get_style_property("font-family", true, nullptr), pango, chinesePage);
  for (std::string_view list = mapped; !list.empty();) {
    const size_t comma = list.find(',');
    std::string name;
    // Each name is put in quotes below, so a quote, backslash or control character inside it could
    // end or break the quoted string and spoil the rest of the sheet.
    for (char ch : list.substr(0, comma))
      if (ch != '"' && ch != '\\' && static_cast<unsigned char>(ch) >= 0x20) name += ch;
    if (!name.empty()) faces += (faces.empty() ? "\"" : ",\"") + name + "\"";
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
  }
  auto keyword = [](const char* value) {
    std::string word;
    for (const char* p = value ? value : ""; *p; ++p)
      if (std::isalnum(static_cast<unsigned char>(*p)) || *p == '-') word += *p;
    return word.empty() ? std::string("normal") : word;
  };
  const auto color = el->get_color("color", true, litehtml::web_color(0, 0, 0));
  // The reader's rules outrank the picture's presentation attributes: each applies where the root
  // has no attribute of its own for the property.
  std::string sheet;
  auto rule = [&](const char* property, const std::string& value) {
    // A font size of 16 gives :root:not([font-size]){font-size:16px}, which does not match a root
    // with a font-size attribute, so the picture's own value stands.
    sheet += std::string(":root:not([") + property + "]){" + property + ":" + value + "}";
  };
  rule("font-family", faces.empty() ? std::string("sans-serif") : faces);
  rule("font-size", std::to_string(std::clamp(el->get_font_size(), 1, 2000)) + "px");
  rule("font-weight", keyword(el->get_style_property("font-weight", true, nullptr)));
  rule("font-style", keyword(el->get_style_property("font-style", true, nullptr)));
  rule("color",
       "rgb(" + std::to_string(color.red) + "," + std::to_string(color.green) + "," + std::to_string(color.blue) + ")");
  return sheet;
}

bool PageContainer::pictureFailed(const char* src) const {
  return !failedImages.empty() && failedImages.count(resolve(src, nullptr)) > 0;
}

void PageContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* base, bool) {
  if (src && isGradientAddress(src)) return;  // painted, not fetched
  std::string url = resolve(src, base);
  if (url.empty() || images.count(url) || svgs.count(url)) return;
  // A null entry means asked for but not there yet. As the address is then known, a second request
  // returns early and does not put it in the order again.
  images[url] = nullptr;
  imageOrder.push_back(url);
}

void PageContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* base, litehtml::size& sz) {
  if (auto svg = svgs.find(resolve(src, base)); svg != svgs.end() && svg->second) {
    sz.width = int(std::lround(svg->second->size().width));
    sz.height = int(std::lround(svg->second->size().height));
    return;
  }
  const std::string url = resolve(src, base);
  // A picture given as bytes is laid out at the size its data states, and this is looked up before
  // the decoded image, whose pixels may be fewer because it is decoded for the size drawn.
  if (auto given = givenSizes.find(url); given != givenSizes.end()) {
    sz.width = int(std::lround(given->second.width));
    sz.height = int(std::lround(given->second.height));
    return;
  }
  auto it = images.find(url);
  if (it == images.end() || !it->second) {
    sz.width = sz.height = 0;
    return;
  }
  Size s = it->second->size();
  sz.width = int(std::lround(s.width));
  sz.height = int(std::lround(s.height));
}

// At most one of the two is set, the SVG first. Both are null for an address that failed, is
// unknown or still waits for its picture.
std::pair<std::shared_ptr<SVGPicture>, ImagePtr> PageContainer::pictureAt(const std::string& url) const {
  if (failedImages.count(url)) return {};
  if (auto svg = svgs.find(url); svg != svgs.end() && svg->second) return {svg->second, nullptr};
  if (auto image = images.find(url); image != images.end() && image->second) return {nullptr, image->second};
  return {};
}

// Sets how many bytes the address counts for in the page's total, replacing its earlier amount so
// that it is not counted twice. Zero also drops its encoded bytes and its size, so a caller copies
// what it still needs first.
void PageContainer::holdPicture(const std::string& url, int64_t bytes) {
  if (auto it = heldBytes.find(url); it != heldBytes.end()) {
    pictureBytes -= it->second;
    heldBytes.erase(it);
  }
  if (bytes <= 0) {
    encoded.erase(url);
    givenSizes.erase(url);
    return;
  }
  heldBytes[url] = bytes;
  pictureBytes += bytes;
}

void PageContainer::givePicture(const std::string& url, std::string bytes) {
  // The address's earlier bytes are given back first, so that the budget test below counts only
  // the other pictures and a replacement is not refused for its predecessor's bytes.
  holdPicture(url, 0);
  images[url] = nullptr;
  const auto size = encodedImageSize(bytes);
  if (!size || pictureBytes + int64_t(bytes.size()) > pictureBytesBudget) {
    failedImages.insert(url);
    return;
  }
  failedImages.erase(url);
  const auto held = int64_t(bytes.size());
  encoded[url] = {std::move(bytes), *size};
  givenSizes[url] = *size;
  holdPicture(url, held);
}

bool PageContainer::decodePicture(const std::string& url, double width, double height) {
  auto it = encoded.find(url);
  // With no bytes waiting there is nothing to decode, and an address counts as good unless it has
  // failed before.
  if (it == encoded.end()) return !failedImages.count(url);
  const PixelSize drawn{int64_t(std::ceil(std::clamp(width, 1.0, 1e6))),
                        int64_t(std::ceil(std::clamp(height, 1.0, 1e6)))};
  ImagePtr image;
  try {
    image = Image::imageWithData(it->second.bytes, 1, drawn);
  } catch (const std::exception&) {
  }
  // Copied now because holdPicture with zero erases the entry `it` points to; neither the bytes
  // nor the size can be read through it afterwards.
  const Size size = it->second.size;
  holdPicture(url, 0);  // the bytes go
  const int64_t pixels = image ? int64_t(image->pixelWidth()) * image->pixelHeight() * 4 : 0;
  if (!image || pictureBytes + pixels > pictureBytesBudget) {
    images[url] = nullptr;
    failedImages.insert(url);
    return false;
  }
  images[url] = std::move(image);
  // Put back because holdPicture(url, 0) erased it; without it the layout would take the size of
  // the decoded pixels.
  givenSizes[url] = size;
  holdPicture(url, pixels);
  return true;
}

std::pair<int, int> PageContainer::rasterSize(double width, double height, const Image* image) const {
  width = std::clamp(width, 1.0, 1e6);
  height = std::clamp(height, 1.0, 1e6);
  if (image) {
    const Size own = {image->size().width * image->scale(), image->size().height * image->scale()};
    // A bitmap gets no more pixels than it has, and both sides shrink together: 800 by 300 asked
    // of a 400 by 300 picture gives 400 by 150. An SVG has no such limit.
    if (own.width >= 1 && own.height >= 1 && (width > own.width || height > own.height)) {
      const double fit = std::min(own.width / width, own.height / height);
      width *= fit;
      height *= fit;
    }
  }
  // Once the page's budget is spent, 256 pixels are still allowed, so a further picture draws
  // coarsely instead of not at all.
  const double left = double(std::max<int64_t>(pageRasterBudget - rasterPixels, 16 * 16));
  const double most = std::max(1.0, std::min(double(pictureRasterBudget), left));
  if (width * height > most) {
    // The root spreads the cut over both sides: 2000 by 1000 with 500000 pixels allowed gives a
    // factor of 0.5, so 1000 by 500.
    const double fit = std::sqrt(most / (width * height));
    width *= fit;
    height *= fit;
  }
  return {std::max(1, int(std::lround(width))), std::max(1, int(std::lround(height)))};
}

PageContainer::Raster& PageContainer::rasterOf(const std::shared_ptr<SVGPicture>& svg, const ImagePtr& image,
                                               double drawnWidth, double drawnHeight) {
  const int w = int(std::lround(std::clamp(drawnWidth, 1.0, 1e6))),
            h = int(std::lround(std::clamp(drawnHeight, 1.0, 1e6)));
  // The key holds the size asked for, not the one rasterSize cuts it to, so the same draw finds
  // its raster again even if the budget left has changed since.
  auto& slot = rasters[{svg ? static_cast<const void*>(svg.get()) : image.get(), w, h}];
  if (slot) {
    slot->used = true;
    return *slot;
  }
  const auto [width, height] = rasterSize(w, h, image.get());
  slot = std::make_unique<Raster>();
  // Keeps the picture alive as long as its raster. The key is a bare address, which a new picture
  // could otherwise take over and so be given the old one's raster.
  slot->picture = svg ? std::shared_ptr<const void>(svg) : std::shared_ptr<const void>(image);
  slot->width = width;
  slot->height = height;
  if (svg) {
    slot->surface = svg->rasterize(width, height);
  } else if (image) {
    // A picture whose raster cannot be made (its memory) is not drawn.
    try {
      slot->surface = scaledSurface(*image, width, height);
    } catch (const std::exception&) {
      slot->surface = nullptr;
    }
  }
  // A raster that could not be made stays in its slot without a surface: it counts no pixels and
  // is not tried again at each draw.
  if (slot->surface) rasterPixels += int64_t(width) * height;
  return *slot;
}

// The surface returned belongs to the caller; it is null when it cannot be made.
cairo_surface_t* PageContainer::scaledSurface(const Image& image, int width, int height) {
  cairo_surface_t* own = createSurface(uprightBGRA(image));
  if (!own) return nullptr;
  const int w = cairo_image_surface_get_width(own), h = cairo_image_surface_get_height(own);
  if (w == width && h == height) return own;
  cairo_surface_t* scaled = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* c = cairo_create(scaled);
  cairo_scale(c, width / double(std::max(1, w)), height / double(std::max(1, h)));
  cairo_set_source_surface(c, own, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_GOOD);
  cairo_paint(c);
  // A context made on a surface that failed starts in an error state, so this one test also covers
  // a failed allocation. It has to be read before the context is destroyed.
  const bool ok = cairo_status(c) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(c);
  cairo_surface_destroy(own);
  if (ok) return scaled;
  cairo_surface_destroy(scaled);
  return nullptr;
}

void PageContainer::drawPicture(cairo_t* c, const std::shared_ptr<SVGPicture>& svg, const ImagePtr& image,
                                const litehtml::position& box) {
  if (box.width <= 0 || box.height <= 0 || (!svg && !image)) return;
  double w = box.width, h = box.height;
  // The raster is made for device pixels: a box of 100 by 50 on a canvas scaled by 2 asks for 200
  // by 100. A flipped canvas gives negative distances, hence the absolute values.
  cairo_user_to_device_distance(c, &w, &h);
  const Raster& raster = rasterOf(svg, image, std::fabs(w), std::fabs(h));
  if (!raster.surface) return;
  cairo_save(c);
  cairo_rectangle(c, box.x, box.y, box.width, box.height);
  cairo_clip(c);
  cairo_translate(c, box.x, box.y);
  // The raster may be smaller than asked for, so it is stretched from its real size to fill the
  // box.
  cairo_scale(c, box.width / double(raster.width), box.height / double(raster.height));
  cairo_set_source_surface(c, raster.surface, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_GOOD);
  cairo_paint(c);
  cairo_restore(c);
}

std::vector<std::string> PageContainer::preparePictures(litehtml::document& doc, double scale) {
  rasterScale = scale;
  // A page without pictures has none to find (a draw through a long page's boxes takes a while).
  if (images.empty() && svgs.empty() && rasters.empty()) return {};
  recorded.clear();
  recording = true;
  doc.draw(0, 0, 0, nullptr);
  recording = false;
  // Each raster starts as unused and rasterOf marks those this page still draws; the loop further
  // down drops the others and gives their pixels back.
  for (auto& [key, raster] : rasters) raster->used = false;
  std::vector<std::string> failed;
  // The pictures given as bytes are decoded at the largest size the page draws each at.
  std::map<std::string, std::pair<double, double>> largest;
  for (const auto& [url, size] : recorded)
    if (encoded.count(url)) {
      // A new entry starts at 0 by 0. A picture drawn 50 and 200 wide is decoded once, for 200, as
      // its bytes are gone afterwards.
      auto& [w, h] = largest[url];
      w = std::max(w, size.width * scale);
      h = std::max(h, size.height * scale);
    }
  for (const auto& [url, size] : largest)
    if (!decodePicture(url, size.first, size.second)) failed.push_back(url);
  // Runs after the decoding, since pictureAt finds no image for a picture whose bytes still wait.
  for (const auto& [url, size] : recorded) {
    const auto [svg, image] = pictureAt(url);
    if (!svg && !image) continue;
    if (!rasterOf(svg, image, size.width * scale, size.height * scale).surface) failed.push_back(url);
  }
  recorded.clear();
  for (auto it = rasters.begin(); it != rasters.end();) {
    if (it->second->used) {
      ++it;
      continue;
    }
    if (it->second->surface) rasterPixels -= int64_t(it->second->width) * it->second->height;
    it = rasters.erase(it);
  }
  // The address of each picture that cannot be drawn counts as failed.
  std::vector<std::string> addresses;
  for (const auto& url : failed) {
    if (failedImages.insert(url).second) addresses.push_back(url);
  }
  return addresses;
}

}  // namespace kit
