#pragma once

#include <string>

#include "lq/data/Model.h"

// The base of the JSON models: the mapper's model with the null rule – a JSON null for a scalar
// property stores 0 (false for a flag) instead of failing.
class VZModelItem : public lq::Model {
 public:
  void setNilValueForKey(const std::string& key) override { setZeroForKey(key); }
};

// A plain record that swallows a null for any property and keeps its value.
class VZEnumItem : public kit::Object {
 public:
  virtual void setNilValueForKey(const std::string&) {}
};
