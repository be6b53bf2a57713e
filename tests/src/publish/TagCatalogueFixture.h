/*
 * Builds the JSON that a tag version check is answered with, and a gtest fixture that points the
 * program at a loopback service. The builders nest: facet makes one entry, standardFacets lists
 * three, and reply wraps a list in the envelope with its version. A test hands the dumped reply to
 * the service, lets the code under test ask, then reads the recorded requests and the catalogue
 * file.
 */
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "kit/stores/FileSystem.h"
#include "publish/VZTagModel.h"
#include "support/LoopbackService.h"
#include "support/ServiceEnvironment.h"
#include "support/TestEnvironment.h"

namespace tagtest {

using nlohmann::json;

// A facet with one sub-facet holding the named tags.
inline json facet(const std::string& name, const json& id, const std::vector<std::string>& tags) {
  json list = json::array();
  // Ids restart at 100 in each facet, so the first colour and the first style both carry "100": a
  // tag id alone does not identify a tag here.
  for (size_t i = 0; i < tags.size(); ++i)
    list.push_back({{"tag_id", std::to_string(100 + i)}, {"tag_name", tags[i]}, {"tag_icon", "t.png"}});
  return {{"facet_name", name},
          {"facet_id", id},
          {"childFacets", {{{"facet_name", name + "类"}, {"facet_id", "9"}, {"tags", list}}}}};
}

// The reply of the version check carrying a catalogue.
inline json reply(const json& version, const json& facets) {
  return {{"code", "1"},
          {"msg", ""},
          {"content", {{"version", version}, {"icon_base", "http://img/"}, {"facets", facets}}}};
}

// Six colours, six styles and three scenes: enough for 12 chips and one more.
inline json standardFacets() {
  return json::array({facet("颜色", "1", {"红色", "裸色", "粉色", "黑色", "白色", "金色"}),
                      facet("款式", "2", {"法式", "渐变", "猫眼", "亮片", "贴钻", "彩绘"}),
                      facet("场景", "3", {"约会", "婚礼", "日常"})});
}

// The loopback service as every base.
class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lqtest::useSigningKey();
    lqtest::useEnvironment(lqtest::loopbackBases(service));
  }
  std::vector<lqtest::LoopbackService::Request> requestsTo(const std::string& path) const {
    std::vector<lqtest::LoopbackService::Request> out;
    for (const auto& r : service.requests())
      if (r.path == "/" + path) out.push_back(r);
    return out;
  }
  // Counts since the service started, not since the call: to wait for a second request pass 2.
  bool waitFor(const std::string& path, size_t count) {
    return lqtest::runUntil([&] { return service.requestCount("/" + path) >= count; }, 10);
  }
  // A file that cannot be read and an empty one both come back as "".
  static std::string catalogueFile() { return kit::fs::readFile(VZTagModel::catalogueFilePath()).value_or(""); }
  static void writeCatalogue(const std::string& text) {
    kit::fs::writeFileAtomic(VZTagModel::catalogueFilePath(), text);
  }

  lqtest::LoopbackService service;
};

}  // namespace tagtest
