// A web page from outside: the engine parses it, lays it out at a phone's width, draws it and
// answers taps on it. A page of tables nested too deep is refused with an error; any other page is laid
// out with a height of at least zero and drawn without a fault; a link found by a tap is an
// address, never empty; pictures it names that never arrive leave their boxes empty.
#include <cstdint>
#include <string>

#include "kit/core/Error.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/web/WebDocument.h"
#include "support/FuzzEnvironment.h"

namespace {
using lqfuzz::require;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lqfuzz::reset();
  lqfuzz::Input in(data, size);
  const uint8_t flags = in.byte();
  const double width = 200 + (flags & 0x3f) * 4;  // 200 to 452 points
  const std::string html = in.rest();

  kit::Error error;
  auto page = kit::WebDocument::parse(html, "http://fuzz.test/a/page.html", &error);
  if (!page) {
    require(error.code == kit::url_error::kCannotParseResponse, "a refused page without its error");
    return 0;
  }
  const double height = page->layout(width);
  require(height >= 0 && height == page->height(), "a page laid out with a negative or unstable height");
  for (const auto& url : page->imageURLs()) require(page->setImage(url, nullptr), "a named picture was not taken");
  if (flags & 0x40) page->layout(width / 2);

  kit::GraphicsContext canvas({120, 160}, true, 1);
  page->draw(canvas, {0, 0, 120, 160});
  for (double y : {1.0, 17.0, 41.0, 90.0}) {
    auto link = page->linkAt({10, y});
    require(!link || !link->empty(), "a tap found an empty link");
  }
  return 0;
}
