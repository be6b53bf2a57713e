#pragma once

// What the service's parts share: the request as a handler sees it, the answer envelope, the
// route table and the state of a running service. Internal to the service.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devservice/Server.h"
#include "devservice/Store.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace devservice {

using json = nlohmann::json;

// Codes of the answers the service gives for faults of its own making. None of them is one the
// application turns into a login prompt or a screen of its own.
namespace code {
inline constexpr int64_t kOk = 1;
inline constexpr int64_t kNotLoggedIn = 1000;   // no session in the cookie
inline constexpr int64_t kSessionEnded = 1001;  // an unknown or ended session
inline constexpr int64_t kNoAccount = 1003;
inline constexpr int64_t kCodeExpired = 1008;
inline constexpr int64_t kWrongPassword = 1010;
inline constexpr int64_t kAccountExists = 1012;
inline constexpr int64_t kAccountNumberTaken = 2052;
inline constexpr int64_t kAccountNumberSetOnce = 2053;
inline constexpr int64_t kBadRequest = 9505;  // a missing, malformed or wrongly typed field
inline constexpr int64_t kUnknownPath = 404;
inline constexpr int64_t kBadSignature = 403;
inline constexpr int64_t kNotFound = 9404;  // a post, comment or user that does not exist
inline constexpr int64_t kImageCode = 400001;
inline constexpr int64_t kServerFault = 500;
inline constexpr int64_t kOutsideServiceArea = 700101;  // no shop of the address's city comes there
}  // namespace code

// A fault a handler reports: it becomes the error envelope.
struct Fault {
  int64_t code;
  std::string msg;      // names the fault, for developers
  std::string message;  // what a person reads
};

// The envelope of a successful answer: "code" "1", "msg", "message", "content", then the
// top-level fields `top` adds.
json ok(json content = json::object(), json top = json::object());
json failure(const Fault& fault);
// The fault of a request the service has no room for at the moment (its client's share of the
// bodies, the decode budget, the workers that make new picture sizes): try again shortly.
Fault busy(const std::string& why);

struct Upload {
  std::string name, filename, contentType, content;
};

struct Context;

// One request as a handler sees it.
struct Call {
  Context& ctx;
  std::string method, path;
  std::map<std::string, std::string> form;  // form fields (url-encoded body or multipart text parts)
  std::vector<Upload> files;
  std::string session;            // the cookie's session id, "" when none
  std::optional<int64_t> userId;  // the user the session names
  std::string client;             // the client's address

  bool has(const std::string& key) const;
  // A field that must be there and not empty.
  std::string text(const std::string& key) const;
  std::string textOr(const std::string& key, const std::string& fallback) const;
  // A field that must be a whole number (a text of digits, optionally signed).
  int64_t integer(const std::string& key) const;
  int64_t integerOr(const std::string& key, int64_t fallback) const;
  // The signed-in user; the route table has checked the session for routes that need one.
  int64_t user() const;
  // A page of a list: "page_index" from 0, "page_size" (or the fallback), bounded.
  struct Page {
    int64_t index = 0, size = 12;
    int64_t offset() const { return index * size; }
  };
  Page page(int64_t fallbackSize) const;
};

using Handler = std::function<json(Call&)>;

// Who may call a path.
enum class Access { Anyone, User };

struct Route {
  Access access = Access::Anyone;
  Handler handler;
};

// The state of a running service.
struct Context {
  Options options;
  Store store;
  std::string picturesDir, sizesDir, packagesDir, uploadsDir;
  std::string videosDir;  // the tutorials' sample videos, "<post id>.mp4", made at seed time
  std::string baseUrl;    // "http://127.0.0.1:PORT/"
  std::string signingKey;
  int64_t epoch = 0;  // the data file's first start, Unix seconds
  std::map<std::string, Route> routes;

  // Image codes: a device's last one, until it expires; at most kImageCodes devices at once.
  struct ImageCode {
    std::string characters;
    int64_t expires = 0;
  };
  static constexpr size_t kImageCodes = 10000;
  std::mutex codesMu;
  std::map<std::string, ImageCode> imageCodes;  // device id → its last image code

  // The sized pictures kept on disk, in bytes (-1 until counted), within kSizesBudget.
  static constexpr int64_t kSizesBudget = int64_t{256} * 1024 * 1024;
  std::mutex sizesMu;
  int64_t sizesBytes = -1;

