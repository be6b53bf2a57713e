// The search service of the application against the development service: each operation's
// request is answered from the sample data and mapped into the application's records.
#include <set>

#include "DevServiceFixture.h"
#include "search/VZSearchService.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZGoodsPromotionItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZUserInfoItem.h"

namespace devtest {
namespace {

// The operations answer through callbacks. run() turns each one into a step that is finished when
// it returns, so a test can check the results on the next line.
class Search : public DevServiceTest {
 protected:
  // Each call makes a new service, so a search type or at-home flag set on one does not carry over
  // to the next.
  std::shared_ptr<VZSearchService> service() {
    auto s = kit::make<VZSearchService>();
    s->init();
    return s;
  }
  // Runs one operation; `start` calls it with a done flag for the success block to set.
  bool run(const std::function<void(bool& done, VZBaseNetService::Failure failure)>& start) {
    // Two flags tell the outcomes apart: `failed` ends the wait at once where an error would
    // otherwise cost the full ten seconds, and `done` alone means success.
    bool done = false, failed = false;
    start(done, [&](const std::optional<kit::Error>&, const json& r) {
      failed = true;
      ADD_FAILURE() << r.dump();
    });
    // After a reported failure this expectation still holds, as the failure block has already
    // recorded the error, and run() returns false. Only silence for ten seconds fails here.
    EXPECT_TRUE(lqtest::runUntil([&] { return done || failed; }, 10));
    return done;
  }
};

TEST_F(Search, GeneralSearchOfEveryKindIsMapped) {
  // One search and what it should give: the kind and parameters to send, the pool the reply should
  // name, and whether anything should be found.
  struct Row {
    int32_t kind;
    json parameters;
    const char* pool;
    bool someFound;
  };
  // Kinds 0 and 3 both answer from the "post" pool, so the pool alone does not tell which kind was
  // asked for.
  const Row rows[] = {{0, {{"search_key", "色"}}, "post", true},
                      {1, {{"search_key", "美甲"}, {"city", "上海市"}}, "store", true},
                      {2, {{"search_key", "美甲"}}, "user", true},
                      {3, {{"search_key", "法式 美甲教程 视频教程"}}, "post", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    auto search = service();
    search->setSearchType(row.kind);
    VZSearchService::SearchResult result;
    ASSERT_TRUE(run([&](bool& done, auto failure) {
      search->searchFromService(row.parameters, false,
                                VZSearchService::ResultSuccess{[&](const std::string&, const auto& r) {
                                  result = r;
                                  done = true;
                                }},
                                failure);
    }));
    EXPECT_EQ(result.pool, row.pool);
    // Adding up the three lists lets one check serve every kind, without stating which list each
    // of them fills.
    const size_t found = result.posts.size() + result.shops.size() + result.users.size();
    EXPECT_EQ(found > 0, row.someFound) << found;
    for (const auto& post : result.posts) EXPECT_TRUE(post->post_id && post->user && post->image_info);
    for (const auto& shop : result.shops) EXPECT_TRUE(shop->store_id && shop->store_name);
    for (const auto& user : result.users) {
      EXPECT_TRUE(user->user_id && user->user_nick());
      // The one row that searches users asks for 美甲, so each nickname found has to contain it.
      EXPECT_NE(user->user_nick()->find("美甲"), std::string::npos);
      EXPECT_FALSE(user->user_mobile) << "no stranger's number";
    }
  }
}

TEST_F(Search, HotWordsOfEachKindAndTheAtHomeShopSearch) {
  for (int32_t kind : {0, 1, 2, 4}) {
    SCOPED_TRACE(kind);
    auto search = service();
    search->setSearchType(kind);
    std::vector<std::string> words;
    ASSERT_TRUE(run([&](bool& done, auto failure) {
      search->getHotSearchResult(
          {},
          [&](const std::string&, const json& r) {
            // The service hands over the raw reply here, and hotWordsOf() takes the words out of
            // it. The at-home search below uses the same helper.
            words = VZSearchService::hotWordsOf(r);
            done = true;
          },
          failure);
    }));
    EXPECT_GE(words.size(), 4u);
  }
  std::vector<std::string> home;
  ASSERT_TRUE(run([&](bool& done, auto failure) {
    service()->getStoreToHomeSearchHotKey(
        {},
        [&](const std::string&, const json& r) {
          home = VZSearchService::hotWordsOf(r);
          done = true;
        },
        failure);
  }));
  EXPECT_FALSE(home.empty());
}

TEST_F(Search, GoodsAtTheShopAndAtHomeWithTheirDistances) {
  for (bool toHome : {false, true}) {
    SCOPED_TRACE(toHome);
    auto search = service();
    // The flag belongs to the service and is set before the request. The parameters sent are the
    // same in both rounds.
    search->setIsToHome(toHome);
    VZSearchService::GoodsList goods;
    ASSERT_TRUE(run([&](bool& done, auto failure) {
      search->getSearchStyle(
          {{"city", "上海"}, {"order", "sales_num*desc"}}, false,
          [&](const std::string&, const VZSearchService::GoodsList& g) {
            goods = g;
            done = true;
          },
          failure);
    }));
    ASSERT_FALSE(goods.empty());
    EXPECT_LE(goods.size(), 10u);
    for (const auto& g : goods) {
      EXPECT_TRUE(g->goods_id && g->goods_title && g->store_name);
      // The distance is optional, so its presence is asserted before the next line dereferences
      // it.
      ASSERT_TRUE(g->distance);
      EXPECT_NE(*g->distance, "0") << "every sample shop has coordinates";
      if (toHome) {
        // The status is a set of bits, and only the one worth 2 matters here: 2 and 3 both pass,
        // while 1 fails, since 1 & 2 is 0.
        EXPECT_TRUE(g->subcribe_status & 2) << "served at home";
      }
    }
  }
}

// The main search's goods name no city: their city is the chosen one, which the request's "geoID"
// names; a city without shops finds none of another city's.
TEST_F(Search, GoodsFoundByAWordAreThoseOfTheChosenCity) {
  // The request goes straight to the service without VZSearchService. The large page size brings
  // the goods in one reply, and the set reduces several goods of one shop to a single id.
  const auto shopsOf = [&](const char* geo) {
    auto o =
        send("mapi/search_goods", {{"title", "法式"}, {"order", "recommend*desc"}, {"geoID", geo}, {"page_size", 100}});
    EXPECT_EQ(o.successes, 1) << geo << ": " << o.response.dump();
    std::set<int64_t> shops;
    // A missing or unreadable shop id becomes 0, which lies outside both cities' ranges and so
    // fails the check below.
    for (const auto& g : o.response["content"]) shops.insert(lq::convert::integerOf(g["store_id"]).value_or(0));
    return shops;
  };
  // The sample shops 1 to 8 are in 上海, 9 to 12 in 杭州.
  const struct {
    const char* geo;
    int64_t first, last;
  } cities[] = {{"330100", 9, 12}, {"310100", 1, 8}};
  for (const auto& c : cities) {
    const auto shops = shopsOf(c.geo);
    // Without this, an empty reply would pass, because the loop over the shops would check
    // nothing.
    ASSERT_FALSE(shops.empty()) << c.geo;
    for (int64_t shop : shops) EXPECT_TRUE(shop >= c.first && shop <= c.last) << c.geo << ": shop " << shop;
  }
  EXPECT_TRUE(shopsOf("440100").empty()) << "广州 has no shops";
}

TEST_F(Search, PromotionsBusinessDistrictsAndTheTagCheck) {
  // One service serves all three operations in turn. They do not overlap, as run() waits for each
  // reply before the next is started.
  auto search = service();
  VZSearchService::PromotionList promotions;
  ASSERT_TRUE(run([&](bool& done, auto failure) {
    search->getGoodsPromotionList(
        {{"city", "上海"}},
        [&](const std::string&, const VZSearchService::PromotionList& p) {
          promotions = p;
          done = true;
        },
        failure);
  }));
  // Asserted because the next line reads the first element, which an empty list does not have.
  ASSERT_FALSE(promotions.empty());
  EXPECT_TRUE(promotions[0]->flg_name && promotions[0]->show_name);

  json areas;
  ASSERT_TRUE(run([&](bool& done, auto failure) {
    search->getBusinessAreaList(
        {{"city", "上海"}},
        [&](const std::string&, const json& content) {
          areas = content;
          done = true;
        },
        failure);
  }));
  ASSERT_TRUE(areas.is_array() && !areas.empty()) << areas.dump();
  for (const auto& area : areas) {
    // Each entry is an object with a single key, the district, whose value is the list of its
    // areas. Checking the size first also makes sure that begin() below points at something.
    ASSERT_EQ(area.size(), 1u) << "one district per entry";
    EXPECT_TRUE(area.begin().value().is_array());
  }

  json reply;
  ASSERT_TRUE(run([&](bool& done, auto failure) {
    search->checkTagVersion(
        {{"version", "-1"}, {"need_old", "0"}},
        [&](const std::string&, const json& r) {
          reply = r;
          done = true;
        },
        failure);
  }));
  // Only the presence of the facets is checked, not what they contain.
  EXPECT_TRUE(reply["content"].contains("facets"));
}

}  // namespace
}  // namespace devtest
