#pragma once

// The document container the engine lays pages out and draws them through, and what its parts
// share. Only the web view's own sources include it.
#include <litehtml/litehtml.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kit/core/Limits.h"
#include "kit/graphics/GraphicsContextCairo.h"
#include "kit/graphics/Image.h"
#include "kit/web/PageBoxes.h"
#include "kit/web/PageStyles.h"
#include "kit/web/PageTree.h"
#include "kit/web/SVGPicture.h"
#include "kit/web/WebDocument.h"

namespace kit {

struct PageFont {
  PangoFontDescription* description = nullptr;
  const char* latinFace = nullptr;  // draws Latin punctuation, when the description leads with a CJK face
  std::unordered_map<std::string, int>* widths = nullptr;  // measured words of the face and size
  unsigned decoration = 0;
  int ascent = 0;
  int height = 0;
};

// The faces a CSS family list is drawn with, as pango families (the first generic family of the list,
// or the first installed family it names), on a Chinese page or another.
std::string pageFamilies(const char* cssFamilies, PangoContext* pango, bool chinesePage);

// Whether the page has CJK text: characters from U+3000 to U+9FFF (three bytes in UTF-8 led by
// 0xE3 to 0xE9), or full-width forms (led by 0xEF 0xBC or 0xEF 0xBD).
bool hasCJKText(std::string_view html);

void setColor(cairo_t* c, const litehtml::web_color& color);

// Calls `found` with each inline SVG picture's element and the picture's number.
void forEachInlinePicture(const litehtml::element::ptr& el, int depth,
                          const std::function<void(const litehtml::element::ptr&, size_t)>& found);

// The text style an inline SVG picture takes from the element it stands in, as a style sheet for the
// picture's root (below the picture's own styles and attributes, as what it inherits is): the
// element's family (as the page's text maps it to faces), size, weight, style and colour.
std::string inheritedTextStyle(const litehtml::element::ptr& el, PangoContext* pango, bool chinesePage);

// The document container: fonts, text, pictures and boxes through pango and cairo.
class PageContainer : public litehtml::document_container,
                      public PagePictures,
                      public PageShadows,
                      public PageTableBudget {
 public:
  std::string baseURL;
  std::string title;
  std::map<std::string, ImagePtr> images;  // resolved address → picture (nullptr: not given / failed)
  std::map<std::string, std::shared_ptr<SVGPicture>> svgs;  // resolved address → SVG picture
  std::set<std::string> failedImages;                       // resolved addresses given as failed
  // The pictures given as their bytes (`givePicture`), held until the page draws them: then each is
  // decoded once, at the size drawn (`decodePicture`), and held as a picture in `images`. The bytes
  // and pictures a page holds so stay within `pictureBytesBudget`.
  struct EncodedPicture {
    std::string bytes;
    Size size;  // in points, as its header declares it
  };
  std::map<std::string, EncodedPicture> encoded;
  std::map<std::string, Size> givenSizes;    // the sizes of the pictures given as bytes, decoded or not
  std::map<std::string, int64_t> heldBytes;  // what each picture given as bytes holds now
  int64_t pictureBytes = 0, pictureBytesBudget = limits::kPagePictureBytes;
  // The pictures as they are drawn: rasters of each picture (an SVG picture or an image) at the
  // sizes the page draws it, made once, off the main thread where the page is prepared there
  // (`preparePictures`); a picture drawn at a size without one is rasterised as it is drawn.
  struct Raster {
    std::shared_ptr<const void> picture;  // kept while its raster is: the rasters are found by its address
    cairo_surface_t* surface = nullptr;   // nullptr: the picture cannot be drawn
    int width = 0, height = 0;
    bool used = true;  // by the page's last preparation
    Raster() = default;
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;
    ~Raster() {
      if (surface) cairo_surface_destroy(surface);
    }
  };
  std::map<std::tuple<const void*, int, int>, std::unique_ptr<Raster>> rasters;
  int64_t rasterPixels = 0;
  int64_t pictureRasterBudget = limits::kPictureRasterPixels, pageRasterBudget = limits::kPageRasterPixels;
  double rasterScale = 2;  // the pixels a point the pictures are prepared at
  // While the page's pictures are found: the draw records each picture it would draw, by address
  // and size in points, and draws nothing.
  bool recording = false;
  std::vector<std::pair<std::string, litehtml::size>> recorded;
  std::vector<std::string> imageOrder;
  mutable std::unordered_map<std::string, std::string> resolved;  // `resolve`'s addresses
  const WebDocument::StyleSheets* sheets = nullptr;               // during the parse only
  const PageNames* names = nullptr;                               // during the parse only
  std::vector<std::string> importing, missingSheets;
  std::optional<std::string> clicked;
  int clientWidth = 375;
  PangoContext* pango = nullptr;
  // The language whose text sets the lines' normal height, and whose faces the generic families
  // are: Chinese on a page with CJK text.
  PangoLanguage* metricsLanguage = pango_language_from_string("en");
  bool chinesePage = false;
  // The padding boxes of the boxes being drawn whose overflow is not shown, outermost first.
  std::vector<litehtml::position> clips;

  PageContainer() : pango(threadPangoContext()) {}

  double scale = 2;  // the screen's pixels a point, as the sheets' media queries ask it

  // Forgets what a styling of the page found, to style it again from its start at the address.
  void reset(const std::string& pageURL);

  // What is drawn while it lives is cut to the boxes whose overflow is not shown.
  class Clipped {
   public:
    Clipped(cairo_t* c, const std::vector<litehtml::position>& clips) : c_(clips.empty() ? nullptr : c) {
      if (!c_) return;
      cairo_save(c_);
      for (const auto& p : clips) {
        cairo_rectangle(c_, p.x, p.y, std::max(0, p.width), std::max(0, p.height));
        cairo_clip(c_);
      }
    }
    ~Clipped() {
      if (c_) cairo_restore(c_);
    }
    Clipped(const Clipped&) = delete;
    Clipped& operator=(const Clipped&) = delete;

   private:
    cairo_t* c_;
  };

  // The engine asks for a picture's size by its address at each layout: each address is resolved
  // once against the page's base as it is then.
  std::string resolve(const char* src, const char* base) const;

  bool pictureFailed(const char* src) const override;

  // The sign is a grey frame with a torn corner, as browsers mark a picture that did not load.
  void drawMissingPicture(litehtml::uint_ptr hdc, const litehtml::position& box, const std::string& text,
                          litehtml::uint_ptr font, const litehtml::web_color& color, int baseline) override;

  void beginFaded(litehtml::uint_ptr hdc, const litehtml::position* within) override;
  void endFaded(litehtml::uint_ptr hdc, double opacity) override;

  PangoLayout* layoutFor(const char* text, const PageFont& f) const;

  litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                 unsigned int decoration, litehtml::font_metrics* fm) override;

