#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/core/Make.h"

// The booking being filled in across the booking screens: whether its choices can still be
// edited, the chosen booking kind and the service address. One shared record.
class VZOrderTypeInfoObject : public kit::Object {
 public:
  static std::shared_ptr<VZOrderTypeInfoObject> defaultOrderObject();

  // Drops the booking being filled in: editable again, no booking choice, no address.
  void reSetInfo();

  bool isEditable = true;
  std::optional<int64_t> orderType;
  std::optional<std::string> address;
};
