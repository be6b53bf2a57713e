#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/Error.h"
#include "kit/core/Geometry.h"
#include "kit/core/Limits.h"
#include "kit/graphics/Image.h"

namespace kit {

class GraphicsContext;

// The work a web page may take. Past its words and elements (each element counting as
// limits::kPageElementCost words, a table cell as limits::kPageCellElements elements, each
// character of CJK text as a word, as the engine breaks its
// lines between any two; the text of a script or a style sheet as one) or its attributes
// (one element's, or all of them), the rest of the page is left
// out and the page ends with a notice that says so (`WebDocument::truncated`); a page whose style
// sheets take more steps to match its elements is refused with an error (kURLErrorDomain, -1017).
struct WebPageBudget {
  size_t nodes = limits::kPageNodes;
  size_t attributes = limits::kPageAttributes;
  size_t elementAttributes = limits::kElementAttributes;
  uint64_t matchingSteps = limits::kPageMatchingSteps;
  // The pixels of the rasters of one picture, and of all the page's (see `preparePictures`).
  int64_t pictureRasterPixels = limits::kPictureRasterPixels;
  int64_t pageRasterPixels = limits::kPageRasterPixels;
  // The cells (rows × columns) the grids of the page's tables may take in all (see
  // limits::kPageTableCells).
  size_t tableCells = limits::kPageTableCells;
  // The bytes the page's pictures may hold in all (see limits::kPagePictureBytes).
  int64_t pictureBytes = limits::kPagePictureBytes;
};

// How a page is read.
struct WebPageOptions {
  WebPageBudget budget;
  // The screen's pixels a point, as the page's media queries of resolution ask it.
  double scale = 2;
  // Once set (from any thread), the parse ends early and fails as cancelled (-999).
  const std::atomic<bool>* cancelled = nullptr;
  // A page that names style sheets it is not given is not styled yet: it names them
  // (`WebDocument::missingStyleSheets`), and is styled with them once they are fetched
  // (`WebDocument::restyle`), from the tree the parse keeps.
  bool waitsForSheets = false;
};

// A parsed HTML page with its styles, laid out at a width and drawn to a canvas. One CSS pixel
// is one point. Pictures are named by their resolved addresses (`imageURLs`); until one is
// given (`setImage`) its box keeps the size the page declares and is drawn empty. Scripts are
// not run. A page is used on one thread at a time: it may be parsed and laid out on a background
// thread, then handed to the main thread (`moveToThisThread`).
class WebDocument {
 public:
  // Parses the page's bytes, decoded from `textEncodingName` (the charset of the answer's
  // Content-Type; "" to find it in the page, else UTF-8). Elements the HTML parser nests deeper
  // than limits::kPageDepth are drawn inside the deepest one kept, and a page past its budget
  // (`WebPageOptions::budget`) is drawn up to there; tables and inline blocks nested deeper than
  // limits::kPageFittedDepth, and style sheets that take more than the budget's steps to match,
  // refuse the page with an error (kURLErrorDomain, -1017). A table's grid is kept within
  // limits::kTableColumns and limits::kTableRows, and the page's tables' within the budget's cells,
  // its cells spanning as HTML reads their spans: what passes them is left out. Whatever the engine
  // throws (its memory too) refuses the page with an error, or, once it is parsed, gives it up
  // (`failure`).
  //
  // Style sheets of other addresses (<link rel="stylesheet"> and @import) are taken from `sheets`
  // (resolved address → text; "" for one that failed), in the page's order; those it lacks are
  // named by `missingStyleSheets`, to be fetched and the page styled again with them (`restyle`).
  using StyleSheets = std::map<std::string, std::string>;
  static std::unique_ptr<WebDocument> parse(const std::string& html, const std::string& baseURL, Error* error,
                                            const std::string& textEncodingName = "",
                                            const StyleSheets* sheets = nullptr,
                                            const WebPageOptions& options = WebPageOptions());
  ~WebDocument();
  WebDocument(const WebDocument&) = delete;
  WebDocument& operator=(const WebDocument&) = delete;

