#pragma once

#include <cstdint>
#include <iterator>

// Whether a row or position names an element of a list, as data sources and pagers check it.
namespace vzindex {

// True when index is 0 or more and below the list's size.
template <class List>
bool within(const List& list, int64_t index) {
  return index >= 0 && static_cast<uint64_t>(index) < static_cast<uint64_t>(std::size(list));
}

}  // namespace vzindex
