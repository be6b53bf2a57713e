/*
 * Holds the values of one theme and nothing else: it has no schema, so the code that makes an item
 * has to set each field itself.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/Make.h"

// Enough for the shared pointers below; code that looks inside the pictures must include the full
// class.
class VZImageItem;

// One theme of the theme list.
class VZHomeTagItem : public kit::Object {
 public:
  std::optional<std::string> themeName;
  std::optional<int64_t> themeLikeNum;
  std::optional<int64_t> themeId;
  std::optional<std::string> themePic1;
  std::optional<std::string> themePic2;
  std::optional<std::string> themePic3;
  std::optional<std::string> themePic4;
  std::optional<std::string> themeNick;
  std::optional<std::string> themeName2;
  std::vector<std::shared_ptr<VZImageItem>> themeImageArray;
};