  // Styles the page again from its tree (which the parse keeps while the page lacks sheets, until
  // it is laid out) with `sheets`: while it still lacks some (those the sheets now given import)
  // and `waitForMore`, it waits for them (named by `missingStyleSheets`); else it is styled with
  // what it has. False (with the error) for a page refused as `parse` refuses one.
  bool restyle(const StyleSheets& sheets, Error* error, bool waitForMore = true,
               const std::atomic<bool>* cancelled = nullptr);
  // Whether the page is styled: laid out, drawn and asked what it shows only then.
  bool styled() const;
  // Why the page was given up, once the engine threw as it styled, laid out or prepared it (it ran
  // out of memory, or gave up on the page): the page is no longer styled and shows nothing. Nothing
  // while it has not been.
  const std::optional<Error>& failure() const;

  // Hands the page to the calling thread: its text is measured with that thread's text context
  // from then on.
  void moveToThisThread();

  // The text of the page's <title> (blanks collapsed; "" when there is none).
  const std::string& title() const;
  // Whether the page was cut at its budget (and ends with a notice that says so).
  bool truncated() const;
  // Whether the page is read in quirks mode, as HTML reads a page without a doctype or with an old one.
  bool quirksMode() const;
  const std::string& baseURL() const;
  // The resolved addresses of the style sheets the page links or imports that the parse was not
  // given, each once, in the page's order.
  const std::vector<std::string>& missingStyleSheets() const;
  // The addresses of the page's pictures (<img> and CSS backgrounds), resolved, each once.
  std::vector<std::string> imageURLs() const;
  // Gives a picture (nullptr: it failed, and its box shows the picture's alternative text after a
  // broken-picture sign, as a browser shows it). Returns whether the page uses it; lay the page
  // out again afterwards.
  bool setImage(const std::string& url, ImagePtr image);
  // Gives a picture as its fetched bytes: SVG (by its media type or its markup) is drawn as
  // vectors, any other picture decoded as Image::imageWithData decodes it (bytes that are not one
  // count as a failed picture). Returns whether the page uses it; lay the page out again afterwards.
  bool setImageData(const std::string& url, std::string bytes, const std::string& mimeType);

  // Lays the page out at the width (in points); returns the document's height.
  double layout(double width);
  // Makes the page's pictures ready to draw at `scale` pixels a point: each is rasterised once at
  // the size the page draws it (within its pixels' budget), so that drawing the page only paints
  // them. An SVG
  // picture the library gives up on (past its limits) counts as failed and shows the
  // broken-picture sign: the page is laid out again. Call after `layout`, on the page's thread; a
  // picture drawn at a size it was not made ready for is rasterised as it is drawn. The limits are
  // the budget's (`WebPageBudget::pictureRasterPixels`, `pageRasterPixels`).
  void preparePictures(double scale);
  // The bytes the page's pictures given as bytes hold: each its bytes until the page draws it, then
  // its pixels, decoded no larger than drawn (a JPEG at a half, a quarter or an eighth of its sides).
  // Past the budget's (`WebPageBudget::pictureBytes`) a further picture shows as broken, as one
  // that does not decode does.
  int64_t pictureBytes() const;
  // The rasters of pictures the page keeps, and their pixels in all.
  size_t pictureRasters() const;
  int64_t pictureRasterPixels() const;
  double width() const;
  double height() const;
  // Draws the part of the page inside `clip` (page coordinates) with the page's origin at the
  // canvas's user-space origin.
  void draw(GraphicsContext& context, const Rect& clip) const;
  // The resolved address of the link at the point (page coordinates), if one is there.
  std::optional<std::string> linkAt(Point p);
  // Where the page shows the text (page coordinates): the innermost visible element whose text,
  // blanks collapsed, is the text; the first in the page's order.
  std::optional<Rect> rectOfText(const std::string& text) const;

 private:
  struct Impl;
  WebDocument();
  std::unique_ptr<Impl> impl_;
};

}  // namespace kit
