#pragma once

// litehtml's element headers are not complete alone: its main header comes first.
#include <litehtml/litehtml.h>

#include <litehtml/el_image.h>
#include <litehtml/el_td.h>

#include <string>

namespace kit {

// What a page's pictures ask of the page that draws them: whether the picture at an address
// failed, and the drawing of a picture that did.
class PagePictures {
 public:
  virtual ~PagePictures() = default;
  // Whether the picture at the address (as the element names it) was given as failed.
  virtual bool pictureFailed(const char* src) const = 0;
  // Draws the box of a picture that failed: the broken-picture sign at its left, then `text`
  // (the picture's alternative text, may be empty) in the font and colour, on the baseline
  // `baseline` points above the box's bottom.
  virtual void drawMissingPicture(litehtml::uint_ptr hdc, const litehtml::position& box, const std::string& text,
                                  litehtml::uint_ptr font, const litehtml::web_color& color, int baseline) = 0;
  // What is drawn between the two is laid on the page at `opacity` (0 to 1) as one picture; with
  // `within`, only what is drawn inside that box (the picture is no larger than it).
  virtual void beginFaded(litehtml::uint_ptr hdc, const litehtml::position* within = nullptr) = 0;
  virtual void endFaded(litehtml::uint_ptr hdc, double opacity) = 0;
};

// An opacity as a style gives it ("0.5", "50%"), from 0 to 1; 1 for none or one not read.
double opacityOf(const char* value);

// What a page's boxes ask of the page that draws them: the inner shadows (`box-shadow: … inset`)
// of `value`, a box-shadow value, inside the padding box `box` of corners `radii`, lengths in the
// element's font size `fontSize`. Outer shadows in the value are not drawn.
class PageShadows {
 public:
  virtual ~PageShadows() = default;
  virtual void drawInsetShadows(litehtml::uint_ptr hdc, const litehtml::position& box,
                                const litehtml::border_radiuses& radii, const char* value, int fontSize) = 0;
};

// A picture (<img>). Until its picture is given it keeps the size the page declares; once the
// picture failed it shows, as a browser does, the broken-picture sign followed by its alternative
// text, laid out as text of the line (the size the page declares does not apply then); one
// without alternative text shows the sign alone, in the size the page declares or else the
// sign's own; one whose alternative text is empty shows nothing and takes no room. Of a longer
// alternative text its first kLongestText bytes are shown.
class PageImage : public litehtml::el_image {
 public:
  static constexpr int kSignSize = 16;  // the broken-picture sign's side, in points
  static constexpr size_t kLongestText = 1000;

  explicit PageImage(const std::shared_ptr<litehtml::document>& doc) : el_image(doc) {}

  int render(int x, int y, int max_width, bool second_pass = false) override;
  void get_content_size(litehtml::size& sz, int max_width) override;
  int get_base_line() override;
  void draw(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip) override;

 private:
  enum class Shown { picture, sign, signAndText, nothing };
  Shown shown();
  // The box of a picture that failed, with its text: as wide as the sign and the text, as tall as
  // the sign or the font's line, whichever is taller.
  litehtml::size textBox();
  // The alternative text shown (its start, cut at a character).
  std::string shownText() const;
};

// A table cell (<td>, <th>). The cellpadding of the table it belongs to pads it, as a hint the
// page's style sheets override; a side whose border style is none or hidden has no border width
// (the engine keeps the width, so that a page's "td { border: none }" left the default border of a
// table with a border attribute as a gap).
class PageCell : public litehtml::el_td {
 public:
  explicit PageCell(const std::shared_ptr<litehtml::document>& doc) : el_td(doc) {}
  void parse_attributes() override;
  void parse_styles(bool is_reparse = false) override;
};

}  // namespace kit
