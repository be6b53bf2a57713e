#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "service/VZBaseNetService.h"

class VZBalanceDetailsItem;
class VZCouponsItem;
class VZOrderItem;
class VZRechargebleCardItem;
class VZRedPacketItem;
class VZShareRedListItem;
class VZShareRedPacketStatusItem;
class VZShopProfileItem;
class VZSubscribeDetailItem;
class VZSubscribeOrderInfo;
class VZSubscribeOrderPayInfo;
class couponContentItem;
class myCouponsItem;

// The network service of orders and money: group-deal orders and their vouchers, deal lists,
// booking orders, payments, refunds, gift cards, the balance log and the red packets. Each screen
// makes its own. A request copies into its form only the keys named for it that the caller's
// dictionary holds ("merged" requests take every key); paths beginning "api/" go to the secure
// base, "mapi/" to the API base. The success block gets the path and the converted result, the
// failure block the base's error and response unchanged. Every request starts from an empty form
// (the base leaves nothing of an earlier request behind).
//
// Paging: each paged list has its counter in this object (0 in a new one). A first page asks for
// 0, a next page for the one after the last page that arrived; the counter moves only when its
// page arrived, so a failed next page is asked for again.
class VZPayService : public VZBaseNetService {
 public:
  using CouponsList = std::vector<std::shared_ptr<VZCouponsItem>>;
  using RedPacketList = std::vector<std::shared_ptr<VZRedPacketItem>>;
  using UserOrderList = std::vector<std::shared_ptr<VZSubscribeOrderInfo>>;
  using OrderItemList = std::vector<std::shared_ptr<VZOrderItem>>;
  using CardList = std::vector<std::shared_ptr<VZRechargebleCardItem>>;
  using FinanceLog = std::vector<std::shared_ptr<VZBalanceDetailsItem>>;
  using CouponsSuccess = Reply<CouponsList>;
  using RedPacketsSuccess = Reply<RedPacketList>;
  using CouponsListSuccess = Reply<std::shared_ptr<couponContentItem>>;
  using OrderSuccess = Reply<std::shared_ptr<myCouponsItem>>;
  using UserOrdersSuccess = Reply<UserOrderList>;
  using PayInfoSuccess = Reply<std::shared_ptr<VZSubscribeOrderPayInfo>>;
  using DetailSuccess = Reply<std::shared_ptr<VZSubscribeDetailItem>>;
  using CardSuccess = Reply<std::shared_ptr<VZRechargebleCardItem>>;
  using CardsSuccess = Reply<CardList>;
  using FinanceLogSuccess = Reply<FinanceLog>;
  using StatusSuccess = std::function<void(const std::string& path, bool hasPassword)>;

  // ---- Orders and payment ----
  // "api/pay_order": every key of the dictionary merged unchanged (a null one sends the common
  // parameters alone); success gets the whole response, which the pay model hands to its channel.
  void payByWXparames(const nlohmann::json& parameters, Success success, Failure failure);
  // "api/add_to_order" with "mobilephone", "goods_list", "order_price", "red_list": the group-deal
  // order built by convertCouponsObject.
  void sendOrderInfo(const nlohmann::json& parameters, OrderSuccess success, Failure failure);
  // "api/get_one_order" with "order_id": the order built by convertCouponsObject.
  void getUserOrderInfo(const nlohmann::json& parameters, OrderSuccess success, Failure failure);
  // "api/cancel_order" with "order_id": success gets the answer's "content" as it came ("done"
  // when the order was cancelled).
  void cancelOrder(const nlohmann::json& parameters, Success success, Failure failure);
  // "api/get_order_list" with "order_status", "goods_type", 10 a page: the orders as deal records.
  void getOrderList(const nlohmann::json& parameters, bool ismore, CouponsSuccess success, Failure failure);
  // "mapi/get_store_all_coupons" with "store_id": the shop's deals, sharing one shop record.
  void getStoreCoupons(const nlohmann::json& parameters, CouponsSuccess success, Failure failure);
  // "mapi/get_user_coupons_instance_list" (the dictionary is not read): the codes grouped by shop.
  void getMyCouponsGroup(const nlohmann::json& parameters, CouponsSuccess success, Failure failure);
  // "mapi/get_coupons_list": a page of 10 group deals with "coupons_name", "city_location",
  // "county_location", "current_city", "user_longitude", "user_latitude" and "order_by" when given,
  // and the "geoID" of the city named by "city_location" when the city table knows it.
  void getCouponsList(const nlohmann::json& parameters, bool loadMore, CouponsListSuccess success, Failure failure);

