#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "kit/stores/Archiver.h"

// One entry of the API-version table: a request path and its version as the resource gives it.
struct VZApiItem : kit::Archivable {
  std::string apiName;
  std::shared_ptr<const nlohmann::json> apiVersion;  // the JSON value; nothing or null: no version

  VZApiItem() = default;
  VZApiItem(std::string name, std::shared_ptr<const nlohmann::json> version)
      : apiName(std::move(name)), apiVersion(std::move(version)) {}
  void encodeWithCoder(nlohmann::json& coder) const override;
  void initWithCoder(const nlohmann::json& coder) override;
};

// The API version of each request path, from the resource "api_ver" (a JSON object of path →
// version). A path that is not listed, or listed with null, gets "2.3".
class VZApiParser {
 public:
  static constexpr const char* kDefaultVersion = "2.3";
  static std::shared_ptr<VZApiParser> sharedInstance();
  virtual void init();
  void parseApiData();
  // The version to send for the path: the listed text (a number as its decimal text) or "2.3".
  std::string getApiVersionWithAppName(const std::string& path) const;
  const std::vector<VZApiItem>& apiArray() const { return apiArray_; }

 private:
  std::vector<VZApiItem> apiArray_;
};
