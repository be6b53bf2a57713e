#pragma once

#include <nlohmann/json_fwd.hpp>

#include "service/VZBaseNetService.h"

// The post network service.
class VZPostService : public VZBaseNetService {
 public:
  // Uploads the picture set with setImageDataForUpLoading to "mapi/postimage" (multipart, one
  // try); the response's "content" holds the stored picture's "file_id" and "id". The dictionary
  // is not read.
  void sendImageWithDictionary(const nlohmann::json* dictionary, Success success, Failure failure);
};