  // Requests no screen sends. The four guarded ones send nothing and call neither block for an
  // empty dictionary (getOrderInfo: without "order_id"); success gets the whole response.
  void userApplyGroup(const nlohmann::json& parameters, Success success, Failure failure);
  void startOrder(const nlohmann::json& parameters, Success success, Failure failure);
  void getOrderInfo(const nlohmann::json& parameters, Success success, Failure failure);
  void getUserOrderCount(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/get_subscribe_order_by_user_id" with "refund_status", 10 a page: the booking orders.
  void getUserOrderList(const nlohmann::json& parameters, bool loadMore, UserOrdersSuccess success, Failure failure);
  // Does nothing: sends no request and calls neither block.
  void getReviewUserOrderList(const nlohmann::json& parameters, bool loadMore, UserOrdersSuccess success,
                              Failure failure);

  // ---- Refunds, results, cards and the finance log ----
  // "api/add_to_refund" with "order_id", "items_list", "reason", "coupons_price": the whole response.
  void refundOrder(const nlohmann::json& parameters, Success success, Failure failure);
  // "api/add_to_order", merged: the booking order's pay information from "content".
  void addGoodsToOrder(const nlohmann::json& parameters, PayInfoSuccess success, Failure failure);
  // "api/add_to_order", merged: the whole response (its "content" holds the new "order_id").
  void payRecharge(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/get_subscribe_info" with "subscribe_id": the booking's details from "content".
  void getMyOrderDetail(const nlohmann::json& parameters, DetailSuccess success, Failure failure);
  // "api/get_payment_result" with "order_id": the whole response; "content" "done" means paid.
  void getPayMentResult(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/recharge_by_gift_card_code", merged: the card of the code from "content".
  void rechargeByCardCode(const nlohmann::json& parameters, CardSuccess success, Failure failure);
  // "mapi/get_gift_card_list", merged, then "page_size" 20 and "page_index": the cards on sale.
  void getCardList(const nlohmann::json& parameters, bool loadMore, CardsSuccess success, Failure failure);
  // "api/finance/log/user", 20 a page (the dictionary is not read): the entries of "listdata".
  void getUserFinanceLogWith(const nlohmann::json& parameters, bool loadMore, FinanceLogSuccess success,
                             Failure failure);
  // "api/show_order_list" with "goods_type", 12 a page: the orders as deal records.
  void getUserBaskList(const nlohmann::json& parameters, bool loadMore, CouponsSuccess success, Failure failure);
  // "api/finance/password/status": false only when the content's "status" reads "0".
  void checkUserPayPsdStatus(StatusSuccess success, Failure failure);
  // A booking order record filled from the keys of its properties' names (no request).
  std::shared_ptr<VZOrderItem> getSubscribeItem(const nlohmann::json& dictionary) const;

  // ---- Conversions of the answers ----
  // The group-deal order of a whole response; the order, its "extinfo" and each voucher cleared
  // of JSON nulls.
  std::shared_ptr<myCouponsItem> convertCouponsObject(const nlohmann::json& response) const;
  // A shop's deals: getCoupons of the response's "content".
  CouponsList convertObject(const nlohmann::json& response) const;
  // The deals of "coupons_list", all sharing the one shop record of "store_info".
  CouponsList getCoupons(const nlohmann::json& content) const;
  // One section per shop: the shop's name and type, the deal's name, its voucher codes.
  CouponsList convertMyCouponsGroupWith(const nlohmann::json& list) const;
  // The deal listing: one section per shop (compact row heights), or one deal per entry.
  CouponsList getCouponsItem1(const nlohmann::json& shops) const;
  CouponsList getCouponsItem2(const nlohmann::json& deals) const;
  // Booking orders read by their own key paths; an unreadable element is skipped.
  UserOrderList convertToUserOrderItem(const nlohmann::json& list) const;
  // Booking orders as order records.
  OrderItemList convertToUserOrder(const nlohmann::json& list) const;

  // ---- Page counters ----
  int64_t orderListIndex() const { return orderListIndex_; }
  void setOrderListIndex(int64_t v) { orderListIndex_ = v; }
  int64_t userOrderListIndex() const { return userOrderListIndex_; }
  void setUserOrderListIndex(int64_t v) { userOrderListIndex_ = v; }
  int64_t getCouponsListIndex() const { return getCouponsListIndex_; }
  void setGetCouponsListIndex(int64_t v) { getCouponsListIndex_ = v; }
  int64_t storeRedPacketIndex() const { return storeRedPacketIndex_; }
  void setStoreRedPacketIndex(int64_t v) { storeRedPacketIndex_ = v; }
  int64_t userRedPacketIndex() const { return userRedPacketIndex_; }
  void setUserRedPacketIndex(int64_t v) { userRedPacketIndex_ = v; }
  int64_t userBaskListIndex() const { return userBaskListIndex_; }
  void setUserBaskListIndex(int64_t v) { userBaskListIndex_ = v; }
  int64_t cardListIndex() const { return cardListIndex_; }
  void setCardListIndex(int64_t v) { cardListIndex_ = v; }
  int64_t financeLogIndex() const { return financeLogIndex_; }
  void setFinanceLogIndex(int64_t v) { financeLogIndex_ = v; }

  // ---- Red packets (defined in src/promo/VZPayServiceRedPackets.cpp) ----
  // Every request copies only its listed keys from the dictionary (nil sends none of its own) and
  // goes to the API base. Results are read by the readings below.
  using ShopList = std::vector<std::shared_ptr<VZShopProfileItem>>;
  using SharedList = std::vector<std::shared_ptr<VZShareRedListItem>>;
  using RedPacketSuccess = Reply<std::shared_ptr<VZRedPacketItem>>;
  using CountSuccess = Reply<std::string>;
  using ShopsSuccess = Reply<ShopList>;
  using SharedListSuccess = Reply<SharedList>;
  using StatsSuccess = Reply<std::shared_ptr<VZShareRedPacketStatusItem>>;

  // "mapi/get_one_red_packet" with "red_id": the detail reading of "content".
  void getRedPacketsDetail(const nlohmann::json& parameters, RedPacketSuccess success, Failure failure);
  // "mapi/get_red_packets_list" with "store_id", "red_status", "red_type" and "page"
  // (storeRedPacketIndex): the shop-list reading of "content".
  void getStoreRedPacketsList(const nlohmann::json& parameters, bool loadMore, RedPacketsSuccess success,
                              Failure failure);
  // "mapi/get_user_red_packets" with "store_id", "red_status", "red_type", "coupons_id", "goods_id"
  // and "page" (userRedPacketIndex): the user-list reading of "content" → "red_list".
  void getUserRedPacketsList(const nlohmann::json& parameters, bool loadMore, RedPacketsSuccess success,
                             Failure failure);
  // The same path and keys with "page" "0", counters untouched: "content" → "total" as "%@"
  // prints it ("(null)" without one).
  void getUserAvaliableRedPacketCount(const nlohmann::json& parameters, CountSuccess success, Failure failure);
  // "mapi/generate_one_red_packet" with "root_id": the whole answer. An empty or nil dictionary
  // sends nothing and fails once, with an error and no answer.
  void getARedPacket(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/get_one_user_red_packet" with "latitude", "longitude", "red_id": the shops of
  // "content" → "store_scopes". Guarded as getARedPacket.
  void getRedPacketStoreScopes(const nlohmann::json& parameters, ShopsSuccess success, Failure failure);
  // "mapi/bind_user_red_packet" with "red_code" as typed: the whole answer.
  void bindRedPacketCodeToUser(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/generate_one_shared_red_packet", no keys: the whole answer.
  void getShareRedPackeg(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/get_purchase_reward_red_packet" with "order_id": the detail reading of "content".
  void getAwadRedPackeg(const nlohmann::json& parameters, RedPacketSuccess success, Failure failure);
  // "mapi/get_shared_red_packets_list", no keys: the mapper on the "content" array.
  void getSharedRedPacketsList(const nlohmann::json& parameters, SharedListSuccess success, Failure failure);
  // "mapi/generate_share_source_red_packet", no keys: the whole answer.
  void generateShareSourceRedPacket(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/get_shared_red_packet_stats", no keys: the mapper on "content" (nothing when it is no object).
  void getSharedRedPacketStats(const nlohmann::json& parameters, StatsSuccess success, Failure failure);
  // "mapi/send_share_msg" with "mobilephone": the whole answer.
  void sendShareMessage(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/get_recommended_red_packet" with every key of the dictionary: the mapper on "content".
  void getRecommendedRedPacket(const nlohmann::json& parameters, RedPacketSuccess success, Failure failure);

  // The hand-written readings of red packets. Texts are written as "%@" prints them ("(null)" for a
  // missing key, "<null>" for a JSON null), integers from that text (0 when it is none); the fields
  // a reading takes "as sent" keep a number's decimal text and stay empty for a missing key or a
  // null. A packet's "extra" object holds its counts. A value that is not an array reads as no
  // packets; elements that are not objects are skipped.
  std::shared_ptr<VZRedPacketItem> convertRedPacketDetailWithObject(const nlohmann::json& object) const;
  RedPacketList convertStoreRedListWithArray(const nlohmann::json& array) const;
  RedPacketList convertUserRedListWithArray(const nlohmann::json& array) const;
  // The shops where a packet applies, each cleared of JSON nulls.
  ShopList convertRedPacketStoreScopesWithArray(const nlohmann::json& array) const;

 private:
  using Counter = int64_t VZPayService::*;
  // Puts the path and the listed keys the caller gives; returns the form.
  nlohmann::json& begin(const char* path, const nlohmann::json& parameters, std::initializer_list<const char*> keys);
  // Sends through the sender of the path ("api/" secure, else the API base).
  void send(Success success, Failure failure);
  // The page a paged request asks for, put under `pageKey`; the counter takes it when it arrived.
  int64_t pageOf(Counter counter, bool loadMore) const;
  void sendPage(Counter counter, int64_t page, Success arrived, Failure failure);
  // The order-list conversion: each order of the content as a deal record.
  static CouponsList orderRecords(const nlohmann::json& content);

  int64_t orderListIndex_ = 0;
  int64_t userOrderListIndex_ = 0;
  int64_t getCouponsListIndex_ = 0;
  int64_t storeRedPacketIndex_ = 0;
  int64_t userRedPacketIndex_ = 0;
  int64_t userBaskListIndex_ = 0;
  int64_t cardListIndex_ = 0;
  int64_t financeLogIndex_ = 0;
};
