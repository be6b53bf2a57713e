// Boxes drawn: backgrounds, borders, shadows, list markers and the broken-picture sign.
#include "kit/web/PageContainer.h"
#include "kit/web/PageGradients.h"

#include <strings.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace kit {
namespace {

// The colour a side of a border is drawn in: inset and outset borders (as a table with a border
// attribute draws) are darker on the sides facing away from the light and lighter on the others,
// as a browser draws them: an inset border darker above and left, an outset one below and right;
// black draws as dark and light grey.
litehtml::web_color shadedBorderColor(const litehtml::border& side, bool topOrLeft) {
  const bool inset = side.style == litehtml::border_style_inset, outset = side.style == litehtml::border_style_outset;
  litehtml::web_color shade = side.color;
  if (!inset && !outset) return shade;
  // An inset's top and left sides and an outset's bottom and right ones are dark; for an inset's
  // bottom side the two flags differ, so it draws light.
  const bool dark = topOrLeft == inset;
  const double most = std::max({shade.red, shade.green, shade.blue}) / 255.0;
  if (most == 0) {
    shade.red = shade.green = shade.blue = dark ? 0x54 : 0xA8;
    return shade;
  }
  // For red 200, green 100, blue 50 the strongest channel is 0.784, so the dark factor is 0.454 /
  // 0.784 = 0.579 and the side draws as 115, 57, 28. One factor for all three channels keeps the
  // hue.
  const double factor = dark ? std::max(0.0, (most - 0.33) / most) : std::min(1.0, most + 0.33) / most;
  shade.red = litehtml::byte(std::clamp(shade.red * factor, 0.0, 255.0));
  shade.green = litehtml::byte(std::clamp(shade.green * factor, 0.0, 255.0));
  shade.blue = litehtml::byte(std::clamp(shade.blue * factor, 0.0, 255.0));
  return shade;
}

}  // namespace

void setColor(cairo_t* c, const litehtml::web_color& color) {
  cairo_set_source_rgba(c, color.red / 255.0, color.green / 255.0, color.blue / 255.0, color.alpha / 255.0);
}

