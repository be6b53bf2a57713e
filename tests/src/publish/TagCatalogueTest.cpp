/*
 * Checks how the tag catalogue is fetched, stored and read back, with a loopback service giving
 * the replies. A refresh sends the stored version, and a reply with another version replaces both
 * the catalogue file and the stored version, which have to change together. The tests therefore
 * compare three things after each step: the version field of the request, the file's text and the
 * stored version. Further tests damage the file, feed the parser odd shapes and count the
 * callbacks of the shared model. Replies stay set until the next onJson for the same path, so a
 * repeated refresh meets the same answer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "PublishScreenFixture.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "search/VZSearchService.h"
#include "service/records/VZFlagItem.h"
#include "service/session/GlobalDataModel.h"

namespace publishtest {
namespace {

class TagCatalogue : public PublishScreenTest {
 protected:
  // One refresh through a fresh service; returns whether the check succeeded.
  bool refresh() {
    auto search = kit::make<VZSearchService>();
    search->init();
    // Empty until the callback runs, which keeps "no answer yet" apart from an answer of false. A
    // refresh that never answers fails the expectation and counts as false.
    std::optional<bool> outcome;
    VZTagModel::refresh(*search, [&](bool ok) { outcome = ok; });
    EXPECT_TRUE(lqtest::runUntil([&] { return outcome.has_value(); }, 10));
    return outcome.value_or(false);
  }
  static std::optional<std::string> storedVersion() { return GlobalDataModel::sharedInstance()->tag_version(); }
};

TEST_F(TagCatalogue, RefreshWritesTheWholeReplyOnlyForANewVersion) {
  service.onJson("mapi/check_tag_update", reply("5", standardFacets()).dump());
  ASSERT_TRUE(refresh());
  auto first = requestsTo("mapi/check_tag_update").at(0);
  // With no catalogue stored yet the request carries "-1" as its version.
  EXPECT_EQ(first.field("version"), "-1");
  EXPECT_EQ(first.field("need_old"), "0");
  EXPECT_EQ(json::parse(catalogueFile()), reply("5", standardFacets())) << "the whole reply, envelope included";
  EXPECT_EQ(storedVersion(), "5");

  // The same version (here as a number) leaves the file as it was.
  service.onJson("mapi/check_tag_update", reply(5, json::array({facet("颜色", "1", {"蓝色"})})).dump());
  // The facets differ from the stored ones on purpose: if the number 5 were not taken as equal to
  // the text "5", the file would now hold 蓝色 and the comparison below would fail.
  ASSERT_TRUE(refresh());
  EXPECT_EQ(requestsTo("mapi/check_tag_update").at(1).field("version"), "5");
  EXPECT_EQ(json::parse(catalogueFile()), reply("5", standardFacets()));

  // A new version replaces file and version.
  service.onJson("mapi/check_tag_update", reply("6", json::array({facet("颜色", "1", {"蓝色"})})).dump());
  ASSERT_TRUE(refresh());
  EXPECT_EQ(storedVersion(), "6");
  auto flags = VZTagModel::parse();
  ASSERT_TRUE(flags && flags->size() == 1);
  EXPECT_EQ(flags->at(0)->shownTags().at(0)->tag_name, "蓝色");

  // A failed check changes nothing.
  service.onJson("mapi/check_tag_update", R"({"code":"0","msg":"busy"})");
  // An envelope code of "0" makes the check itself fail, so the callback gets false and neither
  // file nor version is touched.
  EXPECT_FALSE(refresh());
  EXPECT_EQ(storedVersion(), "6");
  EXPECT_EQ(VZTagModel::parse()->size(), 1u);
}

TEST_F(TagCatalogue, AFailedWriteKeepsTheOldFileAndVersionSoTheNextCheckFetchesAgain) {
  service.onJson("mapi/check_tag_update", reply("5", standardFacets()).dump());
  ASSERT_TRUE(refresh());
  const std::string old = catalogueFile();
  // The documents folder refuses the new file: a file takes the folder's place for a while.
  const std::string documents = kit::Sandbox::documents();
  // The folder is moved, not deleted, so the old catalogue survives inside it. With a plain file
  // at the folder's path, no file can be created below that path.
  std::filesystem::rename(documents, documents + ".kept");
  ASSERT_TRUE(kit::fs::writeFileAtomic(documents, "no folder"));
  service.onJson("mapi/check_tag_update", reply("7", json::array()).dump());
  // The outcome tells whether the check was answered, not whether the file was written, so it is
  // true even here. Only the stored version shows that the write failed.
  EXPECT_TRUE(refresh());
  EXPECT_EQ(storedVersion(), "5") << "the version is only stored with its file";
  std::filesystem::remove_all(documents);
  std::filesystem::rename(documents + ".kept", documents);
  EXPECT_EQ(catalogueFile(), old);

  // The service still answers with version 7. Since "5" stayed stored, the reply counts as new
  // again and this time file and version both change.
  ASSERT_TRUE(refresh());
  EXPECT_EQ(requestsTo("mapi/check_tag_update").back().field("version"), "5");
  EXPECT_EQ(storedVersion(), "7");
  EXPECT_TRUE(VZTagModel::parse()->empty());
}

TEST_F(TagCatalogue, ADamagedFileIsKeptAsideAndTheCatalogueFetchedAgain) {
  const std::string whole = reply("5", standardFacets()).dump();
  const auto path = VZTagModel::catalogueFilePath();
  // Each row spoils a good catalogue in its own way. The random bytes are given with their length,
  // 6, because they contain a zero byte at which a plain C string would end.
  struct Row {
    const char* why;
    std::function<void()> damage;
  } rows[] = {
      {"zero bytes", [&] { writeCatalogue(""); }},
      {"half written", [&] { writeCatalogue(whole.substr(0, whole.size() / 2)); }},
      {"random bytes", [&] { writeCatalogue(std::string("\x93\x01\xfe{\x00\x7f", 6)); }},
      {"a folder",
       [&] {
         // The file must be removed before a folder can take its name. The inner folder makes it
         // non-empty, so a plain remove would not clear it away.
         std::filesystem::remove(path);
         std::filesystem::create_directories(path + "/inside");
       }},
      {"the wrong shape", [&] { writeCatalogue(R"({"content":{"version":"5","facets":{"颜色":1}}})"); }},
      {"oversized",
       [&] {
         json big = reply("5", standardFacets());
         // The padding alone is kCatalogueBytes long, so the envelope around it pushes the text
         // over that size. The JSON stays valid and well shaped, which leaves the size as the only
         // thing wrong.
         big["pad"] = std::string(VZFlagItem::kCatalogueBytes, 'x');
         writeCatalogue(big.dump());
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    // Every row starts without a catalogue and without copies set aside by the row before, so the
    // single kept copy counted at the end belongs to this row.
    std::filesystem::remove_all(path);
    for (const auto& name : kit::fs::list(kit::Sandbox::documents())) {
      if (name.rfind("JsonFile.json.damaged-", 0) == 0)
        std::filesystem::remove_all(kit::Sandbox::documents() + "/" + name);
    }
    service.onJson("mapi/check_tag_update", whole);
    ASSERT_TRUE(refresh());
    ASSERT_EQ(storedVersion(), "5");
    row.damage();

    // The number of requests so far is also the index of the next one, which is how the request
    // made after the damage is found below.
    const size_t asked = requestsTo("mapi/check_tag_update").size();
    ASSERT_TRUE(refresh());
    EXPECT_EQ(requestsTo("mapi/check_tag_update").at(asked).field("version"), "-1") << "asked for as at first";
    // The reply has version "5" and "5" is already stored, so comparing versions alone would skip
    // the write and leave no usable catalogue.
    EXPECT_EQ(catalogueFile(), whole) << "written again though the version is the stored one";
    auto flags = VZTagModel::parse();
    ASSERT_TRUE(flags);
    EXPECT_EQ(flags->size(), 3u);
    size_t kept = 0;
    for (const auto& name : kit::fs::list(kit::Sandbox::documents()))
      kept += name.rfind("JsonFile.json.damaged-", 0) == 0;
    EXPECT_EQ(kept, 1u);
  }
}

TEST_F(TagCatalogue, ParsingReadsOnlyTheFirstLevelsAndSurvivesBadFiles) {
  // Mixes what the parser has to bear: ids as numbers and as text, tags directly under a facet, a
  // third level of facets, a tag without an icon and a facet without sub-facets.
  json odd = json::array({
      {{"facet_name", "颜色"},
       {"facet_id", 1},
       {"tags", {{{"tag_name", "不显示"}}}},
       {"childFacets",
        {{{"facet_name", "色系"},
          {"facet_id", 11},
          {"childFacets", {{{"facet_name", "更深"}}}},
          {"tags",
           {{{"tag_id", 101}, {"tag_name", "红色"}, {"tag_icon", "r.png"}},
            {{"tag_id", "102"}, {"tag_name", "裸色"}}}}}}}},
      {{"facet_name", "款式"}, {"facet_id", "2"}},
  });
  writeCatalogue(reply("1", odd).dump());
  auto flags = VZTagModel::parse();
  ASSERT_TRUE(flags);
  ASSERT_EQ(flags->size(), 2u);
  const auto& colour = *flags->at(0);
  EXPECT_EQ(colour.facet_id, "1") << "a number stands for its decimal text";
  EXPECT_TRUE(colour.tags.empty()) << "tags directly under a facet are not read";
  ASSERT_EQ(colour.childFacets.size(), 1u);
  EXPECT_TRUE(colour.childFacets[0]->childFacets.empty());
  // The shown tags come from the sub-facet 色系, not from the facet's own list, so 不显示 is absent and
  // two tags remain.
  const auto& tags = colour.shownTags();
  ASSERT_EQ(tags.size(), 2u);
  EXPECT_EQ(tags[0]->tag_id, "101");
  EXPECT_EQ(tags[0]->tag_icon, "r.png");
  for (const auto& tag : tags) {
    // icon_base stands once in the reply's content, yet each parsed tag carries it beside its own
    // tag_icon.
    EXPECT_EQ(tag->icon_base, "http://img/");
    EXPECT_FALSE(tag->selected);
  }
  EXPECT_TRUE(flags->at(1)->childFacets.empty());
  EXPECT_TRUE(flags->at(1)->shownTags().empty());

  struct Row {
    const char* file;
    const char* why;
  } rows[] = {{"", "an empty file"},
              {"{not json", "a corrupt file"},
              {R"({"code":"1"})", "no content"},
              {R"({"content":{"facets":"x"}})", "facets not a list"},
              {R"({"content":{"facets":[1,"a",null]}})", "facets not objects"}};
  // parse reads the file anew on each call, so rewriting it is enough to switch cases. The last
  // row shows that a list with entries, none of them an object, is no catalogue, unlike the empty
  // list further down.
  for (const Row& row : rows) {
    writeCatalogue(row.file);
    EXPECT_FALSE(VZTagModel::parse()) << row.why << ": no catalogue to show";
  }
  writeCatalogue(R"({"content":{"facets":[]}})");
  ASSERT_TRUE(VZTagModel::parse());
  EXPECT_TRUE(VZTagModel::parse()->empty()) << "an empty catalogue is one";
  std::filesystem::remove(VZTagModel::catalogueFilePath());
  EXPECT_FALSE(VZTagModel::parse()) << "no file: nothing to show";
}

TEST_F(TagCatalogue, TheModelReportsExactlyOneOutcome) {
  int successes = 0, failures = 0;
  size_t count = 0;
  auto run = [&] {
    // Waits for the sum to pass its value from before the call, so either callback ends the wait
    // and the same lambda serves the failing and the succeeding run.
    const int before = successes + failures;
    VZTagModel::sharedInstance()->getTagSuccess(
        [&](const VZTagModel::FlagList& flags) { ++successes, count = flags.size(); }, [&] { ++failures; });
    EXPECT_TRUE(lqtest::runUntil([&] { return successes + failures > before; }, 10));
  };
  service.onJson("mapi/check_tag_update", R"({"code":"0"})");
  run();
  EXPECT_EQ(failures, 1);
  service.onJson("mapi/check_tag_update", reply("3", standardFacets()).dump());
  run();
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(count, 3u);
  // The condition is never true, so this just keeps the loop running for 0.2 and gives a surplus
  // callback the chance to arrive before the total is compared.
  lqtest::runUntil([] { return false; }, 0.2);
  EXPECT_EQ(successes + failures, 2);
}

}  // namespace
}  // namespace publishtest
