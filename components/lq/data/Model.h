#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "kit/core/Make.h"

// The JSON-to-model mapper. C++ has no reflection, so a model class lists its properties once,
// each with its JSON key path and how a JSON value becomes its value (a field or a setter):
//
//   const lq::ModelSchema* schema() const override {
//     static const auto s = lq::ModelSchema::make<VZImageItem>({
//         lq::property("width", &VZImageItem::width),
//         lq::property("imageid", &VZImageItem::setImageid),
//     });
//     return &s;
//   }
//
// Rules: only the listed keys are read; a key the JSON lacks leaves the property as it is; a JSON
// null sets an object property (optional, pointer, list) to nothing and sends a scalar property
// (bool, integer, double) to setNilValueForKey; a value of the wrong type is ignored. Nested
// models go through the dictionary transformer (a JSON object under a std::shared_ptr<Sub>
// property) and the array transformer (a JSON array under a std::vector<std::shared_ptr<Sub>>).
// Mapping never throws.
//
// Filling by name is the mapper's second mode, over the same schema (fillByName, modelByName):
// a JSON key equal to a property's name fills that property (the key path is not read), unknown
// keys are ignored and a JSON null is skipped, leaving the property as it is. A nested object
// becomes a record of the property's class, itself filled by name; a list of objects gives a list
// of records in order (other elements skipped); a list for a text property is joined with ",".
// Every other value is stored as it comes, as far as the property's type holds it: a number into a
// text gives its decimal text, a text that is a number (and nothing else) into a number property
// gives that number. A schema made with ListsByName::Skip takes no JSON list into a list field.
namespace lq {

class Model;

struct PropertyBinding {
  std::string name;
  std::string keyPath;  // "a.b" reads member b of member a
  // Assigns a present JSON value (null included); false when its type was wrong.
  std::function<bool(Model&, const nlohmann::json&)> assign;
  // Stores zero (or nothing for texts and records), as the null rule does.
  std::function<void(Model&)> zero;
  // Filling by name: assigns a present JSON value that is not null; false when its kind does not fit.
  std::function<bool(Model&, const nlohmann::json&)> fill;
  bool text = false;  // a text property: by name it takes a JSON list joined with ","
};

// Whether filling by name takes a JSON list into a list field.
enum class ListsByName { Take, Skip };

class ModelSchema {
 public:
  ModelSchema() = default;
  explicit ModelSchema(std::vector<PropertyBinding> bindings, ListsByName lists = ListsByName::Take)
      : bindings_(std::move(bindings)), lists_(lists) {}
  template <class M>
  static ModelSchema make(std::vector<PropertyBinding> bindings, ListsByName lists = ListsByName::Take) {
    return ModelSchema(std::move(bindings), lists);
  }
  const std::vector<PropertyBinding>& bindings() const { return bindings_; }
  const PropertyBinding* find(const std::string& name) const;
  ListsByName listsByName() const { return lists_; }

 private:
  std::vector<PropertyBinding> bindings_;
  ListsByName lists_ = ListsByName::Take;
};

// The base of the mapped models.
class Model : public kit::Object {
 public:
  // The key map; nothing (the base's answer) reads no property.
  virtual const ModelSchema* schema() const { return nullptr; }
  // A JSON null for a scalar property arrives here; the base keeps the value.
  virtual void setNilValueForKey(const std::string& key);

