// Booking a goods against the development service: the sample account's default address and red
// packets, the order created from the commit-order form, paid from the balance and read back after
// a restart.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DevServiceFixture.h"
#include "devservice/Store.h"
#include "lq/Convert.h"
#include "lq/data/Model.h"
#include "pay/VZPayService.h"
#include "service/orders/VZSubscribeDetailItem.h"
#include "service/orders/VZSubscribeOrderPayInfo.h"
#include "service/records/VZCommonAddressItem.h"
#include "service/records/VZRedPacketItem.h"
#include "service/users/VZUserService.h"

namespace {

using devtest::DevServiceTest;
using nlohmann::json;

// The showcase shop's first goods, 58.50 at the shop.
constexpr int64_t kGoods = 28;
constexpr int64_t kShop = 10;

class DevServiceOrders : public DevServiceTest {
 protected:
  template <class T>
  std::shared_ptr<T> service() {
    auto s = kit::make<T>();
    s->init();
    return s;
  }
  template <class Result, class Op>
  std::optional<Result> await(Op op) {
    std::optional<Result> result;
    bool done = false;
    failure.reset();
    op([&](const std::string&, const Result& r) { result = r, done = true; },
       [&](const std::optional<kit::Error>& e, const json&) { failure = e, done = true; });
    EXPECT_TRUE(lqtest::runUntil([&] { return done; }, 10));
    return result;
  }
  std::shared_ptr<VZRedPacketItem> recommended() {
    auto red = await<std::shared_ptr<VZRedPacketItem>>([&](auto ok, auto fail) {
      service<VZPayService>()->getRecommendedRedPacket({{"store_id", kShop}, {"goods_id", kGoods}}, ok, fail);
    });
    return red ? *red : nullptr;
  }
  std::string count(const char* redType) {
    auto n = await<std::string>([&](auto ok, auto fail) {
      service<VZPayService>()->getUserAvaliableRedPacketCount(
          {{"store_id", kShop}, {"goods_id", kGoods}, {"red_status", "1"}, {"red_type", redType}}, ok, fail);
    });
    return n.value_or("");
  }
  std::shared_ptr<VZSubscribeOrderPayInfo> book(const json& extra) {
    json form = {{"goods_list", "subscribe_28_1"},
                 {"goods_id", "28"},
                 {"store_id", "10"},
                 {"username", "小甲酱"},
                 {"mobile_phone", "13800138000"},
                 {"mobilephone", "13800138000"},
                 {"subscribe_time", chinaTime(1, 14)},
                 {"order_price", "58.50"},
                 {"mode", "1"}};
    if (extra.is_object()) form.update(extra);
    auto order = await<std::shared_ptr<VZSubscribeOrderPayInfo>>(
        [&](auto ok, auto fail) { service<VZPayService>()->addGoodsToOrder(form, ok, fail); });
    return order ? *order : nullptr;
  }
  int64_t balance() { return send("api/finance/user/balance").response["content"]["balance"].get<int64_t>(); }

  std::optional<kit::Error> failure;
};

TEST_F(DevServiceOrders, SampleAccountBooksWithARedPacketAndPaysFromItsBalance) {
  login();
  auto home = await<std::shared_ptr<VZCommonAddressItem>>([&](auto ok, auto fail) {
    service<VZUserService>()->getDefaultCommonAddressWith({{"user_id", "1"}}, ok, fail);
  });
  ASSERT_TRUE(home && *home);
  EXPECT_EQ((*home)->common_title, "家");
  EXPECT_EQ((*home)->contact_mobile, "13800138000");

  auto red = recommended();
  ASSERT_TRUE(red);
  EXPECT_EQ(red->red_type, 1);
  EXPECT_EQ(red->red_value, "10.60");
  EXPECT_EQ(count("1"), "2");
  EXPECT_EQ(count("0"), "1");  // the other shop packet needs an order of 1000.00

  EXPECT_FALSE(book({{"order_price", "50.00"}}));                    // not the goods' price
  EXPECT_FALSE(book({{"mode", "0"}, {"red_list", "PT1060_u1p1"}}));  // packets and paying at the shop
  auto order = book({{"red_list", "PT1060_u1p1"}, {"user_description", "请带上色卡"}});
  ASSERT_TRUE(order) << (failure ? failure->code : 0);
  EXPECT_EQ(order->order_price, 5850);
  EXPECT_EQ(order->red_price, 1100);  // 10.60 taken as the whole 11 yuan the form deducts
  ASSERT_EQ(order->items_list.size(), 1u);
  ASSERT_TRUE(order->order_id);

  EXPECT_FALSE(book({}));  // the same time of the same shop
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->code, 700001);
  EXPECT_EQ(count("1"), "1");  // the packet is used
  EXPECT_EQ(recommended()->red_id, "u1s1");

