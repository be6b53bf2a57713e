#pragma once
// Part of the precompiled header of the test build only. Every file that uses nlohmann::json would
// otherwise compile (and instrument for the sanitizers) its own copy of the library's templates;
// these declarations make them use the one copy that JsonInstances.cpp compiles.
#include <nlohmann/json.hpp>

#define LACQUER_JSON_INSTANCES(X)                                                 \
  X class nlohmann::basic_json<>;                                                 \
  X class nlohmann::basic_json<nlohmann::ordered_map>;                            \
  X class std::vector<nlohmann::json>;                                            \
  X class std::vector<nlohmann::ordered_json>;                                    \
  X class std::map<std::string, nlohmann::json, std::less<>>;                     \
  X class nlohmann::detail::iter_impl<const nlohmann::json>;                      \
  X class nlohmann::detail::iter_impl<const nlohmann::ordered_json>;              \
  X class nlohmann::detail::json_sax_dom_parser<nlohmann::json>;                  \
  X class nlohmann::detail::json_sax_dom_callback_parser<nlohmann::json>;         \
  X class nlohmann::detail::json_sax_dom_parser<nlohmann::ordered_json>;          \
  X class nlohmann::detail::json_sax_dom_callback_parser<nlohmann::ordered_json>; \
  X class nlohmann::detail::serializer<nlohmann::json>;                           \
  X class nlohmann::detail::serializer<nlohmann::ordered_json>;                   \
  X class nlohmann::detail::json_ref<nlohmann::json>;                             \
  X class nlohmann::detail::json_ref<nlohmann::ordered_json>;

LACQUER_JSON_INSTANCES(extern template)
