/*
 * Covers two ways of filling a record from JSON through the same schema. The mapper (modelOfClass,
 * mapInto) follows key paths, wants matching types and lets a null clear a value. Filling by name
 * (modelByName, fillByName) goes by property names, converts between texts and numbers, joins
 * lists into texts and lets a null leave a set value alone. Each record class returns its schema
 * from a virtual method, which ties JSON keys to members or setters. Both ways need an object at
 * the root and skip list elements that are not objects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "lq/data/Model.h"
#include "lq/data/ModelText.h"

namespace {

using nlohmann::json;

struct Tag : lq::Model {
  std::optional<std::string> name;
  const lq::ModelSchema* schema() const override {
    // A local static is built on the first call and then shared by all instances, so the pointer
    // returned stays valid after the record is gone.
    static const auto s = lq::ModelSchema::make<Tag>({lq::property("name", &Tag::name)});
    return &s;
  }
};

struct Item : lq::Model {
  std::optional<int64_t> id;
  std::optional<std::string> title;
  std::optional<double> price;
  // flag and count start away from false and 0, so a null that writes zero can be told from a null
  // that is ignored.
  bool flag = true;
  int64_t count = 5;
  std::shared_ptr<Tag> tag;
  std::vector<std::shared_ptr<Tag>> tags;
  std::optional<std::string> city;
  std::optional<std::string> nick;
  int setterCalls = 0;
  // Calls are counted before the value is looked at, so a test can tell a setter that was given
  // null from one that never ran.
  void setNick(std::optional<std::string> v) {
    ++setterCalls;
    if (v) nick = std::move(v);
  }
  // Plain scalars have no empty state, so the mapper hands their nulls to this hook. Forwarding to
  // setZeroForKey turns flag into false and count into 0.
  void setNilValueForKey(const std::string& key) override { setZeroForKey(key); }
  const lq::ModelSchema* schema() const override {
    // city has a key path different from its name: the mapper reads address.city, while filling by
    // name reads a top-level city. nick is tied to setNick instead of the member, so both ways of
    // filling go through the setter.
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
  // The skipped 4 leaves no gap: the third JSON element becomes the second tag, at index 1.
  EXPECT_EQ(item->tags[1]->name, "c");
  EXPECT_EQ(item->city, "上海");
  EXPECT_EQ(item->nick, "n");
}

TEST(ModelMapper, NullsMissingKeysAndWrongTypes) {
  // The values set here make both outcomes visible: id and tag must be cleared, title and nick
  // must survive. price and city start empty and must remain so.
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
  // The path address.city meets a text where it needs an object. It then counts as not found, and
  // the rest of the mapping goes on.
  EXPECT_FALSE(item.city.has_value());
  EXPECT_EQ(item.nick, "old") << "the setter's own rule ignores null";
  // One call shows that the null did reach the setter, so "old" survived by setNick's choice and
  // not because the mapper skipped the key.
  EXPECT_EQ(item.setterCalls, 1);

  // A root that is not an object gives no record at all. In the list form a bad element is dropped
  // and a root that is not an array gives an empty list, so callers of that form need no null
  // check.
  EXPECT_EQ(lq::modelOfClass<Item>(json::array()), nullptr);
  EXPECT_EQ(lq::modelOfClass<Item>(json("x")), nullptr);
  EXPECT_EQ(lq::modelsOfClass<Item>(json::parse(R"([{"id":1},null,{"id":2}])")).size(), 2u);
  EXPECT_TRUE(lq::modelsOfClass<Item>(json::object()).empty());
}

// Filling by name: each case starts from the same filled item and applies one object.
TEST(ModelByName, FillsThePropertiesNamedByTheKeys) {
  // Each condition is judged on an item that began with id 1, title "set", an empty tag, count 5,
  // flag true and no price, so several of them also prove that a value was left alone. Keys must
  // match in case: "Title" does not reach title.
  struct Case {
    const char* what;
    const char* object;
    std::function<bool(const Item&)> holds;
  } cases[] = {
      {"unknown keys are ignored", R"({"ignored": 1, "Title": "x"})",
       [](const Item& i) { return i.title == "set" && i.id == 1; }},
      {"a null over a set value keeps it, scalars too", R"({"title": null, "id": null, "count": null, "tag": null})",
       [](const Item& i) { return i.title == "set" && i.id == 1 && i.count == 5 && i.tag; }},
      {"an array into a text is joined with commas", R"({"title": ["a", 2, "b"]})",
       [](const Item& i) { return i.title == "a,2,b"; }},
      {"a nested object becomes a record filled by name", R"({"tag": {"name": "x", "other": 1}})",
       [](const Item& i) { return i.tag && i.tag->name == "x"; }},
      {"a list of objects gives records in order, other elements skipped",
       R"({"tags": [{"name": "b"}, 4, {"name": "c"}]})",
       [](const Item& i) { return i.tags.size() == 2 && i.tags[0]->name == "b" && i.tags[1]->name == "c"; }},
      {"the key is the property's name, not its key path", R"({"city": "上海", "address": {"city": "杭州"}})",
       [](const Item& i) { return i.city == "上海"; }},
      {"texts that are numbers fill numbers, numbers fill texts", R"({"id": "12", "price": " 19.99 ", "title": 5})",
       [](const Item& i) { return i.id == 12 && i.price == 19.99 && i.title == "5"; }},
      {"a text that is not a number is ignored", R"({"id": "12a", "price": "cheap", "flag": "yes"})",
       [](const Item& i) { return i.id == 1 && !i.price && i.flag; }},
      {"setters run as in the mapper", R"({"nick": "n"})", [](const Item& i) { return i.nick == "n"; }},
  };
  for (const Case& c : cases) {
    Item item;
    item.id = 1;
    item.title = "set";
    item.tag = std::make_shared<Tag>();
    // The result tells only whether the root was an object. It is true even when each key was
    // unknown or each value unusable, as in the first case, so it cannot serve as a sign that
    // something was filled.
    ASSERT_TRUE(lq::fillByName(item, json::parse(c.object))) << c.what;
    EXPECT_TRUE(c.holds(item)) << c.what << ": " << c.object;
  }
  EXPECT_FALSE(lq::fillByName(*std::make_shared<Item>(), json::array()));
  EXPECT_EQ(lq::modelByName<Item>(json("x")), nullptr);
  EXPECT_EQ(lq::modelsByName<Item>(json::parse(R"([{"id": 1}, null, {"id": 2}])")).size(), 2u);
}

// A record whose schema keeps JSON lists out of its list fields.
struct Listless : lq::Model {
  std::vector<std::shared_ptr<Tag>> tags;
  std::shared_ptr<nlohmann::json> raw;
  std::vector<std::string> words;
  std::optional<std::string> text;
  const lq::ModelSchema* schema() const override {
    // Skip governs filling by name only, and only for members that could hold the list itself:
    // tags, raw and words. text is not one of them and takes the list in joined form.
    static const auto s = lq::ModelSchema::make<Listless>(
        {lq::property("tags", &Listless::tags), lq::property("raw", &Listless::raw),
         lq::property("words", &Listless::words), lq::property("text", &Listless::text)},
        lq::ListsByName::Skip);
    return &s;
  }
};

TEST(ModelByName, ASchemaMayKeepListsOutOfItsListFields) {
  const auto object = json::parse(R"({"tags": [{"name": "a"}], "raw": [1], "words": ["x"], "text": ["p", "q"]})");
  auto skipped = lq::modelByName<Listless>(object);
  ASSERT_TRUE(skipped);
  EXPECT_TRUE(skipped->tags.empty());
  EXPECT_FALSE(skipped->raw);
  EXPECT_TRUE(skipped->words.empty());
  EXPECT_EQ(skipped->text, "p,q") << "a text still takes the list joined";
  // raw can hold any JSON, so the incoming value decides: the list [1] was refused above, while
  // this object is taken although it has an empty list inside.
  auto object2 = lq::modelByName<Listless>(json::parse(R"({"raw": {"post_slide": []}})"));
  ASSERT_TRUE(object2 && object2->raw);
  EXPECT_TRUE(object2->raw->is_object()) << "an object is no list";

  auto mapped = lq::modelOfClass<Listless>(object);
  ASSERT_TRUE(mapped);
  EXPECT_EQ(mapped->tags.size(), 1u) << "the mapper's own mode still reads lists";
  EXPECT_EQ(mapped->words, std::vector<std::string>{"x"});
  EXPECT_FALSE(mapped->text) << "the mapper joins nothing";
}

TEST(ModelMapper, AModelWithoutAKeyMapReadsNothing) {
  // The base class maps no keys, yet an object at the root is enough to get a record. A null
  // result therefore means a wrong root, not an empty mapping.
  auto m = lq::modelOfClass<lq::Model>(json::parse(R"({"id": 1})"));
  EXPECT_NE(m, nullptr);
}

// With textOrNumber the mapper stores a JSON number as text, where a plain text property would
// ignore it. A value that came as text is kept character by character, so "00123" does not lose
// its zeros.
struct Code : lq::Model {
  std::optional<std::string> secret;
  const lq::ModelSchema* schema() const override {
    static const auto s = lq::ModelSchema::make<Code>({lq::textOrNumber("secret", &Code::secret)});
    return &s;
  }
};

TEST(ModelMapper, ATextOrNumberPropertyKeepsTheFormItCameIn) {
  // value is JSON source placed into the object as it stands, so the quotes inside the first two
  // rows make texts and 80231456 is a number. A list gives nothing even when filling by name,
  // unlike a plain text property, which would join it.
  const struct {
    const char* value;
    std::optional<std::string> mapped;  // both modes
  } rows[] = {{R"("00123")", "00123"}, {R"("AB-12")", "AB-12"}, {"80231456", "80231456"},
              {"true", "1"},           {"[1]", std::nullopt},   {"{}", std::nullopt}};
  for (const auto& row : rows) {
    const auto object = json::parse(std::string(R"({"secret": )") + row.value + "}");
    // Fresh records for each row make an empty secret mean that this row's value was refused, not
    // that an earlier one was kept.
    Code mapped, byName;
    lq::mapInto(mapped, object);
    lq::fillByName(byName, object);
    EXPECT_EQ(mapped.secret, row.mapped) << row.value;
    EXPECT_EQ(byName.secret, row.mapped) << row.value;
  }
  Code code;
  code.secret = "kept";
  lq::mapInto(code, json{{"secret", nullptr}});
  EXPECT_FALSE(code.secret) << "null empties it";
}

}  // namespace
