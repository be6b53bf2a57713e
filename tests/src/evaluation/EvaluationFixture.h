/*
 * Builds the service answers and the screen fixture that evaluation tests share. The JSON helpers
 * make one evaluation or a summary of grades and counts, and answer() wraps such content in the
 * envelope the service uses. evaluation() takes the same JSON through the model mapping, so
 * records and answers cannot drift apart. The fixture starts the loopback service first and then
 * marks the network as reachable.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "kit/system/Reachability.h"
#include "lq/data/Model.h"
#include "service/records/VZEvalutionItem.h"
#include "support/LoopbackScreen.h"
#include "support/TestEnvironment.h"

namespace evaltest {

using nlohmann::json;

// Code "1" is a success, so use this only for requests that should succeed.
inline std::string answer(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}

// An evaluation as the lists send it, with `photos` photos "f0", "f1" … (meta ids "m0" …).
inline json evaluationJson(int photos, const std::string& text = "做得很精致", const std::string& nick = "小鹿") {
  json slide = json::array();
  for (int i = 0; i < photos; ++i)
    slide.push_back({{"file_id", "f" + std::to_string(i)}, {"meta_id", "m" + std::to_string(i)}});
  json e = {{"user_id", 9},
            {"user_nick", nick},
            {"user_head_image", "head9"},
            {"image_grade", 5},
            {"server_grade", "4.5"},
            {"effect_grade", 4},
            {"punctual_grade", 5},
            {"average_grade", 4.6},
            {"evaluation_content", text},
            {"update_time", "2026-12-01 10:00:00+00:00"}};
  // Without photos the key is left out altogether; no empty list is sent.
  if (photos > 0) e["ext_info"] = {{"post_slide", slide}};
  return e;
}

inline std::shared_ptr<VZEvalutionItem> evaluation(int photos, const std::string& text = "做得很精致") {
  return lq::modelByName<VZEvalutionItem>(evaluationJson(photos, text));
}

// Only the total and the average vary; the other counts stay fixed and need not add up to `all`.
inline json summaryJson(int64_t all, double average = 4.26) {
  return {{"evaluation_count", {{"all_count", all}, {"positive_count", 12}, {"neutral_count", 3}, {"bad_count", 0}}},
          {"total_store_grade",
           {{"average_grade", average},
            {"average_image_grade", 4.5},
            {"average_server_grade", 4},
            {"average_effect_grade", 3.5},
            {"average_punctual_grade", 5}}}};
}

// A screen against the loopback service, with the network reachable.
class EvaluationScreenTest : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    LoopbackScreenTest::SetUp();
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  }
  // Lets the answers still under way arrive.
  static void settle() {
    // The condition never holds, so this waits the full 0.3.
    lqtest::runUntil([] { return false; }, 0.3);
  }
};

}  // namespace evaltest