  // The pixels of the uploads being decoded and of the pictures being scaled to a new size,
  // within kDecodeBudget (about 200 MB of pixels); decodeFreed tells a scaling waiting for room.
  static constexpr int64_t kDecodeBudget = int64_t{64} * 1024 * 1024;
  std::mutex decodeMu;
  std::condition_variable decodeFreed;
  int64_t decodingPixels = 0;

  // Accounts whose logins failed lately: how often, until when the next try waits, the last.
  struct LoginFailures {
    int64_t count = 0, until = 0, last = 0;
  };
  std::mutex failuresMu;
  std::map<std::string, LoginFailures> loginFailures;
  // The codes each client asked for in its window: how many, until when (under failuresMu).
  std::map<std::string, LoginFailures> clientSends;

  void add(const std::string& path, Access access, Handler handler) {
    routes[path] = Route{access, std::move(handler)};
  }
  void print(const std::string& line) const;

  int64_t now() const;
  // A stored time (Unix seconds) as the service writes times: "yyyy-MM-dd HH:mm:ss", UTC.
  static std::string timeText(int64_t seconds);
  // A sample address with "{base}" in front made absolute at this service.
  std::string expand(const std::string& address) const;
  // The image base: "<base>image/getimage/".
  std::string imageBase() const { return baseUrl + "image/getimage/"; }
};

// What a registering part adds: its tables (CREATE TABLE IF NOT EXISTS …, so an older data file
// gains them), its seed rows (run once per part, recorded in the table `seeded`) and its paths.
struct Part {
  const char* name;
  const char* schema;
  std::function<void(Context&, const json& seed)> seed;
  std::function<void(Context&)> routes;
};

// Verification codes (Account.cpp). The image code a request carries, when the service asks for
// one (a fault 400001 when it is wrong); a new code for a number, printed on the console; a code's
// check, which spends it (a fault when it is wrong or has expired).
void checkImageCode(Call& call);
json sendCode(Call& call, const std::string& number, const char* kind);
void checkCode(Call& call, const std::string& number, const std::string& given);

// The service's parts, one per area of the application.
const Part& accountPart();
const Part& shellPart();
const Part& picturesPart();
const Part& feedsPart();
const Part& postsPart();
const Part& tutorialsPart();
const Part& nailsPart();
const Part& publishPart();
const Part& mePart();
const Part& shopsPart();
const Part& certifyPart();
// A coordinate of the form in degrees, or the fallback when the field is absent; a fault when it is
// no number within ±180.
double coordinate(Call& call, const std::string& key, double fallback);
// The distance in metres between two points given in degrees.
double distanceMetres(double lat1, double lon1, double lat2, double lon2);
// A shop's coordinate as the application reads it ("store_latitude", "store_longitude"): a whole
// number of millionths of a degree; null for no number.
json millionths(const json& degrees);
const Part& albumsPart();
const Part& peoplePart();
// The shops of a "mapi/search" in the pool "store", as the shop list finds them: nearest first,
// filtered by "search_key" (or "store_name"), city, county, business area, kind and flags.
json storeSearch(Call& call);
// What the shops part lends the search part: a goods in the goods record's form, every shop with
// its details, and the business districts of a city.
json goodsForList(Context& ctx, const json& goodsRow, std::optional<int64_t> viewer);
// Whether a shop lies in a business area ("business" as the shop and goods lists send it; "全部"
// and none are the whole district or city).
bool inBusinessArea(Context& ctx, const json& shop, const std::string& business);
json shopsWithDetails(Context& ctx);
// A group deal as the deal lists send it, with its shop under "store_info".
json dealForList(Context& ctx, const json& dealRow);
json businessAreas(Call& call);
const Part& searchPart();
// What the search part lends: the words of a search key (split at blanks) and whether a text holds
// a part.
std::vector<std::string> wordsOf(const std::string& key);
bool contains(const std::string& text, const std::string& part);
// The city whose shops an at-home list offers: with a service address in the form
// ("subscribe_address", or the point "latitude"/"longitude" other than 0, 0), the address's city
// as a booking there is checked (rows::cityOfAddress), else `fallback`. An address in no city
// with a shop serving at home is refused as outside every service area (700101), with a message
// that says so.
std::string homeServiceCity(Call& call, const std::string& fallback);
// Whether the shop serves the goods that way: the kinds ("is_subscribe": 1 at the shop, 2 at
// home) both the goods and the shop name; a shop without a kind of its own takes the goods'.
int64_t servedKinds(const json& goods, const json& shop);
// Group deals and the user's vouchers and orders of them.
const Part& payPart();
// The orders waiting for payment and the payments (PayOrders.cpp).
const Part& payOrdersPart();
// "api/add_to_order" of a shop's scanned pay code ("subscribe_func" "store_pay", "pay_code",
// "store_id", the buyer's "mobile_phone" and "mobilephone"): the goods the code names, at its
// price, to be paid within 30 minutes (Pay.cpp). The text of a shop's pay code.
json addScannedShopOrder(Call& call);
std::string shopPayCodeText(const std::string& payCode, int64_t storeId);
// The web cashier's pages (PayOrders.cpp): the unpaid order a cashier address names with its token,
// as {"order_id", "title", "due"} (due a yuan text); null for a token that does not match or an
// order that is paid. Paying it there; false when the token does not match or it is paid.
json cashierOrder(Context& ctx, const std::string& orderId, const std::string& token);
bool payAtCashier(Context& ctx, const std::string& orderId, const std::string& token);
// Pays the order "orderId" (the user's, when one is given) in one transaction in which every check
// is made again: a paid, cancelled or overdue order is refused; the red packets of `redList` (a
// group-deal order's) are taken once each; "balance" lowers the user's balance, refused when it
// does not cover the amount due; any other party marks the order paid by that party; an order
// with nothing due is paid "free". Answers the amount paid in fen. Whoever asks at the same time,
// the order is paid once.
int64_t settleOrder(Context& ctx, const std::string& orderId, std::optional<int64_t> userId, const std::string& party,
                    const std::string& redList);
