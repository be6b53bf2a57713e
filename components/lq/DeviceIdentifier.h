#pragma once

#include <string>

namespace lq {

// A text that identifies this installation: made once (32 lower-case hexadecimal digits from
// the system's random source), kept in the keychain, the same at every call and after a restart.
class DeviceIdentifier {
 public:
  static std::string value();
};

}  // namespace lq
