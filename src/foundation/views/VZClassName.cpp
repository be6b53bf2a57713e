/*
 * Turns the run-time type of a responder into a readable name, falling back to the raw type name
 * when demangling fails.
 */
#include "foundation/views/VZClassName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "kit/views/Responder.h"

std::string vzclassname::of(const kit::Responder& object) {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status);
  std::string cls = status == 0 && name ? name : typeid(object).name();
  // The demangler allocates the buffer with malloc; freeing null after a failure is harmless.
  std::free(name);
  return cls;
}