  // Words and blanks as the engine places them: a line may break only between words. Latin text
  // breaks at its blanks and after hyphens inside words; other text where pango's line breaking
  // for Chinese allows, so that a
  // closing mark ("。", "，", "）") stays with the character before it and an opening one with the
  // character after it.
  void split_text(const char* text, const std::function<void(const char*)>& on_word,
                  const std::function<void(const char*)>& on_space) override;

  void delete_font(litehtml::uint_ptr h) override;

  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr h) override;

  void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr h, litehtml::web_color color,
                 const litehtml::position& pos) override;

  int pt_to_px(int pt) const override { return int(std::lround(pt * 96.0 / 72.0)); }
  int get_default_font_size() const override { return 16; }
  const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }

  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;

  void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* base, bool) override;

  void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* base, litehtml::size& sz) override;

  // The picture at the address given and not failed: an SVG picture, or an image (nullptr: none).
  std::pair<std::shared_ptr<SVGPicture>, ImagePtr> pictureAt(const std::string& url) const;
  // Takes the picture at the address as its bytes, decoded later; one whose header does not read,
  // or that would bring the page's pictures past their budget, fails.
  void givePicture(const std::string& url, std::string bytes);
  // Decodes the picture given as bytes for drawing it `width` × `height` pixels, when it is not yet;
  // false (and it fails) when it does not decode or passes the page's budget.
  bool decodePicture(const std::string& url, double width, double height);
  // Forgets what the picture at the address held, and holds `bytes` for it instead.
  void holdPicture(const std::string& url, int64_t bytes);

  // The raster size of a picture drawn `width` × `height` pixels: at most the picture's budget of
  // pixels, and what is left of the page's (an image never past its own pixels).
  std::pair<int, int> rasterSize(double width, double height, const Image* image) const;

  // The raster of the picture drawn `drawnWidth` × `drawnHeight` pixels, made now when there is none.
  Raster& rasterOf(const std::shared_ptr<SVGPicture>& svg, const ImagePtr& image, double drawnWidth,
                   double drawnHeight);

  // The image as a surface of `width` × `height` pixels.
  static cairo_surface_t* scaledSurface(const Image& image, int width, int height);

  // Paints the picture into the box from its raster at the box's size on the canvas.
  void drawPicture(cairo_t* c, const std::shared_ptr<SVGPicture>& svg, const ImagePtr& image,
                   const litehtml::position& box);

  // Rasterises the pictures the page draws at the sizes it draws them at `scale` pixels a point,
  // and forgets the rasters it no longer draws. Returns the addresses of pictures that cannot be
  // drawn (now counted as failed).
  std::vector<std::string> preparePictures(litehtml::document& doc, double scale);

  // Each inner shadow: the box's colour everywhere but where the box, moved by the shadow's offset
  // and made smaller by its spread, lies; its blur fades that edge over the blur's length (in a few
  // steps, each a part of the colour).
  void drawInsetShadows(litehtml::uint_ptr hdc, const litehtml::position& box, const litehtml::border_radiuses& radii,
                        const char* value, int fontSize) override;

  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;

  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& b, const litehtml::position& p, bool) override;

  void set_caption(const litehtml::tchar_t* caption) override { title = caption ? caption : ""; }
  void set_base_url(const litehtml::tchar_t* base) override;
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) override;
  void set_cursor(const litehtml::tchar_t*) override {}
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
  // Style sheets of other addresses come from those the page was given; the rest are named.
  void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) override;
  void del_clip() override;
  void get_client_rect(litehtml::position& client) const override;
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>& doc) override;
  void get_media_features(litehtml::media_features& media) const override;
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;
};

// The default styles with the rules for elements the page has none of left out, read once for
// each such cut (pages of a site use the same elements); the engine only reads them afterwards,
// from any thread.
std::shared_ptr<litehtml::context> defaultContext(const PageNames& names);

}  // namespace kit
