// The service's web pages: the activity pages the banners open (with the bridge's links into the
// application), the user agreement, the user's bookings, the open-a-shop page and the share pages
// of the URL table.
#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

#include "devservice/Service.h"
#include "lq/Convert.h"

namespace devservice {
namespace {

std::string escapeHTML(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A bridge link: the action's scheme and its payload as percent-encoded JSON.
std::string bridgeLink(const std::string& action, const json& payload) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text = payload.dump(), out = action + "://";
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

constexpr const char* kStyle =
    "<meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width\"><style>"
    "body{margin:0;background:#f7f3f4;color:#333;font-size:15px;line-height:1.6}"
    "h1{font-size:22px;color:#e0457b;margin:16px 16px 8px}"
    "h2{font-size:17px;margin:20px 16px 6px;color:#333}"
    "p{margin:6px 16px;color:#555}"
    ".banner{display:block;width:100%;height:150px;background:#f3c6d3}"
    ".try{display:block;margin:20px 16px;padding:12px 0;background:#e0457b;color:#fff;text-align:center;"
    "font-size:18px;text-decoration:none;border-radius:22px}"
    ".row{display:block;margin:0 16px;padding:12px 0;border-bottom:1px solid #e8e0e2;color:#e0457b;"
    "text-decoration:none}"
    ".step{margin:12px 16px 0;color:#e0457b;font-weight:bold}"
    ".foot{margin:24px 16px;color:#999;font-size:12px;text-align:center}"
    // A booking's card on the bookings page: its goods, its shop and time in grey, its state in
    // pink and its actions as pink-edged buttons.
    ".card{margin:10px 12px;padding:12px 14px;background:#fff;border-radius:8px}"
    ".card a{color:#666;text-decoration:none}"
    ".card .goods{display:block;color:#333;font-size:17px;font-weight:bold}"
    ".card p{margin:4px 0}"
    ".card .meta{color:#666;font-size:14px}"
    ".card .state{color:#e0457b;font-size:14px}"
    ".card .act{display:inline-block;margin:8px 10px 0 0;padding:4px 14px;border:1px solid #e0457b;"
    "border-radius:15px;color:#e0457b;font-size:14px}"
    "</style>";

std::string page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html><html><head>" + std::string(kStyle) + "<title>" + escapeHTML(title) + "</title></head><body>" +
         body + "</body></html>";
}

void send(httplib::Response& res, const std::string& html) {
  res.status = 200;
  res.set_content(html, "text/html; charset=utf-8");
}

// An activity page: its banner picture, its story, the try-on button and links to a shop, a
// post, goods and a deal, all through the bridge.
std::string activityPage(int64_t id) {
  static const char* kTitles[] = {"春季新品", "渐变专题", "约会美甲", "新人礼包"};
  std::string title = id >= 1 && id <= 4 ? kTitles[id - 1] : "美甲活动";
  std::string picture = "b" + std::to_string(id >= 1 && id <= 4 ? id : 1);
  std::string body = "<img class=\"banner\" src=\"image/getimage/" + picture + "_640_260\" height=\"150\">";
  body += "<h1>" + escapeHTML(title) + "</h1>";
  body += "<p>活动时间：即日起至本月底。上传你的美甲作品或在线试戴新款，即有机会获得甲漆坊的优惠券。</p>";
  body += "<a class=\"try\" href=\"js-trynail://open\">试戴美甲</a>";
  body += "<h2>活动规则</h2>";
  for (const char* rule :
       {"一、活动期间每位用户每天可参与一次试戴。", "二、分享试戴效果到社区，获赞最多的前十名获得奖品。",
        "三、奖品以优惠券形式发放到账户，可在预约美甲时使用。", "四、本活动最终解释权归甲漆坊所有。"})
    body += std::string("<p>") + rule + "</p>";
  body += "<h2>推荐</h2>";
  body +=
      "<a class=\"row\" href=\"" + bridgeLink("js-jumptostore", {{"store_id", "1"}}) + "\">人气甲漆坊 · 进店看看</a>";
  body += "<a class=\"row\" href=\"" + bridgeLink("js-jumptopostdetail", {{"post_id", "1"}, {"post_type", "plot"}}) +
          "\">樱花季教程 · 看帖子</a>";
  body += "<a class=\"row\" href=\"" + bridgeLink("js-jumptogoodsdetail", {{"goods_id", "1"}, {"store_id", "1"}}) +
          "\">春季限定甲油 · 看商品</a>";
  body += "<a class=\"row\" href=\"" + bridgeLink("js-jumptocouponsdetail", {{"coupons_id", "1"}}) +
          "\">法式美甲团购 · 看团购</a>";
  // The past activities, newest first, each its own theme and outcome.
  body += "<h2>往期回顾</h2>";
  for (const char* past : {"冬日暖色季：酒红、焦糖与奶茶色的叠色晒单，2,406件作品参加，“焦糖玛奇朵”的猫眼款获赞最多。",
                           "圣诞闪粉派对：金银闪粉配雪花贴片，前十名各得50元美甲券，共1,873人参与。",
                           "秋日法式周：一周只做法式，白边、裸色与细金线，评选出三款店铺人气款上架预约。",
                           "夏日果冻色：透明的西瓜红与柠檬黄，首次开放在线试戴，试戴次数过万。"})
    body += std::string("<p>") + past + "</p>";
  body += "<p class=\"foot\">甲漆坊 · 美甲活动</p>";
  return page(title, body);
}

}  // namespace

std::string agreementPage() {
  std::string body = "<h1>用户协议</h1>";
  static const char* kSections[][2] = {
      {"一、总则", "欢迎使用甲漆坊。使用本应用即表示你同意本协议的全部条款。"},
      {"二、账号", "你应当使用真实的手机号注册账号，并妥善保管密码。因你保管不善造成的损失由你自行承担。"},
      {"三、内容", "你在社区发布的图片和文字应为你本人所有或已获授权，不得含有违法或侵犯他人权利的内容。"},
      {"四、服务", "美甲预约、团购与商品由入驻的店铺提供，甲漆坊负责信息展示与交易保障。"},
      {"五、隐私", "我们仅在提供服务所必需的范围内收集和使用你的信息，未经你的同意不会向第三方提供。"},
      {"六、付款与退款", "订单付款后可在消费前申请退款，款项将原路退回。"},
      {"七、协议变更", "本协议变更时将在应用内公告，变更后继续使用即视为接受新的条款。"},
      {"八、其他", "本协议的解释与争议的解决适用中华人民共和国法律。"}};
  for (const auto& s : kSections) body += std::string("<h2>") + s[0] + "</h2><p>" + s[1] + "</p>";
  body += "<p class=\"foot\">甲漆坊 · 用户协议</p>";
  return page("用户协议", body);
}

namespace {

// The share page of a post: its text and its first picture.
std::string postSharePage(Context& ctx, int64_t id) {
  json post = ctx.store.row(
      "SELECT p.content, pp.picture_id FROM posts p LEFT JOIN post_pictures pp ON pp.post_id = p.id "
      "WHERE p.id = ? AND p.deleted = 0 ORDER BY pp.position LIMIT 1",
      {id});
  if (!post.is_object()) return page("甲漆坊", "<h1>甲漆坊</h1><p>这篇帖子不存在或已删除。</p>");
  std::string content = lq::convert::textOf(post["content"]).value_or("");
  std::string title = content.empty() ? "甲漆坊的美甲" : content;
  std::string body;
  if (auto picture = lq::convert::textOf(post["picture_id"]))
    body += "<img class=\"banner\" style=\"height:auto\" src=\"image/getimage/" + escapeHTML(*picture) + "_600_600\">";
  body += "<h1>" + escapeHTML(title) + "</h1><a class=\"try\" href=\"js-trynail://open\">试戴美甲</a>";
  return page(title, body);
}

// The details page of a group deal: its picture, name and prices, what it holds and how it is
// used; a deal that is gone gets a notice.
std::string dealDetailsPage(Context& ctx, const std::string& idText) {
  json deal;
  if (!idText.empty() && idText.size() <= 12 && idText.find_first_not_of("0123456789") == std::string::npos)
    deal = ctx.store.row("SELECT d.*, s.store_name FROM deals d LEFT JOIN stores s ON s.id = d.store_id WHERE d.id = ?",
                         {std::stoll(idText)});
  if (!deal.is_object()) return page("团购详情", "<h1>团购详情</h1><p>这个团购不存在或已下架。</p>");
  auto text = [&](const char* key) { return escapeHTML(lq::convert::textOf(deal[key]).value_or("")); };
  std::string body;
  if (auto cover = lq::convert::textOf(deal["cover"]))
    body += "<img class=\"banner\" style=\"height:auto\" src=\"image/getimage/" + escapeHTML(*cover) + "_600_600\">";
  body += "<h1>" + text("coupons_name") + "</h1>";
  body += "<p>团购价 ￥" + yuanText(deal["real_fen"]) + "　门市价 ￥" + yuanText(deal["market_fen"]) + "</p>";
  body += "<h2>适用门店</h2><p>" + text("store_name") + "</p>";
  body += "<h2>套餐内容</h2><p>" + text("coupons_name") + "，含手部清洁、甲型修整、基础护理与上色，约90分钟。</p>";
  body += "<h2>购买须知</h2><p>使用时间：" + text("available_period") + "</p><p>预约：" + text("use_rule") + "</p><p>" +
          text("remark") + "</p>";
  if (deal["festival_available"] == 1) body += "<p>节假日通用</p>";
  return page(lq::convert::textOf(deal["coupons_name"]).value_or("团购详情"), body);
}

// The open-a-shop page (the URL table's shop sign-up address), which the application opens for a
// signed-in user with a bound number: what opening a shop is and what a shop needs, said as the
// development service's own, which takes no application.
std::string openShopPage() {
  std::string body = "<h1>开个美甲店</h1>";
  body +=
      "<p>在甲漆坊开一家美甲店：店铺通过审核后出现在商家列表和地图上，顾客可以在店铺页预约美甲、购买团购、"
      "领取店铺红包，你在商家版中管理店铺的预约、团购、红包和美甲师。</p>";
  body += "<h2>开店需要</h2><p>一个绑定了手机号的甲漆坊账号（开店前应用会先确认），再分三步提交开店申请：</p>";
  static const char* kSteps[][2] = {{"1.上传身份证", "店主本人身份证的照片。"},
                                    {"2.上传店铺合影", "店主在店铺门前或店内的合影。"},
                                    {"3.上传个人信息", "店主的姓名、身份证号和手机号。"}};
  for (const auto& step : kSteps) body += std::string("<p class=\"step\">") + step[0] + "</p><p>" + step[1] + "</p>";
  body += "<h2>不能开店的情况</h2>";
  for (const char* rule :
       {"已经是某家店铺的美甲师，或已经认证为美甲师：一个帐号只限于绑定一家店铺，如要开店需要先解绑。",
        "已经创建或申请过一家店铺：一个帐号只能开一家店。"})
    body += std::string("<p>") + rule + "</p>";
  body += "<p class=\"foot\">这是开发服务的开店页面（开发环境），这里不受理开店申请。</p>";
  return page("开店", body);
}

std::string genericPage(const std::string& title) {
  return page(title, "<h1>" + escapeHTML(title) +
                         "</h1><p>这是开发服务的示例页面。</p>"
                         "<a class=\"try\" href=\"js-trynail://open\">试戴美甲</a>");
}

std::string param(const httplib::Request& req, const char* name) {
  return req.has_param(name) ? req.get_param_value(name) : std::string();
}

// The web cashier: the order and its amount with the pay button, which pays it and leads to the
// success page; a paid order or an address without its token gets a notice. Its pages say that
// they are the development service's stand-in of the web pay site.
constexpr const char* kCashierFoot = "<p class=\"foot\">网页支付（开发环境）</p>";

std::string cashierPage(Context& ctx, const std::string& orderId, const std::string& token) {
  const json order = cashierOrder(ctx, orderId, token);
  if (!order.is_object())
    return page("收银台", "<h1>收银台</h1><p>订单不存在或已支付。</p>" + std::string(kCashierFoot));
  std::string body = "<h1>收银台</h1><p>订单：" + escapeHTML(order["title"].get<std::string>()) + "</p>";
  body += "<p>应付金额：￥" + escapeHTML(order["due"].get<std::string>()) + "</p>";
  body += "<a class=\"try\" href=\"confirm?order_id=" + escapeHTML(orderId) + "&amp;token=" + escapeHTML(token) +
          "\">确认支付</a>" + kCashierFoot;
  return page("收银台", body);
}

// The user whose session the page's cookie ("sessionid") carries; 0 without a running session.
int64_t cookieUser(Context& ctx, const httplib::Request& req) {
  const std::string cookies = req.get_header_value("Cookie");
  static const std::string kName = "sessionid=";
  size_t at = 0;
  while (at < cookies.size()) {
    const size_t end = std::min(cookies.find(';', at), cookies.size());
    const size_t start = cookies.find_first_not_of(' ', at);
    if (start < end && cookies.compare(start, kName.size(), kName) == 0) {
      const json row = ctx.store.row("SELECT user_id FROM sessions WHERE id = ? AND ended IS NULL",
                                     {cookies.substr(start + kName.size(), end - start - kName.size())});
      return row.is_object() ? lq::convert::integerOf(row["user_id"]).value_or(0) : 0;
    }
    at = end + 1;
  }
  return 0;
}

// A booking's time as the page shows it, in China's time: "12月29日 10:30"; "" for a text that
// names no time.
std::string bookingTimeText(const json& time) {
  const auto minute = time.is_string() ? rows::bookingMinute(time.get<std::string>()) : std::nullopt;
  if (!minute) return "";
  const std::time_t at = static_cast<std::time_t>(*minute + 8 * 3600);
  std::tm tm{};
  gmtime_r(&at, &tm);
  char text[32];
  std::snprintf(text, sizeof text, "%d月%d日 %02d:%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min);
  return text;
}

// The user's bookings (the page of "onLineSubscribeOrderList"), newest first, each a card with its
// goods, shop, amount, time and state, and what can be done with it through the bridge: its goods
// and its shop open in the application; an unpaid booking opens its pay page ("去付款", which loads
// the booking); a paid booking still to be served shows its consume code (the code's QR card) and
// the snapshot of the booked design; once its time has passed it links to its evaluation, as a
// booking ("type" "0"), until it is evaluated. A cancelled booking, or one whose time to pay ran
// out, offers nothing more.
std::string bookingOrdersPage(Context& ctx, int64_t user) {
  std::string body = "<h1>我的预约</h1>";
  if (user == 0) return page("我的预约", body + "<p>请先登录。</p>");
  const json bookings = ctx.store.rows(
      "SELECT o.order_id, o.subscribe_id, o.goods_id, o.store_id, o.goods_title, o.order_fen, o.red_fen, o.paid, "
      "o.deadline, s.store_name, s.picture, f.mode, f.subscribe_time, "
      "EXISTS (SELECT 1 FROM cancelled_bookings c WHERE c.order_id = o.order_id) AS cancelled, "
      "(SELECT COUNT(*) FROM evaluations e WHERE e.order_id = o.order_id) AS evaluated FROM pay_orders o "
      "LEFT JOIN stores s ON s.id = o.store_id LEFT JOIN booking_forms f ON f.order_id = o.order_id "
      "WHERE o.user_id = ? AND o.kind = 'subscribe' ORDER BY o.create_time DESC, o.order_id DESC",
      {user});
  if (bookings.empty()) return page("我的预约", body + "<p>还没有预约。</p>");
  using lq::convert::describe;
  using lq::convert::integerOf;
  for (const auto& b : bookings) {
    const std::string title = lq::convert::textOf(b["goods_title"]).value_or("");
    const std::string shop = lq::convert::textOf(b["store_name"]).value_or("");
    const std::string orderId = describe(b["order_id"]);
    const int64_t due = integerOf(b["order_fen"]).value_or(0) - integerOf(b["red_fen"]).value_or(0);
    const std::string goodsId = describe(b["goods_id"]), storeId = describe(b["store_id"]);
    body += "<div class=\"card\"><a class=\"goods\" href=\"" +
            bridgeLink("js-jumptogoodsdetail", {{"goods_id", goodsId}, {"store_id", storeId}}) + "\">" +
            escapeHTML(title) + "</a><p class=\"meta\"><a href=\"" +
            bridgeLink("js-jumptostore", {{"store_id", storeId}}) + "\">" + escapeHTML(shop) + "</a> · ￥" +
            yuanText(due) + "</p>";
    const std::string when = bookingTimeText(b["subscribe_time"]);
    if (!when.empty()) body += "<p class=\"meta\">预约时间：" + when + "</p>";
    const bool paid = integerOf(b["paid"]).value_or(0) == 1;
    const int64_t deadline = integerOf(b["deadline"]).value_or(0);
    const auto minute =
        b["subscribe_time"].is_string() ? rows::bookingMinute(b["subscribe_time"].get<std::string>()) : std::nullopt;
    auto action = [&](const std::string& link, const std::string& text) {
      body += "<a class=\"act\" href=\"" + link + "\">" + escapeHTML(text) + "</a>";
    };
    if (!paid && (integerOf(b["cancelled"]).value_or(0) == 1 || (deadline > 0 && deadline <= ctx.now()))) {
      body += "<p class=\"state\">已取消</p>";
    } else if (!paid) {
      body += "<p class=\"state\">待付款</p>";
      action(bridgeLink("js-pay", {{"subscribe_id", describe(b["subscribe_id"])}}), "去付款：" + title);
    } else if (!minute || *minute > ctx.now()) {
      body += "<p class=\"state\">待服务</p>";
      if (describe(b["mode"]) != "0" && !b["mode"].is_null()) {
        const std::string code = bookingConsumeSecret(integerOf(b["subscribe_id"]).value_or(0));
        action(bridgeLink("js-consumesecret", {{"consume_secret", code}}), "消费密码：" + code);
      }
      action(bridgeLink("js-jumptoquickphoto", {{"order_id", orderId}}), "款式快照");
    } else if (integerOf(b["evaluated"]).value_or(0) > 0) {
      body += "<p class=\"state\">已评价</p>";
    } else {
      body += "<p class=\"state\">已完成</p>";
      const json payload = {{"storeName", shop},
                            {"order_id", orderId},
                            {"storeLogo", lq::convert::textOf(b["picture"]).value_or("")},
                            {"type", "0"}};
      action(bridgeLink("js-jumptoevalution", payload), "评价：" + title);
    }
    body += "</div>";
  }
  body += "<p class=\"foot\">甲漆坊 · 我的预约</p>";
  return page("我的预约", body);
}

int64_t idParam(const httplib::Request& req, const char* name) {
  return req.has_param(name) ? lq::convert::integerValue(req.get_param_value(name)) : 0;
}

}  // namespace

// The activity banner of the first topic channel: the topic's page opens the activity page from it.
const Part& webPagesPart() {
  static const Part part{"webpages", "",
                         [](Context& ctx, const json&) {
                           ctx.store.exec(
                               "INSERT OR REPLACE INTO banners (id, channel, banner_type, title, detail, picture, "
                               "jump_id, position) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                               {int64_t{120}, std::string("ch1"), std::string("link_1"), std::string("樱花季活动"),
                                std::string("{base}detail.html?id=1"), std::string("b1"), int64_t{0}, int64_t{0}});
                         },
                         [](Context&) {}};
  return part;
}

void registerPages(Context& ctx, httplib::Server& http) {
  Context* c = &ctx;
  http.Get("/detail.html", logged(c, [c](const httplib::Request& req, httplib::Response& res) {
             int64_t id = idParam(req, "id");
             send(res, req.has_param("from_share") ? postSharePage(*c, id) : activityPage(id));
           }));
  http.Get("/agreement.html",
           logged(c, [](const httplib::Request&, httplib::Response& res) { send(res, agreementPage()); }));
  http.Get("/red/getred.html",
           logged(c, [](const httplib::Request&, httplib::Response& res) { send(res, genericPage("领取红包")); }));
  http.Get("/GroupPurchase/groupdetails.html", logged(c, [c](const httplib::Request& req, httplib::Response& res) {
             send(res, dealDetailsPage(*c, param(req, "id")));
           }));
  http.Get("/cashier/pay.html", logged(c, [c](const httplib::Request& req, httplib::Response& res) {
             send(res, cashierPage(*c, param(req, "order_id"), param(req, "token")));
           }));
  http.Get("/cashier/confirm", logged(c, [c](const httplib::Request& req, httplib::Response& res) {
             const std::string orderId = param(req, "order_id");
             if (!payAtCashier(*c, orderId, param(req, "token"))) {
               send(res, page("支付失败", "<h1>支付失败</h1><p>订单不存在或已支付。</p>" + std::string(kCashierFoot)));
               return;
             }
             res.set_redirect("/pay/paysuccess?order_id=" + orderId);
           }));
  http.Get("/pay/paysuccess", logged(c, [](const httplib::Request&, httplib::Response& res) {
             send(res,
                  page("支付成功", "<h1>支付成功</h1><p>订单已支付，请返回应用查看。</p>" + std::string(kCashierFoot)));
           }));
  http.Get("/i-reservation/order.html", logged(c, [c](const httplib::Request& req, httplib::Response& res) {
             send(res, bookingOrdersPage(*c, cookieUser(*c, req)));
           }));
  for (const char* path : {"/store/openstore_new.html", "/store/openstore.html"})
    http.Get(path, logged(c, [](const httplib::Request&, httplib::Response& res) { send(res, openShopPage()); }));
  // Every other page of the URL table: a placeholder whose link opens the try-on camera.
  http.Get(R"(/(.*\.html))",
           logged(c, [](const httplib::Request&, httplib::Response& res) { send(res, genericPage("甲漆坊")); }));
}

}  // namespace devservice
