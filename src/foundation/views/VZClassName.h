#pragma once

#include <string>

#include "kit/Forward.h"

// Screens that a shared row or another area must recognise without including them (the owner of
// an evaluation row, the web page the result page returns to) are compared by class name.
namespace vzclassname {

// The object's dynamic class name, unqualified for classes of the global namespace.
std::string of(const kit::Responder& object);

}  // namespace vzclassname