// The user's pay password checked and its wrong tries counted: a fault 91004 when she has none,
// 91000 (with `wrongMessage`) when it is wrong, 91006 while it is locked (an hour after five wrong
// tries in a row).
void checkPayPassword(Context& ctx, int64_t user, const std::string& password, const std::string& wrongMessage);
// What a channel's server notice reads and does (PayOrders.cpp), for the development service's own
// stand-in of the notices (DevChannels.cpp): an order of the signed-in user as a payment sees it (a
// fault 9404 when the user has none by the id), the prepay id WeChat Pay's answer names for an
// order, and paying the order as a channel's notice does (through settleOrder: the order paid once,
// vouchers issued). The caller checks the order and marks it paid in one transaction.
struct ChannelDue {
  std::string orderId, title;
  int64_t dueFen = 0;
  bool paid = false, overdue = false;
};
ChannelDue channelDue(Call& call, const std::string& orderId);
std::string weChatPrepayId(Context& ctx, const std::string& orderId);
void markChannelPaid(Call& call, const std::string& orderId, const std::string& party);
const Part& devChannelsPart();
// An order to be paid: a booking ("subscribe", which gets a booking id) or a recharge ("giftcard").
struct PayOrder {
  int64_t userId = 0;
  std::string kind = "subscribe";
  int64_t goodsId = 0, storeId = 0, cardId = 0;
  std::string goodsTitle;
  int64_t orderFen = 0, redFen = 0;
  int64_t deadline = 0;             // Unix seconds by which it must be paid; 0 none
  std::vector<std::string> redIds;  // the red packets it took, given back when it is cancelled or lapses
};
// A new order id: the prefix, the time in Unix seconds and a number no other order has.
std::string newOrderId(Context& ctx, const std::string& prefix);
// Adds the order (inside the caller's transaction, when there is one); answers the content of its creation: "order_id",
// "order_title", "order_price" and "red_price" (yuan texts), "pay_time_left" and "items_list" (the booking's
// "item_id").
json addPayOrder(Context& ctx, const PayOrder& order);
struct RedPackets {
  std::vector<std::string> ids;
  int64_t fen = 0;
};
// Takes the user's red packets of a "red_list" ("<code>_<id>" joined by ",", a packet named twice
// counted once) for an order of `orderFen` at the shop: each must be hers, usable, a platform
// packet or the shop's (one of each at most), and its minimum order reached; answers their ids and
// their value in fen, each as the whole yuan the booking form deducts. A fault when one is not
// usable. Call it inside the transaction that writes the order: a packet is taken once, whoever
// asks at the same time.
RedPackets takeRedPackets(Context& ctx, int64_t userId, int64_t storeId, int64_t orderFen, const std::string& redList);
// The same packets checked without taking them: their ids and their value in fen, each whole
// (`wholeYuan` false, as a group-deal payment deducts them) or as whole yuan. The packets of the
// user's bookings whose time to pay ran out are hers again first.
RedPackets usableRedPackets(Context& ctx, int64_t userId, int64_t storeId, int64_t orderFen, const std::string& redList,
                            bool wholeYuan);
