#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>

// Whether a row or position names an element of a list, as data sources and pagers check it.
namespace vzindex {

// True when index is 0 or more and below the list's size.
template <class List>
bool within(const List& list, int64_t index) {
  return index >= 0 && static_cast<uint64_t>(index) < static_cast<uint64_t>(std::size(list));
}

// The element at index, or an empty one (nullptr for a pointer) when index names none.
template <class List>
auto at(const List& list, int64_t index) -> std::decay_t<decltype(list[0])> {
  if (!within(list, index)) return {};
  return list[static_cast<size_t>(index)];
}

}  // namespace vzindex
