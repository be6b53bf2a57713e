/*
 * Plain record of a nail technician, filled through the name-to-member table that schema()
 * returns.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "lq/data/Model.h"

// A nail technician of a shop, filled by name.
class VZManicuristsItem : public lq::Model {
 public:
  // Optional members keep a value that was not set apart from a real 0 or an empty string.
  std::optional<int64_t> user_id;
  std::optional<int64_t> user_type;
  std::optional<int64_t> fans_num;
  std::optional<int64_t> like_num;
  std::optional<int64_t> be_commented_num;
  std::optional<std::string> user_name;
  std::optional<std::string> user_nick;
  std::optional<std::string> user_image;
  std::optional<std::string> realname;
  std::optional<std::string> signature;

  const lq::ModelSchema* schema() const override;
};