// Marks the packets used; a fault, when one of them is used already.
void useRedPackets(Context& ctx, const std::vector<std::string>& ids);
// What an unpaid booking order holds, given back once (PayOrders.cpp): its shop's time and the red
// packets it took. For a booking cancelled, or whose time to pay ran out; a paid one keeps both.
void releaseBooking(Context& ctx, const std::string& orderId);
// Releases the user's unpaid booking orders whose time to pay ran out and that still hold packets.
void releaseLapsedBookings(Context& ctx, int64_t userId);
// The consume code of a booking paid online, which the shop verifies as it serves it: eight digits
// fixed for the booking (PayOrders.cpp).
std::string bookingConsumeSecret(int64_t subscribeId);
// The purchase reward of a group-deal order withdrawn when it is unused: the order was refunded
// whole (RedPackets.cpp).
void withdrawPurchaseReward(Context& ctx, const std::string& orderId);
// Gives the user the red packets an unpaid order took back, usable again; a purchase reward whose
// order was refunded whole meanwhile is withdrawn instead (RedPackets.cpp).
void giveBackRedPackets(Context& ctx, int64_t userId, const std::vector<std::string>& ids);
// The vouchers of a group deal the user holds (Orders.cpp): those of her paid orders that are not
// refunded or in refund and, with `unpaidToo`, those of her unpaid orders not cancelled; the order
// `except` left out.
int64_t dealVouchersHeld(Context& ctx, int64_t userId, int64_t dealId, bool unpaidToo, const std::string& except);
const Part& redPacketsPart();
// The pay password and the security question of the wallet (Finance.cpp).
const Part& financePart();
const Part& bookingsPart();
const Part& ordersPart();
// The wallet (Wallet.cpp): redeeming codes, the sample balance log.
const Part& walletPart();
// "api/add_to_order" of a recharge card ("goods_list" "giftcard_<card id>_1") at its price
// ("order_price" with six decimals): an order of kind "giftcard" waiting for payment.
json addRechargeOrder(Call& call);
// The balance log's "log_source" of a movement's direction: 4 (recharge) for money in, 5 (spending)
// for money out.
int64_t balanceLogSource(int64_t operateType);
// Fen as a yuan text with two decimals ("10.05", "-0.50"); 0.00 for anything but an integer.
std::string yuanText(const json& fen);
// Fen of a yuan amount written as a JSON number (the seed files' prices), rounded to the nearest
// fen; 0 for anything but a number.
int64_t fenOfYuanNumber(const json& yuan);
// The stored form of a password: the SHA-256 of salt, ":" and the password, in hexadecimal.
std::string passwordHash(const std::string& salt, const std::string& password);
// A bought group-deal order of the user and cancelling it.
const Part& dealsPart();
const Part& homePart();
const Part& webPagesPart();
const Part& chatPart();
// The user's messaging token: the stored one, or a new one, stored.
std::string imTokenOf(Context& ctx, int64_t userId);
const Part& goodsPart();
// The recommendation programme: its statistics, the friends it rewarded, share sources and messages.
const Part& awardsPart();
// What a friend receives through a user's recommendation link, fen (Awards.cpp, RedPackets.cpp).
inline constexpr int64_t kFriendPacketFen = 500;
// "mapi/get_one_user_red_packet": the shops of a packet (RedPackets.cpp), served with the awards.
json redPacketShops(Call& call);
// The evaluations of shops, goods and group deals, and writing one of an order (Evaluations.cpp).
const Part& evaluationsPart();
// The served city ("上海") of a geo id of the served-city list; "" for one not served.
std::string servedCityOfGeo(Context& ctx, const std::string& geoId);

