#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "kit/core/Make.h"
#include "lq/data/Model.h"

// Reading a service answer ({"code": …, "msg": …, "content": …}): what the screens and services
// take out of it, written once.
namespace vzanswer {

// The answer's "content" when the answer is an object and its content is an object too; nullptr
// otherwise.
const nlohmann::json* contentObject(const nlohmann::json& response);

// The value under `key` of an object; a JSON null when the value is not an object or has no such
// key (so nested reads need no checks).
const nlohmann::json& member(const nlohmann::json& object, const char* key);

// The member under `key` as "%@" prints it: "(null)" when the key is missing (or the value is not
// an object), "<null>" for a JSON null, a text as it is, a number in decimal.
std::string textForm(const nlohmann::json& object, const char* key);

// The member under `key` as a text, as lq::convert::textOf reads it: nothing for a missing key (or
// a value that is not an object), a JSON null or a value that is no scalar.
std::optional<std::string> memberText(const nlohmann::json& object, const char* key);

// A new model filled from the answer's content object by the mapper; nullptr when there is none.
template <class Model>
std::shared_ptr<Model> contentModel(const nlohmann::json& response) {
  const nlohmann::json* content = contentObject(response);
  if (!content) return nullptr;
  auto model = kit::make<Model>();
  lq::mapInto(*model, *content);
  return model;
}

}  // namespace vzanswer
