#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

// Joining and comparing arrays (the receiver is the first argument; elements compare by ==).

namespace detail {
inline std::string elementText(const std::string& s) {
  return s;
}
inline std::string elementText(const char* s) {
  return s ? s : "(null)";
}
template <class T>
requires std::is_arithmetic_v<T> std::string elementText(T v) {
  if constexpr (std::is_same_v<T, bool>) {
    return v ? "1" : "0";
  } else {
    return std::to_string(v);
  }
}
}  // namespace detail

// The elements' texts joined by ","; "" for an empty array.
template <class T>
std::string string(const std::vector<T>& array) {
  std::string out;
  for (const T& e : array) out += detail::elementText(e) + ",";
  if (!out.empty()) out.pop_back();
  return out;
}

// True when both arrays hold the same distinct elements, whatever their order and repetitions.
template <class T>
bool compareIgnoreObjectOrderWithArray(const std::vector<T>& array, const std::vector<T>& other) {
  auto within = [](const std::vector<T>& a, const std::vector<T>& b) {
    return std::all_of(a.begin(), a.end(), [&](const T& e) { return std::find(b.begin(), b.end(), e) != b.end(); });
  };
  return within(array, other) && within(other, array);
}

// The receiver's elements that the other array contains, in order, repetitions kept; nothing when
// the receiver is empty or there is no other array.
template <class T>
std::optional<std::vector<T>> arrayForIntersectionWithOtherArray(
    const std::vector<T>& array, const std::optional<std::vector<std::type_identity_t<T>>>& other) {
  if (array.empty() || !other) return std::nullopt;
  std::vector<T> out;
  for (const T& e : array) {
    if (std::find(other->begin(), other->end(), e) != other->end()) out.push_back(e);
  }
  return out;
}

// The receiver without every element equal to one of the other array; the receiver itself when
// there is no other array.
template <class T>
std::vector<T> arrayForMinusWithOtherArray(const std::vector<T>& array,
                                           const std::optional<std::vector<std::type_identity_t<T>>>& other) {
  if (!other) return array;
  std::vector<T> out = array;
  for (const T& e : *other) out.erase(std::remove(out.begin(), out.end(), e), out.end());
  return out;
}