// The plain GETs that are no API requests and are not signed: pictures, the image code, design
// packages and the web pages of the URL table.
void registerFiles(Context& ctx, httplib::Server& http);
// The tutorials' sample videos: "tutorials/video/<post id>_sd.mp4" (and "_hd.mp4").
void registerVideos(Context& ctx, httplib::Server& http);
// The web pages: activity pages, the user agreement and the share pages of the URL table.
void registerPages(Context& ctx, httplib::Server& http);
// WeChat's open API under "wx/" for a sign-in on WeChat's development sheet (DevChannels.cpp): the
// token of a code the sheet handed out, its check and refresh, the development account's profile.
void registerWeChatOpenApi(Context& ctx, httplib::Server& http);
// The user agreement's page as the service serves it.
std::string agreementPage();
// Serves a plain GET and logs it as the API requests are logged: method, path, status, time.
std::function<void(const httplib::Request&, httplib::Response&)> logged(
    Context* c, std::function<void(const httplib::Request&, httplib::Response&)> serve);
// Stores picture bytes under a new id; nullopt when they are no picture.
std::optional<std::string> storePicture(Context& ctx, const std::string& bytes, const std::string& filename);
// Whether a GET of `path` (escapes decoded) asks for a size of a picture that is not kept yet, which
// is made on the workers of its own (ConnectionServer's lane).
bool asksNewSize(const Context& ctx, const std::string& path);
// A field's text read as JSON with the project's depth-limited reader: the value, or a discarded
// value when the text is no JSON. A text nested deeper than the limit is a fault (9505), never
// parsed: the value of any field comes from outside.
json jsonField(const std::string& key, const std::string& text);

// A random id of 16 hexadecimal digits (sessions, pictures).
std::string randomId(size_t bytes = 8);

// Shared readers of the sample data, used by more than one part.
namespace rows {
// How the viewer stands to a user: 0 neither follows, 1 the user follows the viewer, 2 the viewer
// follows the user, 3 both (0 without a viewer).
int64_t followType(Context& ctx, std::optional<int64_t> viewer, int64_t userId);
// A user as the lists show an author.
json userInfo(Context& ctx, int64_t userId, std::optional<int64_t> viewer);
// A post in the form the lists and the feeds read.
json post(Context& ctx, const json& row, std::optional<int64_t> viewer);
// Posts by a WHERE clause with bound values, newest first, one page.
json posts(Context& ctx, const std::string& where, const std::vector<Store::Value>& values, const Call::Page& page,
           std::optional<int64_t> viewer, const std::string& order = "p.created DESC, p.id DESC");
// An image record {"imageid", "width", "height"} of a stored picture.
json image(Context& ctx, const std::string& imageId);
// An album in the form the album lists read, with its covers, followers and owner.
json album(Context& ctx, const json& row, std::optional<int64_t> viewer);
// A JSON value kept in the table meta under a key; an empty list when there is none.
json stored(Context& ctx, const std::string& key);
// A tutorial's article {"title", "abstract", "slide"}, or null for a post without one.
json tutorialContent(Context& ctx, int64_t postId);
// The shops with their details, by id; one of them as the shop lists send it, its "distance"
// measured from the form's "latitude" and "longitude".
json shops(Context& ctx);
json listShop(Call& call, const json& shop);
// The city of a service address (Bookings.cpp): the known city its text names first, else the city
// of the nearest shop within 50 km of its point; "" when neither tells.
std::string cityOfAddress(Context& ctx, const std::string& address, double latitude, double longitude);
// A shop's home-service plan: "busy", the booked half hours of each of the coming seven days, and
// "service_time", its first and last bookable half hour.
json timePlan(Context& ctx, int64_t storeId);
// Which of the plan's seven days (0 today, in China's time) a "service_day" of the form
// year-month-day names; nothing for another day or another text.
std::optional<size_t> dayOfWeekPlan(const std::string& day, int64_t now);
// The minute a booking's "subscribe_time" names, in Unix seconds: "yyyy-MM-dd HH:mm", then ":ss"
// and a zone ("+0800") when given, every field of its own digits and within its range, China's
// time when no zone is given. The seconds fall within their minute (the shop's time sheet hands
// back the seconds of the moment it opened). Nothing for another text.
std::optional<int64_t> bookingMinute(const std::string& text);
// The same time with what the time sheets offer is checked by: the zone's offset from UTC in
// seconds (China's when none is written) and the minute of the hour as written.
struct BookingTime {
  int64_t minute = 0, offset = 0, minuteOfHour = 0;
};
std::optional<BookingTime> bookingTime(const std::string& text);
// Whether the plan leaves the half hour `slot` of the day free: inside its hours and not booked (a
// day the plan does not cover is free).
bool freeAt(const nlohmann::json& plan, std::optional<size_t> day, int64_t slot);
}  // namespace rows

}  // namespace devservice