  const int64_t before = balance();
  auto paid = await<json>([&](auto ok, auto fail) {
    service<VZPayService>()->payByWXparames(
        {{"order_id", *order->order_id}, {"third_party", "balance"}, {"user_pwd", "123456"}}, ok, fail);
  });
  ASSERT_TRUE(paid);
  EXPECT_EQ(balance(), before - 4750);

  ASSERT_TRUE(restart());
  login();
  EXPECT_EQ(balance(), before - 4750);
  auto result = await<json>([&](auto ok, auto fail) {
    service<VZPayService>()->getPayMentResult({{"order_id", *order->order_id}}, ok, fail);
  });
  ASSERT_TRUE(result);
  EXPECT_EQ((*result)["content"], "done");
  EXPECT_EQ(count("1"), "1");
}

// A shop comes to homes of its own city only: an at-home booking whose address lies in another city
// is refused as outside the shop's service area (700101), told by the address's text or, when the
// text names no city, by its point.
TEST_F(DevServiceOrders, AnAtHomeBookingIsRefusedForAnAddressOutsideTheShopsCity) {
  login();
  // Goods at home of 上门美甲小铺 (上海, shop 7) and of 杭州上门美甲 (杭州, shop 12).
  const json shanghai = {{"goods_list", "subscribe_21_1"}, {"goods_id", "21"}, {"store_id", "7"}};
  const json hangzhou = {{"goods_list", "subscribe_35_1"}, {"goods_id", "35"}, {"store_id", "12"}};
  const struct {
    const char* name;
    json goods;
    const char *address, *latitude, *longitude;
    int64_t refusal;  // 0: booked
  } cases[] = {
      {"上海 shop, 上海 address", shanghai, "上海市徐汇区漕溪北路88号 3号楼1201", "31.188", "121.437", 0},
      {"杭州 shop, 上海 address", hangzhou, "上海市徐汇区漕溪北路88号 3号楼1201", "31.188", "121.437", 700101},
      {"杭州 shop, 杭州 address", hangzhou, "杭州市上城区延安路98号 10楼", "30.259", "120.164", 0},
      {"上海 shop, 杭州 address", shanghai, "浙江省杭州市上城区延安路98号", "30.259", "120.164", 700101},
      {"杭州 shop, no city named, a 上海 point", hangzhou, "漕溪小区 5号楼302", "31.199", "121.438", 700101},
  };
  int hour = 10;
  for (const auto& c : cases) {
    json form = c.goods;
    form.update({{"username", "小甲酱"},
                 {"mobile_phone", "13800138000"},
                 {"subscribe_time", chinaTime(2, hour++)},
                 {"order_price", "128.00"},
                 {"mode", "2"},
                 {"subscribe_address", c.address},
                 {"subscribe_point_latitude", c.latitude},
                 {"subscribe_point_longitude", c.longitude}});
    const auto o = send("api/add_to_order", form);
    if (c.refusal == 0) {
      EXPECT_EQ(o.successes, 1) << c.name << ": " << o.response.dump() << (o.error ? o.error->code : 0);
    } else {
      EXPECT_EQ(o.failures, 1) << c.name << ": " << o.response.dump();
      EXPECT_EQ(codeOf(o), std::to_string(c.refusal)) << c.name;
    }
  }
}

TEST_F(DevServiceOrders, AddressesAndPacketsBelongToTheSignedInUser) {
  EXPECT_NE(codeOf(send("mapi/get_default_common_address", {{"user_id", "1"}})), "1");
  login();
  EXPECT_NE(codeOf(send("mapi/get_default_common_address", {{"user_id", "2"}})), "1");
  EXPECT_NE(codeOf(send("api/add_to_order", {{"goods_list", "subscribe_28_1"},
                                             {"goods_id", "28"},
                                             {"store_id", "10"},
                                             {"username", "a"},
                                             {"mobile_phone", "1"},
                                             {"subscribe_time", "t"},
                                             {"order_price", "58.50"},
                                             {"mode", "1"},
                                             {"red_list", "SH3000_nobody"}})),
            "1");
}

}  // namespace

