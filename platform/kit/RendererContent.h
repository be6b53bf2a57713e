#pragma once

namespace kit {

class GraphicsContext;
class View;

// The renderer's drawing of a control's own content (a label's text, an image view's picture, a
// button's title and image, a text field's text or placeholder), in the view's bounds space,
// above its background and below its subviews. Views without such content draw nothing here.
void drawViewContent(View& view, GraphicsContext& context);

}  // namespace kit