 protected:
  // Stores zero under the property (through its setter when the binding has one).
  bool setZeroForKey(const std::string& key);
};

// Maps the members of a JSON object into a model; false (and nothing changed) for a non-object.
bool mapInto(Model& model, const nlohmann::json& object);
// Fills a model by name from the members of a JSON object; false (and nothing changed) for a
// non-object.
bool fillByName(Model& model, const nlohmann::json& object);

// Reading one JSON value as a property type; false for a value of the wrong type.
namespace detail {
bool isNull(const nlohmann::json& v);
bool isObject(const nlohmann::json& v);
bool read(const nlohmann::json& v, std::optional<std::string>& out);
bool read(const nlohmann::json& v, std::optional<int64_t>& out);
bool read(const nlohmann::json& v, std::optional<double>& out);
bool read(const nlohmann::json& v, std::optional<bool>& out);
bool read(const nlohmann::json& v, bool& out);
bool read(const nlohmann::json& v, int64_t& out);
bool read(const nlohmann::json& v, double& out);
bool read(const nlohmann::json& v, std::shared_ptr<nlohmann::json>& out);  // any value, kept as it is
bool read(const nlohmann::json& v, std::vector<std::string>& out);         // a list; its scalars as texts
// The elements of an array (false when it is not one).
bool forEach(const nlohmann::json& v, const std::function<void(const nlohmann::json&)>& f);

template <class Sub>
bool read(const nlohmann::json& v, std::shared_ptr<Sub>& out) requires std::is_base_of_v<Model, Sub> {
  if (!isObject(v)) return false;
  auto m = kit::make<Sub>();
  mapInto(*m, v);
  out = std::move(m);
  return true;
}

template <class Sub>
bool read(const nlohmann::json& v, std::vector<std::shared_ptr<Sub>>& out) requires std::is_base_of_v<Model, Sub> {
  std::vector<std::shared_ptr<Sub>> items;
  bool isArray = forEach(v, [&](const nlohmann::json& e) {
    std::shared_ptr<Sub> m;
    if (read(e, m)) items.push_back(std::move(m));
  });
  if (!isArray) return false;
  out = std::move(items);
  return true;
}

// Filling by name: the same kinds, with the conversions of that mode.
bool readByName(const nlohmann::json& v, std::optional<std::string>& out);
bool readByName(const nlohmann::json& v, std::optional<int64_t>& out);
bool readByName(const nlohmann::json& v, std::optional<double>& out);
bool readByName(const nlohmann::json& v, std::optional<bool>& out);
bool readByName(const nlohmann::json& v, bool& out);
bool readByName(const nlohmann::json& v, int64_t& out);
bool readByName(const nlohmann::json& v, double& out);
template <class T>
bool readByName(const nlohmann::json& v, T& out) {
  return read(v, out);
}

template <class Sub>
bool readByName(const nlohmann::json& v, std::shared_ptr<Sub>& out) requires std::is_base_of_v<Model, Sub> {
  if (!isObject(v)) return false;
  auto m = kit::make<Sub>();
  fillByName(*m, v);
  out = std::move(m);
  return true;
}

template <class Sub>
bool readByName(const nlohmann::json& v,
                std::vector<std::shared_ptr<Sub>>& out) requires std::is_base_of_v<Model, Sub> {
  std::vector<std::shared_ptr<Sub>> items;
  bool isArray = forEach(v, [&](const nlohmann::json& e) {
    std::shared_ptr<Sub> m;
    if (readByName(e, m)) items.push_back(std::move(m));
  });
  if (!isArray) return false;
  out = std::move(items);
  return true;
}

template <class T>
inline constexpr bool isScalar = std::is_same_v<T, bool> || std::is_same_v<T, int64_t> || std::is_same_v<T, double>;

template <class T>
T zeroValue() {
  if constexpr (isScalar<T>) {
    return T{};
  } else if constexpr (std::is_same_v<T, std::optional<int64_t>> || std::is_same_v<T, std::optional<double>> ||
                       std::is_same_v<T, std::optional<bool>>) {
    return T{typename T::value_type{}};
  } else {
    return T{};
  }
}
}  // namespace detail

// A property written through a setter (a function of the model taking the value).
template <class M, class T>
PropertyBinding property(std::string name, std::string keyPath, std::function<void(M&, T)> set) {
  PropertyBinding b;
  b.name = name;
  b.keyPath = std::move(keyPath);
  b.assign = [set, name](Model& model, const nlohmann::json& v) {
    auto& m = static_cast<M&>(model);
    if (detail::isNull(v)) {
      if constexpr (detail::isScalar<T>) {
        model.setNilValueForKey(name);
      } else {
        set(m, T{});
      }
      return true;
    }
    T value{};
    if (!detail::read(v, value)) return false;
    set(m, std::move(value));
    return true;
  };
  b.zero = [set](Model& model) { set(static_cast<M&>(model), detail::zeroValue<T>()); };
  b.fill = [set](Model& model, const nlohmann::json& v) {
    if (detail::isNull(v)) return true;
    T value{};
    if (!detail::readByName(v, value)) return false;
    set(static_cast<M&>(model), std::move(value));
    return true;
  };
  b.text = std::is_same_v<T, std::optional<std::string>>;
  return b;
}

template <class M, class T>
PropertyBinding property(std::string name, std::string keyPath, void (M::*setter)(T)) {
  using V = std::remove_cvref_t<T>;
  return property<M, V>(std::move(name), std::move(keyPath),
                        std::function<void(M&, V)>([setter](M& m, V v) { (m.*setter)(std::move(v)); }));
}

template <class M, class T>
requires(!std::is_function_v<T>) PropertyBinding property(std::string name, std::string keyPath, T M::*field) {
  return property<M, T>(std::move(name), std::move(keyPath),
                        std::function<void(M&, T)>([field](M& m, T v) { m.*field = std::move(v); }));
}

// The usual case: the JSON key equals the property name.
template <class F>
PropertyBinding property(const std::string& name, F member) {
  return property(name, name, member);
}

// Builds one model of a class from a JSON object; nothing for anything else.
template <class M>
std::shared_ptr<M> modelOfClass(const nlohmann::json& object) {
  std::shared_ptr<M> m;
  if (!detail::read(object, m)) return nullptr;
  return m;
}

// Builds models from the objects of a JSON array (other elements are skipped).
template <class M>
std::vector<std::shared_ptr<M>> modelsOfClass(const nlohmann::json& array) {
  std::vector<std::shared_ptr<M>> out;
  detail::read(array, out);
  return out;
}

// The same two, filling by name.
template <class M>
std::shared_ptr<M> modelByName(const nlohmann::json& object) {
  std::shared_ptr<M> m;
  if (!detail::readByName(object, m)) return nullptr;
  return m;
}
template <class M>
std::vector<std::shared_ptr<M>> modelsByName(const nlohmann::json& array) {
  std::vector<std::shared_ptr<M>> out;
  detail::readByName(array, out);
  return out;
}

}  // namespace lq