TEST_F(DevServiceOrders, ABookingsDetailCarriesItsFormAndOncePaidItsCodeAndPayment) {
  login();
  json form = {{"goods_list", "subscribe_28_1"},
               {"goods_id", "28"},
               {"store_id", "10"},
               {"username", "小甲酱"},
               {"mobile_phone", "13800138000"},
               {"subscribe_time", chinaTime(3, 15)},
               {"order_price", "58.50"},
               {"mode", "1"},
               {"user_description", "请带上色卡"}};
  const auto created = send("api/add_to_order", form).response["content"];
  ASSERT_TRUE(created.contains("items_list")) << created.dump();
  const std::string id = lq::convert::describe(created["items_list"][0]["item_id"]);
  const std::string orderId = created["order_id"].get<std::string>();

  auto detail = [&] { return send("mapi/get_subscribe_info", {{"subscribe_id", id}}).response["content"]; };
  json before = detail();
  EXPECT_EQ(before["mode"], 1);
  EXPECT_EQ(before["username"], "小甲酱");
  EXPECT_EQ(before["subscribe_time"], chinaTime(3, 15));
  EXPECT_EQ(before["user_description"], "请带上色卡");
  EXPECT_EQ(before["guest_mobilephone"], "") << "for herself";
  EXPECT_FALSE(before.contains("consume_secret")) << "no code before the payment";
  EXPECT_FALSE(before.contains("pay_party_str"));
  // The result page reads the booking's shop (to chat with it) and its goods' picture from the
  // record, whose shop id is text.
  auto record = kit::make<VZSubscribeDetailItem>();
  lq::mapInto(*record, before);
  EXPECT_EQ(record->store_id, "10");
  EXPECT_EQ(record->goods_image, "p33");

  auto paid = await<json>([&](auto ok, auto fail) {
    service<VZPayService>()->payByWXparames({{"order_id", orderId}, {"third_party", "balance"}, {"user_pwd", "123456"}},
                                            ok, fail);
  });
  ASSERT_TRUE(paid);
  json after = detail();
  EXPECT_EQ(after["pay_party_str"], "余额支付");
  EXPECT_DOUBLE_EQ(after["payed_price"].get<double>(), 58.5);
  ASSERT_TRUE(after["consume_secret"].is_string());
  EXPECT_EQ(after["consume_secret"].get<std::string>().size(), 8u);
  EXPECT_EQ(after["consume_secret"], detail()["consume_secret"]) << "the code stays the same";

  // Booked for another person: her name and number come back with the booking.
  form["subscribe_time"] = chinaTime(3, 16);
  form["guest_username"] = "小丽";
  form["guest_mobilephone"] = "13911112222";
  const auto forHer = send("api/add_to_order", form).response["content"];
  ASSERT_TRUE(forHer.contains("items_list")) << forHer.dump();
  const json herDetail =
      send("mapi/get_subscribe_info", {{"subscribe_id", lq::convert::describe(forHer["items_list"][0]["item_id"])}})
          .response["content"];
  EXPECT_EQ(herDetail["username"], "小甲酱");
  EXPECT_EQ(herDetail["guest_username"], "小丽");
  EXPECT_EQ(herDetail["guest_mobilephone"], "13911112222");
}

namespace {

// A booking of the showcase goods at the time, as the commit-order page sends it.
json bookingAt(const std::string& time, const json& extra = json::object()) {
  json form = {
      {"goods_list", "subscribe_28_1"}, {"goods_id", "28"},       {"store_id", "10"},       {"username", "小甲酱"},
      {"mobile_phone", "13800138000"},  {"subscribe_time", time}, {"order_price", "58.50"}, {"mode", "1"}};
  form.update(extra);
  return form;
}

}  // namespace

// One moment of a shop is booked once, however its time is written: the application writes
// seconds and its zone, other clients the minute alone or another zone.
TEST_F(DevServiceOrders, AShopsTimeIsBookedOnceWhicheverWayItIsWritten) {
  login();
  const std::string day = chinaDay(4), dayBefore = chinaDay(3);
  ASSERT_EQ(codeOf(send("api/add_to_order", bookingAt(day + " 10:00"))), "1");
  struct Case {
    std::string time;
    const char* code;
  } cases[] = {
      {day + " 10:00:00", "700001"},
      {day + " 10:00+0800", "700001"},
      {day + " 10:00:00+0800", "700001"},
      {day + " 02:00+0000", "700001"},
      {day + " 10:00:30", "700001"},
      {dayBefore + " 21:00:00-0500", "700001"},
      {day.substr(0, 5) + " " + day.substr(6) + " 10:00", "9505"},
      {day + " 10: 00", "9505"},
      {day + " 10:00:00 +0800", "9505"},
      {day + " 10:00:00+0800 ", "9505"},
      {day + " 10:01:00+0800", "1"},
      {day + " 10:00:00+0900", "1"},
  };
  for (const auto& c : cases) EXPECT_EQ(codeOf(send("api/add_to_order", bookingAt(c.time))), c.code) << c.time;
}

