/*
 * Takes a view and a context and leaves both untouched.
 */
#include "kit/RendererContent.h"

#include "kit/GraphicsContext.h"
#include "kit/View.h"

namespace kit {

void drawViewContent(View& view, GraphicsContext& context) {
  (void)view;
  (void)context;
}

}  // namespace kit
