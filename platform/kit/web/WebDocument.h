#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/Error.h"
#include "kit/core/Geometry.h"
#include "kit/graphics/Image.h"

namespace kit {

class GraphicsContext;

// A parsed HTML page with its styles, laid out at a width and drawn to a canvas. One CSS pixel
// is one point. Pictures are named by their resolved addresses (`imageURLs`); until one is
// given (`setImage`) its box keeps the size the page declares and is drawn empty. Scripts are
// not run. A page is used on one thread at a time: it may be parsed and laid out on a background
// thread, then handed to the main thread (`moveToThisThread`).
class WebDocument {
 public:
  // Parses the page's bytes, decoded from `textEncodingName` (the charset of the answer's
  // Content-Type; "" to find it in the page, else UTF-8). Elements the HTML parser nests deeper
  // than limits::kPageDepth are drawn inside the deepest one kept, and a page past
  // limits::kPageNodes elements and words is drawn up to there; tables and inline blocks nested
  // deeper than limits::kPageFittedDepth refuse the page with an error (kURLErrorDomain, -1017).
  //
  // Style sheets of other addresses (<link rel="stylesheet"> and @import) are taken from `sheets`
  // (resolved address → text; "" for one that failed), in the page's order; those it lacks are
  // named by `missingStyleSheets`, to be fetched and the page parsed again with them.
  using StyleSheets = std::map<std::string, std::string>;
  static std::unique_ptr<WebDocument> parse(const std::string& html, const std::string& baseURL, Error* error,
                                            const std::string& textEncodingName = "",
                                            const StyleSheets* sheets = nullptr);
  ~WebDocument();
  WebDocument(const WebDocument&) = delete;
  WebDocument& operator=(const WebDocument&) = delete;

  // Hands the page to the calling thread: its text is measured with that thread's text context
  // from then on.
  void moveToThisThread();

  // The text of the page's <title> (blanks collapsed; "" when there is none).
  const std::string& title() const;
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
  bool setImageData(const std::string& url, const std::string& bytes, const std::string& mimeType);

  // Lays the page out at the width (in points); returns the document's height.
  double layout(double width);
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
