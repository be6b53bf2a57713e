/*
 * Moves JSON values into model properties by way of the bindings in the model's schema. There are
 * two routes: mapInto goes through the bindings and looks up each key path, while fillByName goes
 * through the JSON members and looks up a binding by property name. Each binding then calls one of
 * the readers below, the strict read family for the first route and the more lenient readByName
 * family for the second. A reader that returns false leaves its output untouched, and the property
 * then keeps its value.
 */
#include "lq/data/Model.h"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "lq/Convert.h"

namespace lq {

// A linear search in which the first binding of a name wins. The pointer leads into the schema's
// own list, so it is valid only as long as the schema is.
const PropertyBinding* ModelSchema::find(const std::string& name) const {
  for (const auto& b : bindings_) {
    if (b.name == name) return &b;
  }
  return nullptr;
}

void Model::setNilValueForKey(const std::string&) {}

// Meant for use inside an override of setNilValueForKey, where it makes a JSON null count as zero.
// Returns false without a schema or a binding of that name.
bool Model::setZeroForKey(const std::string& key) {
  const ModelSchema* s = schema();
  const PropertyBinding* b = s ? s->find(key) : nullptr;
  if (!b || !b->zero) return false;
  b->zero(*this);
  return true;
}

namespace {

// The value at a key path, or nothing when a step is missing or not an object.
const nlohmann::json* valueAt(const nlohmann::json& object, const std::string& keyPath) {
  const nlohmann::json* cur = &object;
  size_t start = 0;
  while (true) {
    size_t dot = keyPath.find('.', start);
    std::string step = keyPath.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // Tested at each step, so "a.b" on {"a": 7} finds nothing: "a" gives 7, which has no members.
    // A null at the end of the path is still found and returned as a value, which lets assign
    // apply the null rule.
    if (!cur->is_object()) return nullptr;
    auto it = cur->find(step);
    if (it == cur->end()) return nullptr;
    cur = &*it;
    if (dot == std::string::npos) return cur;
    start = dot + 1;
  }
}

}  // namespace

bool mapInto(Model& model, const nlohmann::json& object) {
  if (!object.is_object()) return false;
  const ModelSchema* s = model.schema();
  if (!s) return true;
  for (const auto& b : s->bindings()) {
    const nlohmann::json* v = valueAt(object, b.keyPath);
    // The result of assign is dropped: one value of the wrong type does not stop the others, and
    // true means only that the input was an object.
    if (v) b.assign(model, *v);
  }
  return true;
}

bool fillByName(Model& model, const nlohmann::json& object) {
  if (!object.is_object()) return false;
  const ModelSchema* s = model.schema();
  if (!s) return true;
  // Properties are filled in the order of the JSON object's keys, not in schema order, so setters
  // should not rely on one another's order.
  for (const auto& [key, value] : object.items()) {
    const PropertyBinding* b = s->find(key);
    if (!b || !b->fill) continue;
    // A text property is exempt because it joins the list into one string. For the rest, Skip also
    // holds back a list from a property that keeps raw JSON.
    if (value.is_array() && !b->text && s->listsByName() == ListsByName::Skip) continue;
    b->fill(model, value);
  }
  return true;
}

namespace detail {

// These small tests live here because the header's templates see only the forward declaration of
// the JSON type and cannot call its members.
bool isNull(const nlohmann::json& v) {
  return v.is_null();
}
bool isObject(const nlohmann::json& v) {
  return v.is_object();
}

// Strict: a number is not turned into text here, unlike in readByName.
bool read(const nlohmann::json& v, std::optional<std::string>& out) {
  if (!v.is_string()) return false;
  out = v.get<std::string>();
  return true;
}

bool read(const nlohmann::json& v, int64_t& out) {
  if (!v.is_number() && !v.is_boolean()) return false;  // a text is no number for a property
  auto value = convert::integerOf(v);
  if (!value) return false;
  out = *value;
  return true;
}

bool read(const nlohmann::json& v, double& out) {
  if (v.is_boolean()) {
    out = v.get<bool>() ? 1 : 0;
  } else if (v.is_number()) {
    out = v.get<double>();
  } else {
    return false;
  }
  return true;
}

bool read(const nlohmann::json& v, bool& out) {
  int64_t i = 0;
  double d = 0;
  if (read(v, i)) {
    // A float is judged by its own value, not by its integer form, so a fraction that was cut to 0
    // does not count as false.
    out = v.is_number_float() ? (read(v, d) && d != 0) : i != 0;
    return true;
  }
  return false;
}

// The optional forms read into a plain local first, so a wrong type leaves the old content in
// place and does not clear it.
bool read(const nlohmann::json& v, std::optional<int64_t>& out) {
  int64_t i = 0;
  if (!read(v, i)) return false;
  out = i;
  return true;
}

bool read(const nlohmann::json& v, std::optional<double>& out) {
  double d = 0;
  if (!read(v, d)) return false;
  out = d;
  return true;
}

bool read(const nlohmann::json& v, std::optional<bool>& out) {
  bool b = false;
  if (!read(v, b)) return false;
  out = b;
  return true;
}

bool read(const nlohmann::json& v, std::shared_ptr<nlohmann::json>& out) {
  // A deep copy, so the property stays valid after the parsed document is gone.
  out = std::make_shared<nlohmann::json>(v);
  return true;
}

bool read(const nlohmann::json& v, std::vector<std::string>& out) {
  if (!v.is_array()) return false;
  std::vector<std::string> texts;
  for (const auto& e : v) {
    // Elements without a text form are dropped, so positions in the result can differ from those
    // in the JSON list.
    if (auto t = convert::textOf(e)) texts.push_back(std::move(*t));
  }
  out = std::move(texts);
  return true;
}

namespace {

// A text that is a decimal number and nothing else (blanks around it allowed).
std::optional<double> decimalFromText(const std::string& text) {
  const char* begin = text.c_str();
  while (*begin == ' ') ++begin;
  if (*begin == '\0') return std::nullopt;
  char* end = nullptr;
  const double d = std::strtod(begin, &end);
  if (end == begin) return std::nullopt;
  while (*end == ' ') ++end;
  // Anything left after the number refuses the text: " 12.5 " gives 12.5 but "12px" gives nothing.
  // The finite test turns away "nan", "inf" and overflows such as "1e999".
  if (*end != '\0' || !std::isfinite(d)) return std::nullopt;
  return d;
}

}  // namespace

bool readByName(const nlohmann::json& v, std::optional<std::string>& out) {
  if (v.is_array()) {
    std::string joined;
    // The comma goes before every element but the first. An empty list gives an empty text, not a
    // missing one.
    for (size_t i = 0; i < v.size(); ++i) joined += (i ? "," : "") + convert::describe(v[i]);
    out = std::move(joined);
    return true;
  }
  auto t = convert::textOf(v);
  if (!t) return false;
  out = std::move(t);
  return true;
}

// Only texts are treated differently from the strict reader. The header's generic readByName
// template falls back to read, so without this overload a text would be refused; the same holds
// for the other number and bool forms.
bool readByName(const nlohmann::json& v, int64_t& out) {
  if (v.is_string()) {
    auto i = convert::integerFromText(v.get_ref<const std::string&>());
    if (!i) return false;
    out = *i;
    return true;
  }
  return read(v, out);
}

bool readByName(const nlohmann::json& v, double& out) {
  if (v.is_string()) {
    auto d = decimalFromText(v.get_ref<const std::string&>());
    if (!d) return false;
    out = *d;
    return true;
  }
  return read(v, out);
}

bool readByName(const nlohmann::json& v, bool& out) {
  int64_t i = 0;
  if (v.is_string()) {
    // A text becomes a bool by way of the integer reader: a nonzero number gives true, and a text
    // with no integer in it is refused.
    if (!readByName(v, i)) return false;
    out = i != 0;
    return true;
  }
  return read(v, out);
}

bool readByName(const nlohmann::json& v, std::optional<int64_t>& out) {
  int64_t i = 0;
  if (!readByName(v, i)) return false;
  out = i;
  return true;
}

bool readByName(const nlohmann::json& v, std::optional<double>& out) {
  double d = 0;
  if (!readByName(v, d)) return false;
  out = d;
  return true;
}

bool readByName(const nlohmann::json& v, std::optional<bool>& out) {
  bool b = false;
  if (!readByName(v, b)) return false;
  out = b;
  return true;
}

// Takes a std::function and not a template parameter so that the loop can stay here, where the
// JSON type is complete.
bool forEach(const nlohmann::json& v, const std::function<void(const nlohmann::json&)>& f) {
  if (!v.is_array()) return false;
  for (const auto& e : v) f(e);
  return true;
}

}  // namespace detail

}  // namespace lq
