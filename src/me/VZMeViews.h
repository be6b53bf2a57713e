#pragma once

#include <memory>

#include "kit/core/Geometry.h"
#include "kit/core/Make.h"
#include "kit/views/View.h"

namespace vzme {

// A new view of class T with the frame, added to the parent.
template <class T>
std::shared_ptr<T> child(const std::shared_ptr<kit::View>& parent, const kit::Rect& frame = {}) {
  auto v = kit::make<T>();
  v->initWithFrame(frame);
  parent->addSubview(v);
  return v;
}

}  // namespace vzme
