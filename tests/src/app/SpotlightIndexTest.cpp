/*
 * Saves goods and tutorial records through CoreSpotlightData and checks which entries reach the
 * search index, with which identifiers, texts and thumbnails. Entries may arrive after saveData()
 * has returned, so the tests wait on the index before they read it. The index is shared, so it has
 * to be emptied before entries are counted again.
 */
#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/CoreSpotlightData.h"
#include "kit/system/Device.h"
#include "kit/system/SearchableIndex.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZGoodsInfoItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZPostDetailItem.h"
#include "support/ServiceFixture.h"

namespace {

using Objects = std::vector<std::shared_ptr<kit::Object>>;

// An id or title left out stays absent in the record, and a picture is listed only if an image id
// is given.
std::shared_ptr<VZSubscribeListItem> goods(std::optional<int64_t> id, int64_t shop, std::optional<std::string> title,
                                           std::optional<std::string> imageId = std::nullopt) {
  auto g = kit::make<VZSubscribeListItem>();
  g->goods_id = id;
  g->store_id = shop;
  g->goods_title = std::move(title);
  g->goods_info = kit::make<VZGoodsInfoItem>();
  g->goods_info->goods_des = "desc";
  if (imageId) {
    auto image = kit::make<VZMantleImageItem>();
    image->imageid = imageId;
    g->goods_info->image_info_list.push_back(image);
  }
  return g;
}

std::shared_ptr<VZPostDetailItem> tutorial(int64_t id, std::optional<std::string> content) {
  auto p = kit::make<VZPostDetailItem>();
  p->post_id = id;
  p->setPost_content(content);
  return p;
}

std::vector<std::string> indexedIds() {
  std::vector<std::string> ids;
  for (const auto& item : kit::SearchableIndex::defaultSearchableIndex().itemsForTests()) {
    ids.push_back(item.uniqueIdentifier);
  }
  // Sorted so that comparisons do not depend on the order in which entries were indexed.
  std::sort(ids.begin(), ids.end());
  return ids;
}

bool waitForCount(size_t n) {
  // The test is "at least n", so surplus entries get past it and must be caught by the caller's
  // own check of ids or size.
  return lqtest::runUntil([n] { return kit::SearchableIndex::defaultSearchableIndex().itemsForTests().size() >= n; },
                          10);
}

class SpotlightIndexTest : public svc::ServiceTest {};

TEST_F(SpotlightIndexTest, IndexesGoodsAndTutorialsAndSkipsWhatCannotBeNamed) {
  auto data = CoreSpotlightData::shareInstance();
  // Six records give three entries. Tutorial 78 has no content, one goods record has no id and the
  // plain object is of neither kind, so they are skipped. Tutorial 79 has empty content, which is
  // enough to be indexed.
  data->saveData(Objects{goods(12, 34, "Red nails"), tutorial(77, "How to"), tutorial(78, std::nullopt),
                         goods(std::nullopt, 34, "No id"), kit::make<kit::Object>(), tutorial(79, "")});
  ASSERT_TRUE(waitForCount(3));
  kit::RunLoop::main().runPending();
  // These are the forms that RoutingTest opens again: "course_" with the tutorial id, and
  // "subscribe_" with the goods id before the shop id.
  EXPECT_EQ(indexedIds(), (std::vector<std::string>{"course_77", "course_79", "subscribe_12_34"}));
  for (const auto& item : kit::SearchableIndex::defaultSearchableIndex().itemsForTests()) {
    EXPECT_EQ(item.domainIdentifier, "com.lacquer.app");
    EXPECT_EQ(item.attributeSet.contentType, "views");
    EXPECT_EQ(item.attributeSet.keywords, std::vector<std::string>{"美甲"});
    EXPECT_FALSE(item.attributeSet.thumbnailData) << "no picture was listed";
    if (item.uniqueIdentifier == "subscribe_12_34") {
      EXPECT_EQ(item.attributeSet.title, "Red nails");
      EXPECT_EQ(item.attributeSet.contentDescription, "desc");
    } else {
      EXPECT_FALSE(item.attributeSet.contentDescription);
    }
  }

  // A refresh of another list replaces what was indexed.
  data->deleteAllData();
  data->saveData(Objects{goods(5, 6, "Other")});
  // The exact list is awaited, since a count of one would already be met by entries left from the
  // first save.
  ASSERT_TRUE(lqtest::runUntil([] { return indexedIds() == std::vector<std::string>{"subscribe_5_6"}; }, 10));
}

TEST_F(SpotlightIndexTest, GoodsThumbnailIsAskedForAtTheScreensSide) {
  // The side asked for is part of the address: 120 for the screen 414 wide, 80 for the one 375
  // wide. Each image has an answer for one side only, so asking for another would leave the
  // thumbnail out.
  service.on("img7_120_120", {200, "PNGDATA", "image/png"});
  service.on("img8_80_80", {200, "JPGDATA", "image/jpeg"});
  struct Row {
    double width;
    const char* imageId;
    const char* data;
  };
  for (const Row& row : {Row{414, "img7", "PNGDATA"}, Row{375, "img8", "JPGDATA"}}) {
    // The scale is 3 in both rows, so the width alone decides the side.
    kit::Screen::main().setForTests({row.width, 736}, 3);
    // Without this, the entry of the previous row would satisfy waitForCount(1) at once.
    kit::SearchableIndex::defaultSearchableIndex().deleteAllSearchableItems();
    CoreSpotlightData::shareInstance()->saveData(Objects{goods(1, 2, "T", row.imageId)});
    ASSERT_TRUE(waitForCount(1)) << row.width;
    auto items = kit::SearchableIndex::defaultSearchableIndex().itemsForTests();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].attributeSet.thumbnailData, std::optional<std::string>(row.data)) << row.width;
  }
  // A picture that cannot be fetched leaves the item without a thumbnail.
  kit::SearchableIndex::defaultSearchableIndex().deleteAllSearchableItems();
  // No answer is set up for this image id, so its download fails, yet the entry must still be
  // indexed.
  CoreSpotlightData::shareInstance()->saveData(Objects{goods(3, 4, "T", "missing")});
  ASSERT_TRUE(waitForCount(1));
  EXPECT_FALSE(kit::SearchableIndex::defaultSearchableIndex().itemsForTests().at(0).attributeSet.thumbnailData);
}

TEST_F(SpotlightIndexTest, NothingIsIndexedWhereIndexingIsUnavailable) {
  kit::SearchableIndex::setIndexingAvailableForTests(false);
  CoreSpotlightData::shareInstance()->saveData(Objects{goods(12, 34, "Red nails")});
  kit::RunLoop::main().runPending();
  EXPECT_TRUE(kit::SearchableIndex::defaultSearchableIndex().itemsForTests().empty());
  // The switch is static and outlives this test, so it is turned back on for the tests that
  // follow.
  kit::SearchableIndex::setIndexingAvailableForTests(true);
}

}  // namespace
