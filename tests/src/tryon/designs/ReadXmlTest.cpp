/*
 * Feeds nail catalogues to readxml and checks the two design lists it passes to its delegate, as
 * well as the records it keeps for itself. The reader gets its delegate before parsing, and the
 * call has already happened when parsing returns, so the tests look at the counters straight away.
 * Lists arrive only when the closing lacquer tag is reached, while records are kept for each
 * completed nail. A new parse discards the records of the one before.
 */
#include <gtest/gtest.h>

#include "kit/stores/Bundle.h"
#include "tryon/designs/readxml.h"

namespace {

// Keeps the lists of the latest call only. The list entries are pointers, so copying a list shares
// its designs.
struct Receiver : backModel {
  int calls = 0;
  List last2D, last3D;
  bool backModelArray2D(List& a, List& b) override {
    ++calls, last2D = a, last3D = b;
    return true;
  }
};

std::vector<std::string> styles(const backModel::List& list) {
  std::vector<std::string> out;
  for (const auto& d : list) out.push_back(d->nailStyleName);
  return out;
}

std::shared_ptr<readxml> reader(const std::shared_ptr<Receiver>& receiver) {
  auto r = kit::make<readxml>();
  r->init();
  r->setDelegate(receiver);
  return r;
}

// Flag 1 puts a nail into both lists, 2 into the 2D list and 3 into the 3D list; 0, 4 or no flag
// puts it into neither. The children of a nail may come in any order, as the second one shows.
TEST(ReadXml, BuildsTheTwoListsByFlag) {
  auto receiver = std::make_shared<Receiver>();
  auto r = reader(receiver);
  r->parseData(R"(<lacquer>
    <nail><id data="1"/><flag data="1"/><modelName data="m"/><textureName data="rose"/><styleName data="玫瑰"/></nail>
    <nail><styleName data="two"/><flag data="2"/><textureName data="b"/><id data="12a"/></nail>
    <nail><id data="abc"/><flag data="3"/><textureName data="c"/><styleName data="three"/></nail>
    <nail><flag data="0"/><styleName data="zero"/></nail>
    <nail><flag data="4"/><styleName data="four"/></nail>
    <nail><styleName data="no id"/></nail>
    <id data="99"/>
  </lacquer>)");
  ASSERT_EQ(receiver->calls, 1);
  EXPECT_EQ(styles(receiver->last2D), (std::vector<std::string>{"玫瑰", "two"}));
  EXPECT_EQ(styles(receiver->last3D), (std::vector<std::string>{"玫瑰", "three"}));
  const auto& rose2D = *receiver->last2D[0];
  EXPECT_EQ(rose2D.nailThumbnailsName, "rose.png");
  EXPECT_EQ(rose2D.nailModelName, "m");
  EXPECT_EQ(rose2D.nailTextureNameArray, (std::vector<std::string>{"rose_2D_0.png", "rose_2D_1.png", "rose_2D_2.png",
                                                                   "rose_2D_3.png", "rose_2D_4.png"}));
  EXPECT_EQ(receiver->last3D[0]->nailTextureNameArray[4], "rose_3D_4.png");
  EXPECT_EQ(receiver->last3D[0]->nailThumbnailsName, "rose.png");
  // The design kept here is the last one added to the 3D list.
  EXPECT_EQ(r->a3DNailDataWillSend()->nailStyleName, "three");

  const auto& records = r->getNailData();
  ASSERT_EQ(records.size(), 6u) << "every nail is recorded, whatever its flag";
  EXPECT_EQ(records[1]->nailid, 12);
  EXPECT_EQ(records[2]->nailid, 0);
  EXPECT_EQ(records[5]->nailid, 0) << "no id element, and the stray one changes nothing";
  EXPECT_EQ(records[3]->nailflag, 0);
}

TEST(ReadXml, ReportsOnlyAtTheClosingCatalogueTag) {
  auto receiver = std::make_shared<Receiver>();
  auto r = reader(receiver);
  r->parseData(R"(<catalogue><nail><flag data="1"/></nail></catalogue>)");
  EXPECT_EQ(receiver->calls, 0);
  EXPECT_EQ(r->getNailData().size(), 1u);

  r->parseData(R"(<lacquer></lacquer>)");
  EXPECT_EQ(receiver->calls, 1);
  EXPECT_TRUE(receiver->last2D.empty());
  EXPECT_TRUE(receiver->last3D.empty());

  // Broken before the end: records up to the fault, no call.
  r->parseData(R"(<lacquer><nail><flag data="2"/></nail><nail><flag data="2"></lacquer>)");
  // The second nail never closes, so only the first is recorded, and the count stays at the 1 of
  // the previous parse.
  EXPECT_EQ(receiver->calls, 1);
  EXPECT_EQ(r->getNailData().size(), 1u);
}

TEST(ReadXml, TheShippedCatalogueParsesAndASecondParseStartsAfresh) {
  auto receiver = std::make_shared<Receiver>();
  auto r = reader(receiver);
  r->startParser();
  ASSERT_EQ(receiver->calls, 1);
  // The sizes are copied as numbers because the next parse refills the records and the receiver's
  // lists.
  size_t records = r->getNailData().size();
  size_t count2D = receiver->last2D.size();
  ASSERT_GT(count2D, 0u);
  for (const auto& d : receiver->last2D)
    for (const auto& name : d->nailTextureNameArray) EXPECT_TRUE(kit::Bundle::main().imageFile(name)) << name;
  r->startParser();
  EXPECT_EQ(r->getNailData().size(), records);
  EXPECT_EQ(receiver->last2D.size(), count2D);
}

TEST(ReadXml, IntegersReadLikeDecimalTexts) {
  struct Case {
    std::optional<std::string> text;
    int32_t value;
  };
  // Leading spaces and a sign are accepted and reading stops at the first non-digit. Missing text
  // gives 0, and values outside 32 bits end at the nearest limit.
  for (const auto& c : {Case{"12a", 12}, Case{"abc", 0}, Case{"  -7", -7}, Case{"+3", 3}, Case{std::nullopt, 0},
                        Case{"99999999999", 2147483647}, Case{"-99999999999", -2147483647 - 1}}) {
    EXPECT_EQ(readxml::intValue(c.text), c.value) << c.text.value_or("(null)");
  }
}

}  // namespace
