/*
 * Feeds the depth-limited JSON parsers and the text writer input that lies at, just past and far
 * past what they accept. Refused input is expected back as a discarded value, with the reason in
 * an optional error string, and text that cannot be written as a result that tests false.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kit/core/Json.h"

namespace {

std::string nested(int depth, const std::string& inner = "1") {
  return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}

TEST(JsonLimited, DeepNestingIsRefusedBeforeAnythingIsBuilt) {
  std::string error;
  auto deep = kit::parseJsonLimited(nested(20000), kit::limits::kJsonDepth, &error);
  EXPECT_TRUE(deep.is_discarded());
  EXPECT_NE(error.find("deeper than 256"), std::string::npos) << error;
  EXPECT_TRUE(kit::parseOrderedJsonLimited("{\"a\":" + nested(5000) + "}").is_discarded());

  EXPECT_FALSE(kit::parseJsonLimited(nested(256)).is_discarded()) << "the limit itself is fine";
  EXPECT_TRUE(kit::parseJsonLimited(nested(257)).is_discarded());
  // Two objects and one array make three levels, so a limit of 2 refuses this text and 3 accepts
  // it.
  EXPECT_TRUE(kit::parseJsonLimited("{\"a\":{\"b\":[1]}}", 2).is_discarded());
  EXPECT_EQ(kit::parseJsonLimited("{\"a\":{\"b\":[1]}}", 3)["a"]["b"][0], 1);
}

TEST(JsonLimited, BracketsInTextsDoNotCountAndBadJsonSaysWhy) {
  // The JSON string holds 1000 brackets, an escaped quote, '[' and '{', which is 1003 characters
  // once parsed. The escaped quote must not end the string for the depth count.
  const std::string text = "{\"t\":\"" + std::string(1000, '[') + "\\\"[{\"}";
  auto value = kit::parseJsonLimited(text, 2);
  ASSERT_TRUE(value.is_object());
  EXPECT_EQ(value["t"].get<std::string>().size(), 1003u);
  std::string error;
  EXPECT_TRUE(kit::parseJsonLimited("{\"a\":", kit::limits::kJsonDepth, &error).is_discarded());
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(kit::parseJsonLimited("").is_discarded());
}

TEST(JsonLimited, TextsThatAreNotUtf8CannotBeWritten) {
  EXPECT_EQ(kit::jsonText(nlohmann::json{{"a", "上海"}}), "{\"a\":\"上海\"}");
  EXPECT_FALSE(kit::jsonText(nlohmann::json{{"a", "\xff"}}));
  EXPECT_FALSE(kit::jsonText(nlohmann::json{{"\xc3", 1}}));
}

}  // namespace