// A data file whose booked times were kept as they were written opens with each time booked by its
// first booking only, and no new spelling books it again.
TEST_F(DevServiceOrders, OldBookedTimesOpenAsOneSlotEach) {
  const std::string day = chinaDay(4);
  server.stop();
  {
    devservice::Store books;
    ASSERT_TRUE(books.open(kit::fs::join(server.dataDir(), "devservice.sqlite")));
    for (const auto& [time, order] : std::vector<std::pair<std::string, std::string>>{{day + " 10:00", "OLD1"},
                                                                                      {day + " 10:00:00+0800", "OLD2"},
                                                                                      {day + " 11:00:00+0800", "OLD3"},
                                                                                      {"someday", "OLD4"}}) {
      books.exec("INSERT INTO booked_slots (store_id, subscribe_time, order_id) VALUES (10, ?, ?)", {time, order});
      books.exec(
          "INSERT INTO booking_forms (order_id, user_id, store_id, goods_id, mode, subscribe_time) "
          "VALUES (?, 1, 10, 28, '1', ?)",
          {order, time});
    }
  }
  for (int start = 0; start < 2; ++start) {
    ASSERT_TRUE(restart());
    devservice::Store books;
    ASSERT_TRUE(books.open(kit::fs::join(server.dataDir(), "devservice.sqlite")));
    EXPECT_EQ(books.rows("SELECT order_id, subscribe_time FROM booked_slots WHERE store_id = 10 ORDER BY order_id"),
              json::array({{{"order_id", "OLD1"}, {"subscribe_time", day + " 02:00:00+0000"}},
                           {{"order_id", "OLD3"}, {"subscribe_time", day + " 03:00:00+0000"}},
                           {{"order_id", "OLD4"}, {"subscribe_time", "someday"}}}))
        << "start " << start;
  }
  login();
  EXPECT_EQ(codeOf(send("api/add_to_order", bookingAt(day + " 10:00:00+0800"))), "700001");
  EXPECT_EQ(codeOf(send("api/add_to_order", bookingAt(day + " 11:00"))), "700001");
  EXPECT_EQ(codeOf(send("api/add_to_order", bookingAt(day + " 12:00:00+0800"))), "1");
}

// The booking form takes one platform packet and one of the shop's, the platform's first; two of
// one kind take nothing.
TEST_F(DevServiceOrders, AnOrderTakesOnePacketOfEachKind) {
  login();
  auto packets = [&] {
    return send("mapi/get_user_red_packets", {{"store_id", "10"}, {"goods_id", "28"}}).response["content"]["total"];
  };
  const json before = packets();
  struct Case {
    std::string time;
    const char* redList;
    const char* code;
  } cases[] = {
      {chinaTime(5, 10), "PT1060_u1p1,PT0500_u1p2", "9505"},
      {chinaTime(5, 11), "PT1060_u1p1,SH0800_u1s1,PT0500_u1p2", "9505"},
  };
  for (const auto& c : cases) {
    auto o = send("api/add_to_order", bookingAt(c.time, {{"red_list", c.redList}}));
    EXPECT_EQ(codeOf(o), c.code) << c.redList << " " << o.response.dump();
    EXPECT_EQ(packets(), before) << c.redList << ": no packet taken";
  }
  // A group-deal payment too.
  auto paid = send("api/pay_order", {{"order_id", "LQ20261210002"},
                                     {"third_party", "balance"},
                                     {"user_pwd", "123456"},
                                     {"red_list", "PT1060_u1p1,PT0500_u1p2"}});
  EXPECT_EQ(codeOf(paid), "9505") << paid.response.dump();
  EXPECT_EQ(send("api/get_payment_result", {{"order_id", "LQ20261210002"}}).response["content"], "wait");
  EXPECT_EQ(packets(), before);

  auto both = send("api/add_to_order", bookingAt(chinaTime(5, 12), {{"red_list", "PT1060_u1p1,SH0800_u1s1"}}));
  ASSERT_EQ(codeOf(both), "1") << both.response.dump();
  EXPECT_EQ(both.response["content"]["red_price"], "19.00") << "11 and 8 whole yuan";
}

