// The shop list's requests against the development service: the filters and sorts the list sends,
// the same shops found by the general search, the business areas and a shop's followers.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "DevServiceFixture.h"

namespace devtest {
namespace {

using nlohmann::json;

class ShopList : public DevServiceTest {
 protected:
  std::set<int64_t> idsOf(const json& list) {
    std::set<int64_t> ids;
    for (const auto& s : list) ids.insert(s["store_id"].get<int64_t>());
    return ids;
  }
  json shops(json form) {
    form["page_index"] = 0;
    form["page_size"] = 12;
    auto reply = send("mapi/get_store_distance", form);
    EXPECT_EQ(reply.successes, 1) << form.dump() << reply.response.dump();
    return reply.response["content"];
  }
};

TEST_F(ShopList, FiltersAndSortsAsTheListSendsThem) {
  const json all = shops({{"city", "上海"}});
  ASSERT_FALSE(all.empty());
  struct Row {
    json form;
    const char* key;  // every shop found has this key at 1 (or a booking kind with bit `bits`)
    int64_t bits;
    bool narrows;  // the sample data has shops of the city without it
  } rows[] = {
      {{{"city", "上海"}, {"is_red", "1"}}, "is_red", 0, true},
      {{{"city", "上海"}, {"is_coupons", "1"}}, "is_coupons", 0, false},
      {{{"city", "上海"}, {"star_ac", "1"}}, "star_ac", 0, true},
      {{{"city", "上海"}, {"is_subscribe", "2"}}, "is_subscribe", 2, true},
  };
  for (const Row& row : rows) {
    const json found = shops(row.form);
    EXPECT_FALSE(found.empty()) << row.form.dump();
    if (row.narrows) {
      EXPECT_LT(found.size(), all.size()) << row.form.dump();
    }
    for (const auto& s : found) {
      if (row.bits) {
        EXPECT_NE(s[row.key].get<int64_t>() & row.bits, 0) << row.form.dump();
      } else {
        EXPECT_EQ(s[row.key], 1) << row.form.dump();
      }
    }
  }
  // A business area narrows to its shops; "全部" with a district is the whole district.
  EXPECT_EQ(idsOf(shops({{"city", "上海"}, {"business", "徐家汇"}})), (std::set<int64_t>{2}));
  EXPECT_EQ(idsOf(shops({{"city", "上海"}, {"county", "徐汇区"}, {"business", "全部"}})), (std::set<int64_t>{2, 5}));
  // The distance sort's position comes in millionths of a degree, as the list prints it.
  const json near = shops({{"city", "上海"}, {"latitude", "31230400.000000"}, {"longitude", "121473700.000000"}});
  ASSERT_EQ(near.size(), all.size());
  for (size_t i = 1; i < near.size(); ++i) EXPECT_LE(near[i - 1]["distance"], near[i]["distance"]);
}

TEST_F(ShopList, TheGeneralShopSearchHonoursCityAndFlags) {
  auto search = [&](json form) {
    form["pool"] = "store";
    form["page_index"] = 0;
    form["page_size"] = 50;
    auto reply = send("mapi/search", form);
    EXPECT_EQ(reply.successes, 1) << reply.response.dump();
    return reply.response["content"]["sqs"];
  };
  const json hangzhou = search({{"search_key", "美甲"}, {"city", "杭州"}});
  ASSERT_FALSE(hangzhou.empty());
  for (const auto& s : hangzhou) EXPECT_EQ(s["city"], "杭州");
  for (const auto& s : search({{"city", "上海"}, {"is_red", "1"}})) EXPECT_EQ(s["is_red"], 1);
  EXPECT_EQ(idsOf(search({{"city", "上海"}})), idsOf(shops({{"city", "上海"}})));
}

TEST_F(ShopList, BusinessAreasStartWithTheWholeCityAndEachDistrictWithAll) {
  auto reply = send("mapi/get_business_area_list", {{"city", "上海"}});
  const json& groups = reply.response["content"];
  ASSERT_GE(groups.size(), 2u) << groups.dump();
  ASSERT_TRUE(groups[0].contains("热门商圈"));
  EXPECT_EQ(groups[0]["热门商圈"][0], "全城");
  for (size_t i = 1; i < groups.size(); ++i) EXPECT_EQ(groups[i].begin().value()[0], "全部") << groups[i].dump();
  EXPECT_TRUE(send("mapi/get_business_area_list", {{"city", "拉萨"}}).response["content"].empty());
}

TEST_F(ShopList, AShopsFollowersArePagedByItsHostId) {
  auto page = [&](const std::string& host) {
    return send("mapi/get_fans_list", {{"host_id", host}, {"page_index", 0}, {"page_size", 15}});
  };
  auto followers = page("store_2");
  ASSERT_EQ(followers.successes, 1) << followers.response.dump();
  ASSERT_FALSE(followers.response["content"].empty());
  std::set<int64_t> users;
  for (const auto& f : followers.response["content"]) users.insert(f["info"]["user_id"].get<int64_t>());
  EXPECT_TRUE(users.count(1)) << "the sample account follows shop 2";
  EXPECT_EQ(page("store_x").successes, 0);
}

}  // namespace
}  // namespace devtest
