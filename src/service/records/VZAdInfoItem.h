#pragma once

#include <optional>
#include <string>

#include "service/records/VZModelItem.h"

// The start advertisement record as the service sends it; every property is read from the JSON
// key of the same name.
class VZAdInfoItem : public VZModelItem {
 public:
  std::optional<std::string> ad_name;  // analytics attribute of a tap; a tap opens nothing without it
  std::optional<std::string> file_id;  // id of the picture on the image server
  std::optional<std::string> url;      // the page a tap opens
  double height = 0;                   // picture size in pixels, part of the picture's address
  double width = 0;

  const lq::ModelSchema* schema() const override;
};
