/*
 * Sets up the goods list screen against a loopback service and gives tests the means to drive and
 * inspect it. SetUp() registers default answers and the city, after which a test may set a
 * position with fixAt() and must do so before open(), because the first request already carries
 * it. open() pushes the list over a root page, loaded() waits for a given request and its answer,
 * and lastForm() shows what was sent. City and position live in shared objects, not in the
 * fixture.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "goods/VZSearchOrderVC.h"
#include "kit/location/Location.h"
#include "lq/views/RefreshHeader.h"
#include "search/VZSearchService.h"
#include "service/location/VZLocationModel.h"
#include "service/session/GlobalDataModel.h"
#include "support/LoopbackScreen.h"
#include "ui/base/VZBaseVC.h"
#include "ui/controls/VZExtendItemView.h"
#include "ui/lists/VZFeedList.h"
#include "ui/routes/VZGoodsRoutes.h"

namespace goodstest {

using nlohmann::json;

inline std::string answer(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}

// Goods as the goods searches answer them, ids first … first + count − 1: shops in Shanghai,
// booked at the shop, at home or both by turns, the first ones with a picture served by `base`.
inline json goodsPage(int first, int count) {
  json list = json::array();
  // The remainder by 3 varies the goods: number 1 gets is_subscribe 2 and 12 sales, number 2 gets
  // 3 and 12, number 3 gets 1 and no sales. Even ids carry the starstore_flag "1".
  for (int i = first; i < first + count; ++i)
    list.push_back({{"id", i},
                    {"store_id", 100 + i},
                    {"title", "法式渐变" + std::to_string(i)},
                    {"store_name", "甲漆小店" + std::to_string(i)},
                    {"discount_price", "88.5"},
                    {"sales_num", i % 3 == 0 ? 0 : 12},
                    {"is_subscribe", 1 + i % 3},
                    {"store_subscribe_conf", {{"is_subscribe", 1 + i % 3}}},
                    {"starstore_flag", i % 2 == 0 ? "1" : "0"},
                    {"store_latitude", 31.2304},
                    {"store_longitude", 121.48}});
  return list;
}

// The goods list pushed over a plain root in a key window, against the loopback service.
class GoodsListTest : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    lqtest::LoopbackScreenTest::SetUp();
    service.onJson("mapi/search_goods", answer(goodsPage(1, 10)));
    service.onJson("mapi/search_home_goods", answer(goodsPage(1, 10)));
    // An array of objects with one key apiece keeps the districts in order, which the keys of a
    // single JSON object would not. Tests pick 徐汇区 by its index 1.
    service.onJson("mapi/get_business_area_list",
                   answer(json::array({{{"热门商圈", {"全城", "徐家汇"}}}, {{"徐汇区", {"全部", "衡山路"}}}})));
    service.onJson("mapi/get_goods_promotion_list",
                   answer(json::array({{{"flg_name", "is_discount"}, {"show_name", "特价"}}})));
    service.onJson("adj/activity_banner", answer({{"image_id", "banner1"}, {"url", "http://example.invalid/act"}}));
    // The requests carry the city without its suffix: 上海市 goes out as "上海".
    cities("上海市", "上海市");
  }
  static void cities(std::optional<std::string> selected, std::optional<std::string> located) {
    auto session = GlobalDataModel::sharedInstance();
    session->setUser_selected_city(std::move(selected));
    session->setLast_location_city(std::move(located));
  }
  // Without a value the shared model gets a null position, which also clears a fix set earlier.
  static void fixAt(std::optional<std::pair<double, double>> where) {
    std::shared_ptr<kit::Location> fix;
    if (where) {
      fix = kit::make<kit::Location>();
      fix->initWithLatitude(where->first, where->second);
    }
    VZLocationModel::shareIntance()->setUserLocation(fix);
  }
  void pushOverRoot(const std::shared_ptr<kit::ViewController>& screen) {
    root = kit::make<VZBaseVC>();
    root->initWithShowBackButton(false);
    show(root);
    nav->pushViewController(screen, false);
    // The condition is never true, so this runs the loop for the full 0.05 seconds and lets work
    // started by the push proceed.
    lqtest::runUntil([] { return false; }, 0.05);
  }
  std::shared_ptr<VZSearchOrderVC> open(int64_t mode, const std::optional<std::string>& text = std::nullopt) {
    auto list = std::dynamic_pointer_cast<VZSearchOrderVC>(VZRoutes::goodsList(mode, text));
    pushOverRoot(list);
    return list;
  }
  // Waits for the `count`-th request to the list's path and the end of its answer.
  bool loaded(const std::shared_ptr<VZSearchOrderVC>& list, size_t count, const char* path = "mapi/search_goods") {
    // The count is the total since the requests were last cleared, not the number of further ones.
    // A request that has been sent may still be unanswered, hence the second wait for the header
    // and the search service to come to rest.
    return waitFor(path, count) && lqtest::runUntil([&] {
             return !list->feedView()->header()->isRefreshing() && !list->searchService()->isLoading();
           });
  }
  // Gives an empty object if nothing was sent, so a comparison fails cleanly instead of reading
  // the back of an empty list.
  json lastForm(const char* path = "mapi/search_goods") const {
    json form = json::object();
    const auto sent = requestsTo(path);
    if (sent.empty()) return form;
    for (const auto& [key, value] : sent.back().form)
      if (key != "geoID" && key != "api_ver" && key != "lq_dt") form[key] = value;  // the common ones
    return form;
  }
  // Finds a sort bar entry by the title it shows at the moment; the first entry's title changes
  // with the chosen district. Null if no title matches.
  static std::shared_ptr<VZExtendItemView> item(const VZSearchOrderVC& list, const std::string& title) {
    for (const auto& i : list.headerV()->items())
      if (i->title() == title) return i;
    return nullptr;
  }
  std::shared_ptr<VZBaseVC> root;
};

}  // namespace goodstest
