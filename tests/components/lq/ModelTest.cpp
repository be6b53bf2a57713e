#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "lq/Model.h"

namespace {

using nlohmann::json;

struct Tag : lq::Model {
  std::optional<std::string> name;
  const lq::ModelSchema* schema() const override {
    static const auto s = lq::ModelSchema::make<Tag>({lq::property("name", &Tag::name)});
    return &s;
  }
};

struct Item : lq::Model {
  std::optional<int64_t> id;
  std::optional<std::string> title;
  std::optional<double> price;
  bool flag = true;
  int64_t count = 5;
  std::shared_ptr<Tag> tag;
  std::vector<std::shared_ptr<Tag>> tags;
  std::optional<std::string> city;
  std::optional<std::string> nick;
  int setterCalls = 0;
  void setNick(std::optional<std::string> v) {
    ++setterCalls;
    if (v) nick = std::move(v);
  }
  void setNilValueForKey(const std::string& key) override { setZeroForKey(key); }
  const lq::ModelSchema* schema() const override {
    static const auto s = lq::ModelSchema::make<Item>({
        lq::property("id", &Item::id),
        lq::property("title", &Item::title),
        lq::property("price", &Item::price),
        lq::property("flag", &Item::flag),
        lq::property("count", &Item::count),
        lq::property("tag", &Item::tag),
        lq::property("tags", &Item::tags),
        lq::property("city", "address.city", &Item::city),
        lq::property("nick", &Item::setNick),
    });
    return &s;
  }
};

TEST(ModelMapper, MapsKeyPathsAndNestedModels) {
  auto item = lq::modelOfClass<Item>(json::parse(R"({
      "id": 7, "title": "t", "price": 12.5, "flag": false, "count": 3, "ignored": 1,
      "tag": {"name": "a"}, "tags": [{"name": "b"}, 4, {"name": "c"}],
      "address": {"city": "上海"}, "nick": "n"})"));
  ASSERT_TRUE(item);
  EXPECT_EQ(item->id, 7);
  EXPECT_EQ(item->title, "t");
  EXPECT_EQ(item->price, 12.5);
  EXPECT_FALSE(item->flag);
  EXPECT_EQ(item->count, 3);
  ASSERT_TRUE(item->tag);
  EXPECT_EQ(item->tag->name, "a");
  ASSERT_EQ(item->tags.size(), 2u) << "elements that are not objects are skipped";
  EXPECT_EQ(item->tags[1]->name, "c");
  EXPECT_EQ(item->city, "上海");
  EXPECT_EQ(item->nick, "n");
}

TEST(ModelMapper, NullsMissingKeysAndWrongTypes) {
  Item item;
  item.id = 1;
  item.title = "keep";
  item.tag = std::make_shared<Tag>();
  item.nick = "old";
  ASSERT_TRUE(lq::mapInto(item, json::parse(R"({"id": null, "flag": null, "count": null,
      "tag": null, "price": "12", "title": 5, "tags": {"name": "x"}, "address": "flat", "nick": null})")));
  EXPECT_FALSE(item.id.has_value()) << "null empties an object property";
  EXPECT_FALSE(item.flag) << "null sends a scalar to the null rule";
  EXPECT_EQ(item.count, 0);
  EXPECT_EQ(item.tag, nullptr);
  EXPECT_FALSE(item.price.has_value()) << "a text is not a number";
  EXPECT_EQ(item.title, "keep") << "a number is not a text";
  EXPECT_TRUE(item.tags.empty());
  EXPECT_FALSE(item.city.has_value());
  EXPECT_EQ(item.nick, "old") << "the setter's own rule ignores null";
  EXPECT_EQ(item.setterCalls, 1);

  EXPECT_EQ(lq::modelOfClass<Item>(json::array()), nullptr);
  EXPECT_EQ(lq::modelOfClass<Item>(json("x")), nullptr);
  EXPECT_EQ(lq::modelsOfClass<Item>(json::parse(R"([{"id":1},null,{"id":2}])")).size(), 2u);
  EXPECT_TRUE(lq::modelsOfClass<Item>(json::object()).empty());
}

TEST(ModelMapper, AModelWithoutAKeyMapReadsNothing) {
  auto m = lq::modelOfClass<lq::Model>(json::parse(R"({"id": 1})"));
  EXPECT_NE(m, nullptr);
}

}  // namespace
