#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "service/VZBaseNetService.h"

class VZAdInfoItem;

// The home page's network service.
class VZHomeService : public VZBaseNetService {
 public:
  using AdInfoSuccess = std::function<void(const std::string& path, std::shared_ptr<VZAdInfoItem> item)>;

  // "mapi/get_one_homepage_style" with the given form; the whole reply goes to `success`.
  void getHomePageStyle(const nlohmann::json& parameters, Success success, Failure failure);
  // The advertising-activation report "adj/adactive": copies "openudid" and "idfa" from the
  // dictionary when present. Sends nothing for an empty dictionary.
  void getAD(const nlohmann::json& dictionary, Success success, Failure failure);
  // "mapi/get_start_ad_img" as a GET; the record is mapped from the reply's "content" (nothing
  // when it is not an object). The first argument is not read.
  void getStartAdInfo(const nlohmann::json& unused, AdInfoSuccess success, Failure failure);
};
