/*
 * Asks the main screen for its bounds on every call, so no size is cached here.
 */
#include "foundation/views/VZScreen.h"

#include "kit/system/Device.h"

namespace vzscreen {

double width() {
  return kit::Screen::main().bounds().size.width;
}

double height() {
  return kit::Screen::main().bounds().size.height;
}

}  // namespace vzscreen