namespace {

// The booking of the at-home goods of 上门美甲小铺 (上海, shop 7) at the time, at the sample
// account's home address.
json atHomeAt(const std::string& time) {
  return {{"goods_list", "subscribe_21_1"},
          {"goods_id", "21"},
          {"store_id", "7"},
          {"username", "小甲酱"},
          {"mobile_phone", "13800138000"},
          {"subscribe_time", time},
          {"order_price", "128.00"},
          {"mode", "2"},
          {"subscribe_address", "上海市徐汇区漕溪北路88号 3号楼1201"},
          {"subscribe_point_latitude", "31.188"},
          {"subscribe_point_longitude", "121.437"}};
}

}  // namespace

// A booking's time is one its time sheet offers: at the shop any minute (the seconds dropped) from
// today to seven days ahead; at home a whole hour of the shop's home-service hours, today or on
// one of the six days after it.
TEST_F(DevServiceOrders, ABookingsTimeIsOneItsTimeSheetOffers) {
  login();
  auto moment = [](int64_t seconds) {
    const std::time_t at = static_cast<std::time_t>(seconds + 8 * 3600);
    std::tm tm{};
    gmtime_r(&at, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S+0800", &tm);
    return std::string(text);
  };
  const int64_t now = std::time(nullptr);
  struct Case {
    const char* name;
    json form;
    const char* message;  // nullptr: booked
  } cases[] = {
      {"shop, 10:00", bookingAt(chinaTime(1, 10)), nullptr},
      {"shop, 10:01", bookingAt(chinaTime(1, 10, 1)), nullptr},
      {"shop, 10:59 and seconds", bookingAt(chinaDay(1) + " 10:59:42+0800"), nullptr},
      {"shop, seven days ahead", bookingAt(moment(now + 7 * 86400 - 60)), nullptr},
      {"shop, eight days ahead", bookingAt(chinaTime(8, 10)), "只能预约7天内的时间"},
      {"shop, year 9999", bookingAt("9999-06-01 10:00:00+0800"), "只能预约7天内的时间"},
      {"shop, yesterday", bookingAt(chinaTime(-1, 10)), "预约时间已过，请重新选择"},
      {"home, 10:00", atHomeAt(chinaTime(1, 10)), nullptr},
      {"home, 11:00 and seconds", atHomeAt(chinaDay(1) + " 11:00:42+0800"), nullptr},
      {"home, the sixth day after today", atHomeAt(chinaTime(6, 10)), nullptr},
      // The shop's at-home sheet offers 8:00 to 21:00.
      {"home, 08:00", atHomeAt(chinaTime(3, 8)), nullptr},
      {"home, 21:00", atHomeAt(chinaTime(3, 21)), nullptr},
      {"home, 03:00", atHomeAt(chinaTime(3, 3)), "该时间不在店铺的上门服务时间内"},
      {"home, 07:00", atHomeAt(chinaTime(3, 7)), "该时间不在店铺的上门服务时间内"},
      {"home, 22:00", atHomeAt(chinaTime(3, 22)), "该时间不在店铺的上门服务时间内"},
      {"home, 10:15", atHomeAt(chinaTime(1, 10, 15)), "上门服务请选择整点时间"},
      {"home, 10:59", atHomeAt(chinaTime(2, 10, 59)), "上门服务请选择整点时间"},
      {"home, the seventh day after today", atHomeAt(chinaTime(7, 10)), "只能预约7天内的时间"},
      {"home, year 9999", atHomeAt("9999-06-01 10:00:00+0800"), "只能预约7天内的时间"},
  };
  for (const auto& c : cases) {
    const auto o = send("api/add_to_order", c.form);
    if (!c.message) {
      ASSERT_EQ(codeOf(o), "1") << c.name << ": " << o.response.dump();
      // Cancelled again, so that the next case is no fourth unpaid booking at the shop.
      EXPECT_EQ(codeOf(send("mapi/set_subscribe_order_by_orderid",
                            {{"order_id", o.response["content"]["order_id"]}, {"status", "2"}})),
                "1");
    } else {
      EXPECT_EQ(codeOf(o), "9505") << c.name << ": " << o.response.dump();
      EXPECT_EQ(o.response.value("message", ""), c.message) << c.name;
    }
  }
}

// A booking cancelled unpaid, one whose time to pay ran out and one paid at the shop cancelled
// give back the shop's time, to anyone, and the red packets they took; a restart keeps it so.
TEST_F(DevServiceOrders, ACancelledOrLapsedBookingGivesBackItsTimeAndItsPackets) {
  login();
  auto packets = [&] {
    return send("mapi/get_user_red_packets", {{"store_id", "10"}, {"goods_id", "28"}}).response["content"]["total"];
  };
  auto book = [&](const std::string& time, const json& extra) {
    const auto o = send("api/add_to_order", bookingAt(time, extra));
    EXPECT_EQ(codeOf(o), "1") << time << ": " << o.response.dump();
    return o.response["content"].value("order_id", "");
  };
  auto cancel = [&](const std::string& order) {
    return codeOf(send("mapi/set_subscribe_order_by_orderid", {{"order_id", order}, {"status", "2"}}));
  };
  const json before = packets();
  const std::string online = chinaTime(2, 11), atShop = chinaTime(2, 12), lapsing = chinaTime(2, 13);

  const std::string first = book(online, {{"red_list", "PT1060_u1p1,SH0800_u1s1"}});
  EXPECT_EQ(packets(), before.get<int64_t>() - 2);
  EXPECT_EQ(cancel(first), "1");
  EXPECT_EQ(packets(), before) << "both packets are hers again";
  EXPECT_EQ(codeOf(send("api/pay_order", {{"order_id", first}, {"third_party", "balance"}, {"user_pwd", "123456"}})),
            "91002")
      << "a cancelled booking stays unpayable";

  EXPECT_EQ(cancel(book(atShop, {{"mode", "0"}})), "1");

  const std::string third = book(lapsing, {{"red_list", "PT1060_u1p1"}});
  EXPECT_EQ(packets(), before.get<int64_t>() - 1);
  {
    devservice::Store books;
    ASSERT_TRUE(books.open(kit::fs::join(server.dataDir(), "devservice.sqlite")));
    books.exec("UPDATE pay_orders SET deadline = ? WHERE order_id = ?", {int64_t{std::time(nullptr)} - 1, third});
  }
  EXPECT_EQ(packets(), before) << "the packet of the lapsed booking is hers again";

  ASSERT_TRUE(restart());
  login();
  EXPECT_EQ(packets(), before);
  for (const auto& time : {online, atShop})
    EXPECT_EQ(codeOf(send("api/add_to_order", bookingAt(time, {{"mode", "0"}}))), "1") << time << " is free";
  EXPECT_EQ(codeOf(send("api/add_to_order", bookingAt(online))), "700001") << "and booked once";
  EXPECT_EQ(codeOf(send("api/add_to_order", bookingAt(lapsing, {{"mode", "0"}}))), "1") << lapsing << " is free";
}

// One account holds three unpaid bookings at one shop at most: a fourth waits until one of them is
// paid or cancelled; another shop counts its own.
TEST_F(DevServiceOrders, OneAccountHoldsAtMostThreeUnpaidBookingsAtAShop) {
  login();
  std::vector<std::string> orders;
  for (int hour = 10; hour < 13; ++hour) {
    const auto o = send("api/add_to_order", bookingAt(chinaTime(3, hour), {{"mode", hour == 10 ? "0" : "1"}}));
    ASSERT_EQ(codeOf(o), "1") << hour << ": " << o.response.dump();
    orders.push_back(o.response["content"]["order_id"]);
  }
  const auto fourth = send("api/add_to_order", bookingAt(chinaTime(3, 13)));
  EXPECT_EQ(codeOf(fourth), "9505") << fourth.response.dump();
  EXPECT_EQ(fourth.response.value("message", ""), "您在该店已有3个未支付的预约，请先支付或取消");
  EXPECT_EQ(codeOf(send("api/add_to_order", atHomeAt(chinaTime(3, 13)))), "1") << "another shop";

  ASSERT_EQ(
      codeOf(send("api/pay_order", {{"order_id", orders[1]}, {"third_party", "balance"}, {"user_pwd", "123456"}})),
      "1");
  EXPECT_EQ(codeOf(send("api/add_to_order", bookingAt(chinaTime(3, 13)))), "1") << "one of them paid";
  EXPECT_EQ(codeOf(send("api/add_to_order", bookingAt(chinaTime(3, 14)))), "9505");
  EXPECT_EQ(codeOf(send("mapi/set_subscribe_order_by_orderid", {{"order_id", orders[0]}, {"status", "2"}})), "1");
  EXPECT_EQ(codeOf(send("api/add_to_order", bookingAt(chinaTime(3, 14)))), "1") << "one of them cancelled";
}
