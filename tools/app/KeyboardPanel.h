#pragma once

namespace kit {
class GraphicsContext;
}

namespace apphost {

// The phone's keyboard as its system draws it while kit's keyboard is up: a grey panel in the
// keyboard's frame with rows of keys (a number pad for the number keyboards), the return key
// titled for the focused field's return key type. Nothing while the keyboard is down. The canvas
// is in the screen's points.
void drawKeyboardPanel(kit::GraphicsContext& context);

}  // namespace apphost