namespace {

// Adds the box to the current path without starting a new one, so that the inset shadows can put
// it inside another rectangle and fill between the two. Only the x radius of each corner is read,
// so a corner is a quarter circle.
void roundedRect(cairo_t* c, double x, double y, double w, double h, const litehtml::border_radiuses& r) {
  if (r.top_left_x <= 0 && r.top_right_x <= 0 && r.bottom_left_x <= 0 && r.bottom_right_x <= 0) {
    cairo_rectangle(c, x, y, w, h);
    return;
  }
  auto corner = [&](double cx, double cy, double rad, double from) {
    // Cut to half the shorter side, so neighbouring arcs cannot overlap: a 100 by 20 box with a
    // radius of 30 gets 10.
    rad = std::min({rad, w / 2, h / 2});
    if (rad <= 0) {
      cairo_line_to(c, cx, cy);
      return;
    }
    // The start angle also tells which corner this is: the left corners (π and π/2) have their
    // centre to the right, the top ones (π and 3π/2) below. The exact comparison holds because the
    // calls below pass the same expressions.
    double ox = (from == M_PI || from == M_PI / 2) ? rad : -rad;
    double oy = (from == M_PI || from == 3 * M_PI / 2) ? rad : -rad;
    cairo_arc(c, cx + ox, cy + oy, rad, from, from + M_PI / 2);
  };
  // Without this the first arc would be joined by a line to where the path ended. Between the
  // corners such joining lines are the box's sides, so the corners must go round in order.
  cairo_new_sub_path(c);
  corner(x, y, r.top_left_x, M_PI);
  corner(x + w, y, r.top_right_x, 3 * M_PI / 2);
  corner(x + w, y + h, r.bottom_right_x, 0);
  corner(x, y + h, r.bottom_left_x, M_PI / 2);
  cairo_close_path(c);
}

void roundedRect(cairo_t* c, const litehtml::position& p, const litehtml::border_radiuses& r) {
  roundedRect(c, p.x, p.y, p.width, p.height, r);
}

// The box cut to the canvas's clip with a wide border round it (user space). Paths far outside the
// canvas would pass cairo's fixed-point range on a very long page (about 8 million device
// pixels) and draw garbage; inside the border a cut box draws the same as the whole one.
litehtml::position nearClip(cairo_t* c, const litehtml::position& p) {
  constexpr double kBorder = 4096;
  double x0, y0, x1, y1;
  cairo_clip_extents(c, &x0, &y0, &x1, &y1);
  // For a box from y 0 to 100000 and a clip from 20000 to 20800 the top becomes 15904 and the
  // bottom 24896. An edge inside the border keeps its exact value, by which draw_borders tells
  // whether it was cut.
  const int left = std::max(p.left(), int(std::floor(x0 - kBorder))),
            top = std::max(p.top(), int(std::floor(y0 - kBorder)));
  const int right = std::min(p.right(), int(std::ceil(x1 + kBorder))),
            bottom = std::min(p.bottom(), int(std::ceil(y1 + kBorder)));
  return litehtml::position(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

}  // namespace

void PageContainer::drawMissingPicture(litehtml::uint_ptr hdc, const litehtml::position& box, const std::string& text,
                                       litehtml::uint_ptr font, const litehtml::web_color& color, int baseline) {
  auto* c = reinterpret_cast<cairo_t*>(hdc);
  if (!c) return;
  const Clipped clipped(c, clips);
  const double side = PageImage::kSignSize;
  const double x = box.x, y = box.y + std::max(0.0, (box.height - side) / 2);
  cairo_save(c);
  cairo_rectangle(c, box.x, box.y, box.width, box.height);
  cairo_clip(c);
  cairo_set_line_width(c, 1);
  cairo_set_source_rgb(c, 0.55, 0.55, 0.55);
  cairo_move_to(c, x + 2.5, y + 2.5);
  cairo_line_to(c, x + side - 2.5, y + 2.5);
  cairo_line_to(c, x + side - 2.5, y + side * 0.55);
  cairo_line_to(c, x + side * 0.55, y + side - 2.5);
  cairo_line_to(c, x + 2.5, y + side - 2.5);
  cairo_close_path(c);
  cairo_stroke(c);
  cairo_set_source_rgb(c, 0.35, 0.65, 0.35);
  cairo_move_to(c, x + 3, y + side - 3);
  cairo_line_to(c, x + 6.5, y + side * 0.5);
  cairo_line_to(c, x + side * 0.55, y + side - 3);
  cairo_close_path(c);
  cairo_fill(c);
  cairo_restore(c);
  auto* f = reinterpret_cast<PageFont*>(font);
  if (text.empty() || !f) return;
  // The baseline is counted up from the bottom of the box: with the bottom at 100, a baseline of 4
  // and an ascent of 12, the line starts at 84. The text begins right of the sign.
  const litehtml::position line(box.x + int(side), box.bottom() - baseline - f->ascent, box.width - int(side),
                                f->height);
  draw_text(hdc, text.c_str(), font, color, line);
}

// Leaves a save and a pushed group open, which endFaded must close on the same canvas. The group
// is bounded by the clip, so a box given in `within` keeps its surface small.
void PageContainer::beginFaded(litehtml::uint_ptr hdc, const litehtml::position* within) {
  auto* c = reinterpret_cast<cairo_t*>(hdc);
  if (!c) return;
  cairo_save(c);
  if (within) {
    cairo_rectangle(c, within->x, within->y, within->width, within->height);
    cairo_clip(c);
  }
  cairo_push_group(c);
}

void PageContainer::endFaded(litehtml::uint_ptr hdc, double opacity) {
  auto* c = reinterpret_cast<cairo_t*>(hdc);
  if (!c) return;
  cairo_pop_group_to_source(c);
  // The group is painted once at the opacity, so boxes that overlap inside it do not show through
  // one another, as they would if each were faded alone.
  cairo_paint_with_alpha(c, opacity);
  cairo_restore(c);
}

void PageContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
  auto* c = reinterpret_cast<cairo_t*>(hdc);
  if (!c || marker.marker_type == litehtml::list_style_type_none) return;
  const Clipped clipped(c, clips);
  cairo_save(c);
  // The path is not part of the saved state: without a new one the arc would start with a line
  // from where the text drawn before it ended.
  cairo_new_path(c);
  setColor(c, marker.color);
  const auto& p = marker.pos;
  double cx = p.x + p.width / 2.0, cy = p.y + p.height / 2.0, r = std::max(1.0, p.width / 2.0 - 1);
  if (marker.marker_type == litehtml::list_style_type_square) {
    cairo_rectangle(c, p.x, p.y, p.width, p.height);
    cairo_fill(c);
  } else {
    cairo_arc(c, cx, cy, r, 0, 2 * M_PI);
    // Only a circle is hollow; a type that is neither a circle nor a square is drawn as a filled
    // disc.
    if (marker.marker_type == litehtml::list_style_type_circle) {
      cairo_set_line_width(c, 1);
      cairo_stroke(c);
    } else {
      cairo_fill(c);
    }
  }
  cairo_restore(c);
}

void PageContainer::drawInsetShadows(litehtml::uint_ptr hdc, const litehtml::position& box,
                                     const litehtml::border_radiuses& radii, const char* value, int fontSize) {
  auto* c = reinterpret_cast<cairo_t*>(hdc);
  if (!c || !value || box.width <= 0 || box.height <= 0) return;
  // Lengths in px, em, rem or pt (a browser's 16 pixels to the root's em).
  const auto length = [fontSize](const std::string& token) {
    char* unit = nullptr;
    const double n = std::strtod(token.c_str(), &unit);
    const std::string u = unit ? unit : "";
    // A bare number or a unit not listed here counts as pixels. At a font size of 14, 0.5em gives
    // 7, and 3pt gives 4.
    const double scale = u == "em" ? fontSize : u == "rem" ? 16 : u == "pt" ? 4.0 / 3 : 1;
    return int(std::lround(std::clamp(n * scale, -1000.0, 1000.0)));
  };
  const std::string_view all(value);
  std::vector<std::string_view> shadows;
  // Only a comma outside brackets ends a shadow, so rgba(0,0,0,.5) stays whole. The loop takes one
  // step past the end to add the last shadow, which no comma follows.
  for (size_t from = 0, open = 0, i = 0; i <= all.size(); ++i) {
    if (i < all.size() && all[i] == '(') ++open;
    if (i < all.size() && all[i] == ')' && open > 0) --open;
    if (i == all.size() || (all[i] == ',' && open == 0)) {
      shadows.push_back(all.substr(from, i - from));
      from = i + 1;
    }
  }
  const Clipped clipped(c, clips);
  cairo_save(c);
  // Keeps the layers inside the rounded box: the rectangle each is filled from is a unit larger on
  // each side, and a shifted hole can reach further out.
  roundedRect(c, box, radii);
  cairo_clip(c);
  for (const auto shadow : shadows) {
    bool inset = false;
    std::vector<int> lengths;
    std::string colour = "black";
    for (size_t i = 0; i < shadow.size();) {
      if (std::isspace(static_cast<unsigned char>(shadow[i]))) {
        ++i;
        continue;
      }
      size_t end = i;
      for (int open = 0; end < shadow.size() && (open > 0 || !std::isspace(static_cast<unsigned char>(shadow[end])));
           ++end) {
        if (shadow[end] == '(') ++open;
        if (shadow[end] == ')') --open;
      }
      const std::string token(shadow.substr(i, end - i));
      i = end;
      if (strcasecmp(token.c_str(), "inset") == 0) {
        inset = true;
      } else if (std::isdigit(static_cast<unsigned char>(token[0])) || token[0] == '-' || token[0] == '.') {
        if (lengths.size() < 4) lengths.push_back(length(token));
      } else {
        colour = token;
      }
    }
    if (!inset || lengths.size() < 2) continue;
    const int blur = lengths.size() > 2 ? std::clamp(lengths[2], 0, 200) : 0;
    const int spread = lengths.size() > 3 ? std::clamp(lengths[3], -200, 200) : 0;
    const litehtml::web_color color = litehtml::web_color::from_string(colour.c_str(), this);
    // A blur of 0 still needs one layer, with a sharp edge; a wide blur stops at 8 layers, which
    // bounds the work.
    const int steps = std::clamp(blur, 1, 8);
    for (int step = 0; step < steps; ++step) {
      // From half the blur outside the edge of the hole to half the blur inside it.
      const double grow = blur / 2.0 - blur * (step + 0.5) / steps - spread;
      // With a blur of 8 and no spread, `grow` goes from 3.5 down to -3.5 in steps of 1. A
      // positive spread makes the hole smaller and so the shadow thicker.
      const double width = box.width + 2 * grow, height = box.height + 2 * grow;
      cairo_new_path(c);
      cairo_rectangle(c, box.x - 1, box.y - 1, box.width + 2, box.height + 2);
      if (width > 0 && height > 0)
        roundedRect(c, box.x + lengths[0] - grow, box.y + lengths[1] - grow, width, height, radii);
      cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
      // Each layer has its share of the alpha. A point nearer the box's edge lies outside more of
      // the holes, so more layers cover it and the shadow is stronger there.
      cairo_set_source_rgba(c, color.red / 255.0, color.green / 255.0, color.blue / 255.0, color.alpha / 255.0 / steps);
      cairo_fill(c);
    }
  }
  cairo_restore(c);
}

void PageContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) {
  // During preparePictures' recording pass there is no canvas: the call only notes the picture's
  // address and size, so this has to come before the canvas is tested for null.
  if (recording) {
    if (!bg.image.empty() && bg.image_size.width > 0 && bg.image_size.height > 0)
      recorded.emplace_back(resolve(bg.image.c_str(), bg.baseurl.c_str()), bg.image_size);
    return;
  }
  auto* c = reinterpret_cast<cairo_t*>(hdc);
  if (!c) return;
  const Clipped clipped(c, clips);
  cairo_save(c);
  // The root's background covers the whole canvas, as a browser's does.
  if (!bg.is_root) {
    roundedRect(c, nearClip(c, bg.border_box), bg.border_radius);
    cairo_clip(c);
    const auto clipBox = nearClip(c, bg.clip_box);
    cairo_rectangle(c, clipBox.x, clipBox.y, clipBox.width, clipBox.height);
    cairo_clip(c);
  }
  // cairo_paint fills the whole clip, so the clips set above are what give the colour its shape.
  if (bg.color.alpha) {
    setColor(c, bg.color);
    cairo_paint(c);
  }
  if (!bg.image.empty() && isGradientAddress(bg.image)) {
    paintGradientBackground(c, bg, this);
  } else if (!bg.image.empty()) {
    const std::string url = resolve(bg.image.c_str(), bg.baseurl.c_str());
    // A picture given as bytes that no preparation decoded is decoded at the size it is drawn.
    if (encoded.count(url) && bg.image_size.width > 0 && bg.image_size.height > 0)
      decodePicture(url, bg.image_size.width * rasterScale, bg.image_size.height * rasterScale);
    const auto [svg, image] = pictureAt(url);
    const bool given = svg || image;
    auto drawPicture = [&, svg = svg, image = image](cairo_t* c, const Image*, const litehtml::position& box) {
      this->drawPicture(c, svg, image, box);
    };
    if (given && bg.image_size.width > 0 && bg.image_size.height > 0) {
      litehtml::position box(bg.position_x, bg.position_y, bg.image_size.width, bg.image_size.height);
      bool repeatX =
          bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x;
      bool repeatY =
          bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y;
      if (!repeatX && !repeatY) {
        drawPicture(c, nullptr, box);
      } else {
        // Tiles over the clip box, at most a bounded number of them.
        int x0 = repeatX ? bg.clip_box.x - ((bg.clip_box.x - box.x) % box.width + box.width) % box.width : box.x;
        // Starts at the last tile edge at or before the clip box. As % keeps the sign, the
        // remainder is made positive first: with the picture at 10, a height of 30 and the clip at
        // 0, -10 becomes 20 and the first tile starts at -20.
        int y0 = repeatY ? bg.clip_box.y - ((bg.clip_box.y - box.y) % box.height + box.height) % box.height : box.y;
        int tiles = 0;
        for (int y = y0; y < bg.clip_box.bottom() && tiles < 4096; y += repeatY ? box.height : bg.clip_box.height + 1)
          for (int x = x0; x < bg.clip_box.right() && tiles < 4096; x += repeatX ? box.width : bg.clip_box.width + 1) {
            // Tiles of one size share the raster that rasterOf keeps, so a further tile costs a
            // paint but no new scaling.
            drawPicture(c, nullptr, litehtml::position(x, y, box.width, box.height));
            ++tiles;
          }
      }
    }
  }
  cairo_restore(c);
}

void PageContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& b, const litehtml::position& p,
                                 bool) {
  auto* c = reinterpret_cast<cairo_t*>(hdc);
  if (!c) return;
  const Clipped clipped(c, clips);
  auto side = [&](const litehtml::border& s, bool topOrLeft, double x0, double y0, double x1, double y1) {
    if (s.width <= 0 || s.style == litehtml::border_style_none || s.style == litehtml::border_style_hidden) return;
    cairo_save(c);
    setColor(c, shadedBorderColor(s, topOrLeft));
    cairo_set_line_width(c, s.width);
    if (s.style == litehtml::border_style_dashed || s.style == litehtml::border_style_dotted) {
      // One length serves for both strokes and gaps: a dashed side 2 wide has 6 on and 6 off, a
      // dotted one 2 and 2.
      double dash = s.style == litehtml::border_style_dotted ? s.width : 3.0 * s.width;
      cairo_set_dash(c, &dash, 1, 0);
    }
    cairo_move_to(c, x0, y0);
    cairo_line_to(c, x1, y1);
    cairo_stroke(c);
    cairo_restore(c);
  };
  // Sides far outside the canvas are left out, long ones cut near it.
  const auto near = nearClip(c, p);
  double l = near.left(), t = near.top(), r = near.right(), bt = near.bottom();
  if (near.width <= 0 || near.height <= 0) return;
  // A side is drawn only where nearClip left its edge in place, or the cut would show as a border.
  // The line runs half a width inside the edge since a stroke spreads both ways: a width of 4
  // covers the first 4 units.
  if (t == p.top()) side(b.top, true, l, t + b.top.width / 2.0, r, t + b.top.width / 2.0);
  if (bt == p.bottom()) side(b.bottom, false, l, bt - b.bottom.width / 2.0, r, bt - b.bottom.width / 2.0);
  if (l == p.left()) side(b.left, true, l + b.left.width / 2.0, t, l + b.left.width / 2.0, bt);
  if (r == p.right()) side(b.right, false, r - b.right.width / 2.0, t, r - b.right.width / 2.0, bt);
}

}  // namespace kit
