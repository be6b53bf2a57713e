/*
 * Converts touch locations from window space to a view's space, with null meaning the window
 * itself, and picks an event's touches by the view they hit.
 */
#include "kit/views/Touch.h"

#include "kit/views/View.h"
#include "kit/views/Window.h"

namespace kit {

Point Touch::locationInView(const View* view) const {
  return view ? view->convertPointFrom(location_, nullptr) : location_;
}

Point Touch::previousLocationInView(const View* view) const {
  return view ? view->convertPointFrom(previous_, nullptr) : previous_;
}

TouchList Event::touchesForView(const View* view) const {
  TouchList out;
  for (const auto& t : touches_)
    if (t->view().get() == view) out.push_back(t);
  return out;
}

}  // namespace kit
