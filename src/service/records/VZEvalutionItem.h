#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "lq/data/Model.h"

class VZImageItem;

// The evaluation counts of a summary.
class evaluationCountItem : public lq::Model {
 public:
  std::optional<int64_t> all_count;
  std::optional<int64_t> bad_count;
  std::optional<int64_t> neutral_count;
  std::optional<int64_t> positive_count;

  const lq::ModelSchema* schema() const override;
};

// The average grades of a summary, each on a scale of 0 to 5 (a number or a decimal text as sent).
class evaluationGradeItem : public lq::Model {
 public:
  std::optional<double> average_image_grade;
  std::optional<double> average_server_grade;
  std::optional<double> average_effect_grade;
  std::optional<double> average_punctual_grade;
  std::optional<double> average_grade;

  const lq::ModelSchema* schema() const override;
};

// An evaluation, or the evaluation summary of a shop, goods or group deal. Filled by name from the
// shop service's answers (no JSON list is taken into `tags_list`), or by hand for the evaluated
// order a shared post carries.
class VZEvalutionItem : public lq::Model {
 public:
  std::optional<int64_t> user_id;
  std::optional<std::string> user_name;
  std::optional<std::string> user_nick;
  std::optional<std::string> user_head_image;
  std::optional<int64_t> store_id;
  // Grades on a scale of 5, read alike from a number or a decimal text.
  std::optional<double> image_grade, server_grade, effect_grade, punctual_grade;
  std::optional<double> average_grade;
  std::optional<std::string> evaluation_content;
  std::optional<std::string> update_time;
  std::optional<int64_t> bound_id;  // the goods or group-deal id
  std::optional<int64_t> bound_type;
  std::optional<int64_t> order_id;
  std::shared_ptr<nlohmann::json> ext_info;  // "post_slide": the photos ("file_id", "meta_id")
  std::shared_ptr<evaluationCountItem> evaluation_count;
  std::shared_ptr<evaluationGradeItem> total_store_grade;
  std::optional<std::string> type;  // "goods" for goods, anything else a group deal
  std::optional<std::string> title;
  std::shared_ptr<nlohmann::json> tags_list;  // never filled
  std::optional<std::string> store_name;
  std::optional<std::string> price;  // the decimal as the service sends it
  std::shared_ptr<VZImageItem> goodsImage;

  // The portrait at 300 × 300 ("(null)" in place of a missing id).
  std::string userHeadUrl() const;
  // A photo at 600 × 600, the photo browser's size.
  static std::string imageContentUrlString(const std::string& imageId);
  // A photo's thumbnail: 109 × 112 when big, else 56 × 56.
  static std::string imageContentUrl(const std::string& imageId, bool bigOrSmall);
  // The photos of `ext_info` ("post_slide"); empty without them.
  nlohmann::json photos() const;

  const lq::ModelSchema* schema() const override;
};
