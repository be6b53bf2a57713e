#pragma once

#include <cstdint>

namespace kit {

// One count of what a person may see change: drawn properties of layers and views, changes of
// the tree and of the visible windows, needs-display, a GL layer's new frame. While an animation
// runs, every read of the count is a new step of it. A host that draws the screen draws again
// only when the count moved. Safe from any thread.
namespace changes {

uint64_t count();
// Something drawn changed.
void note();
// Layer animations report their start and stop; while any runs, count() moves on each read.
void animationStarted();
void animationStopped();
bool animating();

}  // namespace changes
}  // namespace kit
