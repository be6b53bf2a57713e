#pragma once

#include <nlohmann/json_fwd.hpp>

#include "service/VZBaseNetService.h"

// The nail-style requests: the catalogue version check, the new-style check, the style list and
// the camera banners. Each carries one parameter of its own taken from the caller's dictionary.
class VZNailService : public VZBaseNetService {
 public:
  void sendNaiEditionWithDictionary(const nlohmann::json& dictionary, Success success, Failure failure);
  void checkNewStyleWithDictionary(const nlohmann::json& dictionary, Success success, Failure failure);
  void getAllStyleWithDictionary(const nlohmann::json& dictionary, Success success, Failure failure);
  void getAllMenuScrollViewListWithDictionary(const nlohmann::json& dictionary, Success success, Failure failure);

 private:
  void send(const char* path, const char* parameter, const nlohmann::json& dictionary, Success success,
            Failure failure);
};
