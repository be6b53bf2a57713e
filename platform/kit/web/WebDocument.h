#pragma once

#include <functional>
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
// not run. Main thread only.
class WebDocument {
 public:
  // Parses the page; a page nested deeper than limits::kPageDepth is refused with an error
  // (kURLErrorDomain, -1017), never parsed.
  static std::unique_ptr<WebDocument> parse(const std::string& html, const std::string& baseURL, Error* error);
  ~WebDocument();
  WebDocument(const WebDocument&) = delete;
  WebDocument& operator=(const WebDocument&) = delete;

  // The text of the page's <title> (blanks collapsed; "" when there is none).
  const std::string& title() const;
  const std::string& baseURL() const;
  // The addresses of the page's pictures (<img> and CSS backgrounds), resolved, each once.
  std::vector<std::string> imageURLs() const;
  // Gives a picture (nullptr: it failed and its box stays empty). Returns whether the page
  // uses it; lay the page out again afterwards.
  bool setImage(const std::string& url, ImagePtr image);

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
