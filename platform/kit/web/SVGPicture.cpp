#include "kit/web/SVGPicture.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace kit {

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
  if (!handle_ || width <= 0 || height <= 0) return nullptr;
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
