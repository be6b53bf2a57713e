// Money under concurrent clients: many clients released together ask for the same payment (from
// the balance or by a channel's notice), packet, refund, recharge code, booking time, evaluation or
// security answer, round after round, and the service's books show each taken once.
#include <httplib.h>
#include <sqlite3.h>

#include <barrier>
#include <functional>
#include <memory>
#include <set>
#include <thread>

#include "devservice/Signature.h"
#include "devservice/Store.h"
#include "tools/devservice/DevServiceFixture.h"

namespace devtest {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Sixteen clients over twenty rounds make 320 requests in a test that uses the defaults; the
// repeats give a rare interleaving more chances to show.
constexpr int kClients = 16;
constexpr int kRounds = 20;
constexpr const char* kPayPassword = "123456";
// The sample deal of one voucher at 9.90 the sample account pays in these rounds.
constexpr const char* kDeal = "coupons_9_1";
// In fen, a hundredth of a yuan: 990 is the 9.90 that the requests below write as text. The two
// must change together, and with the sample deal itself.
constexpr int64_t kDealFen = 990;

// Gives the code as text, so that callers compare strings whatever its JSON type. A request
// without an answer, or one whose body was not JSON, gives "no answer", which can never count as a
// success.
std::string code(const json& answer) {
  return answer.is_object() ? lq::convert::describe(answer.value("code", json())) : "no answer";
}

// Holds two ways to the same data: requests over HTTP, which are what is raced, and a direct
// connection to the service's SQLite file, which prepares each round and counts what the round
// left behind. Checking the tables as well as the answers matters, since a service could report
// one success and still have written twice.
class Race : public DevServiceTest {
 protected:
  void SetUp() override {
    DevServiceTest::SetUp();
    // The base SetUp comes first, as it starts the service whose data file is opened here. A
    // failed ASSERT in SetUp keeps the test body from running.
    ASSERT_TRUE(books.open(kit::fs::join(server.dataDir(), "devservice.sqlite")));
    session = signIn();
    ASSERT_FALSE(session.empty());
    // 100,000.00 in fen, far more than the rounds can spend: even if all 320 orders of the red
    // packet test were paid in full, that would take 316,800. A refusal therefore never comes from
    // an empty balance.
    books.exec("UPDATE profiles SET balance = 10000000 WHERE user_id = 1", {});
    // The rounds buy the sample deal again and again: its limit per person is lifted.
    books.exec("UPDATE deals SET buy_num_limit = NULL WHERE id = 9", {});
  }
  void TearDown() override {
    // The test's own handle on the data file is let go before the base fixture's teardown runs.
    books.close();
    DevServiceTest::TearDown();
  }

  // A signed url-encoded POST of the sample account on the client's connection.
  json post(httplib::Client& client, const std::string& path, const Fields& fields) {
    // Signing also produces the body, and exactly that body is sent, so the signature and the
    // encoded fields cannot drift apart.
    const auto form = devservice::signature::signedForm(lqtest::kSigningKey, fields);
    httplib::Headers headers = {{"signature", form.signature}};
    // The login is sent through here too, before there is a session, and then goes without the
    // cookie.
    if (!session.empty()) headers.emplace("Cookie", "sessionid=" + session);
    auto res = client.Post(("/" + path).c_str(), headers, form.body, "application/x-www-form-urlencoded");
    // No response becomes a null JSON and an unreadable body a discarded one; the false turns off
    // parse exceptions, which would end the process if thrown on a client's thread.
    return res ? json::parse(res->body, nullptr, false) : json();
  }
  json post(const std::string& path, const Fields& fields) { return post(client(), path, fields); }
  // Made on first use without a lock, so it belongs to the test's main thread. The racing threads
  // are handed connections of their own.
  httplib::Client& client() {
    if (!client_) client_ = connected();
    return *client_;
  }
  std::unique_ptr<httplib::Client> connected() {
    auto c = std::make_unique<httplib::Client>("127.0.0.1", server.port());
    // One connection then serves all rounds of a client, and no round is blurred by the time it
    // takes to connect.
    c->set_keep_alive(true);
    // Generous, as requests released together may have to wait for one another in the service.
    c->set_read_timeout(30, 0);
    return c;
  }
  std::string signIn() {
    json a = post("mapi/login", {{"username", devservice::Server::kSampleAccount},
                                 {"password", devservice::Server::kSamplePassword}});
    return a.is_object() ? a["content"].value("session_id", "") : "";
  }

  // kRounds rounds of `request` on `clients` connections at once: each client connects once; in
  // each round `before` prepares, then every client is released together, and `after` reads the
  // answers by client.
  void rounds(const std::function<void(int round)>& before,
              const std::function<json(httplib::Client&, int round, int client)>& request,
              const std::function<void(int round, const std::vector<json>&)>& after, int clients = kClients) {
    // One slot for each client, written by that client's thread alone. The done barrier puts these
    // writes before the reading in after, so no lock is needed.
    std::vector<json> answers(static_cast<size_t>(clients));
    // The main thread takes part in both barriers, hence the one extra: with 16 clients a barrier
    // opens on the 17th arrival.
    std::barrier start(clients + 1), done(clients + 1);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i)
      threads.emplace_back([&, i] {
        auto c = connected();
        c->Get("/");  // the connection is open before the first release
        for (int round = 0; round < kRounds; ++round) {
          start.arrive_and_wait();
          answers[static_cast<size_t>(i)] = request(*c, round, i);
          done.arrive_and_wait();
        }
      });
    for (int round = 0; round < kRounds; ++round) {
      // All clients are held at the start barrier, or on their way to it, while before runs. That
      // is why the callbacks may change captured variables, such as the order's id, without a
      // lock.
      before(round);
      start.arrive_and_wait();
      done.arrive_and_wait();
      // Every answer is in by now and no client sends again until the next start, so after can
      // read the books and make requests undisturbed. An ASSERT inside a callback leaves only that
      // lambda: the rounds go on and the barriers still fill.
      after(round, answers);
    }
    for (auto& t : threads) t.join();
  }
  static int successes(const std::vector<json>& answers) {
    int n = 0;
    // The comparison is made first and its bool added as 0 or 1.
    for (const auto& a : answers) n += code(a) == "1";
    return n;
  }

  // New unpaid orders of the sample deal, written beside the service in one transaction (the
  // orders the service places are raced on their own).
  std::vector<std::string> dealOrders(int count) {
    std::vector<std::string> ids;
    books.transaction([&] {
      for (int i = 0; i < count; ++i) {
        // The counter lives in the fixture and runs on over the rounds, so RACE1, RACE2 and so on
        // never repeat within a test.
        ids.push_back("RACE" + std::to_string(++made_));
        // Shop and title are taken from the deal's own row by the SELECT. The order is written
        // with mix_status 2 and nothing paid; the red packet test counts an order as paid once
        // this reads 1.
        books.exec(
            "INSERT INTO deal_orders (order_id, user_id, coupons_id, store_id, order_title, order_fen, payed_fen, "
            "pay_fen, total_items_num, mix_status, create_time) SELECT ?, 1, id, store_id, coupons_name, ?, 0, 0, 1, "
            "2, '2026-12-20 10:00:00' FROM deals WHERE id = 9",
            {ids.back(), kDealFen});
      }
    });
    return ids;
  }
  std::string dealOrder() { return dealOrders(1)[0]; }
  int64_t balance() { return books.integer("SELECT balance FROM profiles WHERE user_id = 1"); }

  devservice::Store books;  // the service's data file, read beside it
  std::string session;
  int made_ = 0;
  std::unique_ptr<httplib::Client> client_;
};

TEST_F(Race, AnOrderIsPaidOnceAndTheBalanceMovesOnce) {
  std::string order;
  int64_t before = 0;
  rounds(
      [&](int) {
        // A fresh order each round, since the one before is already paid and would be refused to
        // everyone.
        order = dealOrder();
        before = balance();
      },
      [&](httplib::Client& c, int, int) {
        return post(c, "api/pay_order", {{"order_id", order}, {"third_party", "balance"}, {"user_pwd", kPayPassword}});
      },
      [&](int round, const std::vector<json>& answers) {
        EXPECT_EQ(successes(answers), 1) << "round " << round;
        // Measured in the books: a second payment that slipped through would show as 1980 here,
        // even if its client had been told it failed.
        EXPECT_EQ(before - balance(), kDealFen) << "round " << round;
        EXPECT_EQ(books.integer("SELECT COUNT(*) FROM deal_order_codes WHERE order_id = ?", {order}), 1)
            << "one voucher set, round " << round;
        // The balance falls with each round, to 9999010 after the first, then 9998020, so amount
        // and remaining balance together pick out this round's log entry alone.
        EXPECT_EQ(books.integer("SELECT COUNT(*) FROM finance_log WHERE user_id = 1 AND expenditure_fen = ? AND "
                                "balance_fen = ?",
                                {kDealFen, balance()}),
                  1)
            << "round " << round;
      });
}

TEST_F(Race, AChannelsNoticeSentManyTimesAtOncePaysOnce) {
  std::string order;
  int64_t before = 0;
  rounds(
      [&](int) {
        order = dealOrder();
        before = balance();
      },
      [&](httplib::Client& c, int, int i) {
        // Odd clients report through one channel and even ones through the other, so eight notices
        // from each compete for the same order.
        return post(c, "api/dev_channel_settle",
                    {{"third_party", i % 2 ? "alipay" : "weixin"}, {"order_id", order}, {"total_fee", "9.90"}});
      },
      [&](int round, const std::vector<json>& answers) {
        EXPECT_EQ(successes(answers), 1) << "round " << round;
        EXPECT_EQ(books.integer("SELECT COUNT(*) FROM deal_order_codes WHERE order_id = ?", {order}), 1)
            << "one voucher set, round " << round;
        EXPECT_EQ(balance(), before) << "a channel's payment leaves the balance";
      });
}

TEST_F(Race, OrdersPlacedAtOnceAllGetTheirOwnIds) {
  rounds([](int) {},
         [&](httplib::Client& c, int, int) {
           return post(c, "api/add_to_order",
                       {{"goods_list", kDeal}, {"mobilephone", "13800138000"}, {"order_price", "9.90"}});
         },
         [&](int round, const std::vector<json>& answers) {
           std::set<std::string> ids;
           // The set drops repeated ids, so it reaches 16 only when every client succeeded and no
           // two were given the same order.
           for (const auto& a : answers)
             if (code(a) == "1") ids.insert(a["content"]["order_id"].get<std::string>());
           EXPECT_EQ(ids.size(), size_t{kClients}) << "round " << round << ": " << answers[0].dump();
         });
}

TEST_F(Race, ARedPacketIsUsedOnceAndOnlyOnOrdersItCovers) {
  std::vector<std::string> orders;
  std::string packet;
  int64_t before = 0;
  rounds(
      [&](int round) {
        // One order for each client, so that they compete for the packet alone and not for an
        // order as well.
        orders = dealOrders(kClients);
        const std::string id = "race" + std::to_string(round), secret = "RACE" + std::to_string(round);
        // A packet is named in red_list by its code and its id joined with an underscore:
        // RACE0_race0 in the first round.
        packet = secret + "_" + id;
        books.exec(
            "INSERT INTO user_red_packets (red_id, user_id, red_type, store_id, value_fen, min_order_fen, red_code, "
            "status, end_time) VALUES (?, 1, 1, 0, 500, 0, ?, 1, '2099-12-31 23:59:59')",
            {id, secret});
        before = balance();
      },
      [&](httplib::Client& c, int, int i) {
        return post(c, "api/pay_order",
                    {{"order_id", orders[static_cast<size_t>(i)]},
                     {"third_party", "balance"},
                     {"user_pwd", kPayPassword},
                     {"red_list", packet}});
      },
      [&](int round, const std::vector<json>& answers) {
        int64_t paid = 0, discounted = 0;
        for (const auto& order : orders) {
          json o = books.row("SELECT mix_status, payed_fen FROM deal_orders WHERE order_id = ?", {order});
          // Orders refused because the packet was gone must stay unpaid; they must not be charged
          // at the full price instead.
          if (o["mix_status"] != 1) continue;
          paid += o["payed_fen"].get<int64_t>();
          // With the packet of 500 an order costs 490 of its 990 fen.
          discounted += o["payed_fen"] == kDealFen - 500;
        }
        EXPECT_EQ(successes(answers), 1) << "round " << round;
        EXPECT_EQ(discounted, 1) << "round " << round;
        // Compared with what the orders say was paid, so a charge without a paid order would show
        // as well.
        EXPECT_EQ(before - balance(), paid) << "round " << round;
      });
}

TEST_F(Race, ACodeIsRefundedOnceAndNeverForMoreThanItsPayment) {
  std::string order, item;
  rounds(
      [&](int) {
        order = dealOrder();
        // Paid anew each round through the service itself, so that the voucher code to be refunded
        // is one the service made.
        ASSERT_EQ(
            code(post("api/pay_order", {{"order_id", order}, {"third_party", "balance"}, {"user_pwd", kPayPassword}})),
            "1");
        item = std::to_string(books.integer("SELECT item_id FROM deal_order_codes WHERE order_id = ?", {order}));
      },
      [&](httplib::Client& c, int, int) {
        // Each client asks for far more than was paid. The refund written must still be 9.90,
        // which shows that the amount comes from the order's payment and not from the request.
        return post(c, "api/add_to_refund",
                    {{"order_id", order},
                     {"items_list", "coupons_9_" + item},
                     {"reason", "其他原因"},
                     {"coupons_price", "999999.00"}});
      },
      [&](int round, const std::vector<json>& answers) {
        EXPECT_EQ(successes(answers), 1) << "round " << round;
        json refunds = books.rows("SELECT coupons_price FROM refunds WHERE order_id = ?", {order});
        ASSERT_EQ(refunds.size(), 1u) << "round " << round;
        EXPECT_EQ(refunds[0]["coupons_price"], "9.90") << "what the code was paid";
      });
}

// A whole refund asked between a purchase reward's check of its order and the writing of its
// packet: either the refund waits for the packet and withdraws it, or it is made first and the
// reward's check sees it. No packet is left to spend beside an order refunded whole.
TEST_F(Race, ARefundAtARewardsCheckLeavesNoPacketToSpend) {
  const std::string order = dealOrder();
  ASSERT_EQ(code(post("api/pay_order", {{"order_id", order}, {"third_party", "balance"}, {"user_pwd", kPayPassword}})),
            "1");
  // Put together before the restart, so that the hook below only has to send it.
  const Fields refund = {
      {"order_id", order},
      {"items_list", "coupons_9_" + std::to_string(books.integer(
                                        "SELECT item_id FROM deal_order_codes WHERE order_id = ?", {order}))},
      {"reason", "其他原因"}};
  const std::string file = kit::fs::join(server.dataDir(), "devservice.sqlite");
  std::string refundedBetween;  // the refund's answer, when it could be made between the two
  ASSERT_TRUE(restart([&](devservice::Options& o) {
    // The service calls this in the middle of a reward request, after the check and before the
    // packet is written, so whatever happens here falls exactly between the two.
    o.rewardCheckedForTests = [&] {
      // The refund can come in now only if no transaction holds the data file's write lock.
      sqlite3* probe = nullptr;
      const bool opened = sqlite3_open_v2(file.c_str(), &probe, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
      // BEGIN IMMEDIATE asks for the write lock right away. The probe has no busy timeout, so a
      // lock held elsewhere makes it fail at once instead of waiting, and the ROLLBACK gives the
      // lock straight back.
      const bool unlocked =
          opened && sqlite3_exec(probe, "BEGIN IMMEDIATE; ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK;
      sqlite3_close(probe);
      EXPECT_TRUE(opened);
      // Sent on a connection of its own, because the fixture's client is still waiting for the
      // reward's answer. Under a held lock it is not sent at all: it would wait for a transaction
      // that is itself waiting for this hook to return.
      if (unlocked) refundedBetween = code(post(*connected(), "api/add_to_refund", refund));
    };
  }));
  // The old connection ended with the restart; dropping it makes the next request connect to the
  // port the service has now.
  client_.reset();
  session = signIn();
  const json reward = post("mapi/get_purchase_reward_red_packet", {{"order_id", order}});
  // Empty means the data file was locked at the check, so the reward is written first and the
  // refund asked afterwards. Otherwise the refund has already been made, and the reward's own
  // answer is left open.
  if (refundedBetween.empty()) {
    EXPECT_EQ(code(reward), "1") << reward.dump();
    EXPECT_EQ(code(post("api/add_to_refund", refund)), "1");
  } else {
    EXPECT_EQ(refundedBetween, "1");
  }
  // Whichever came first, no usable packet may remain: a reward's id is "w" followed by its
  // order's id, and status 1 is a packet that can be spent.
  EXPECT_EQ(books.integer("SELECT COUNT(*) FROM user_red_packets WHERE red_id = ? AND status = 1", {"w" + order}), 0)
      << "the reward is usable beside its order refunded whole: " << reward.dump();
}

TEST_F(Race, ARechargeCodeRaisesTheBalanceOnce) {
  // Any card would do; ordering by id makes it the same one on every run.
  const json card = books.row("SELECT id, value_fen FROM gift_cards ORDER BY id LIMIT 1");
  ASSERT_TRUE(card.is_object());
  Fields form;
  int64_t before = 0;
  rounds(
      [&](int round) {
        const std::string secret = "RACECODE" + std::to_string(round);
        books.exec("INSERT INTO gift_card_codes (secret_code, card_id) VALUES (?, ?)",
                   {secret, card["id"].get<int64_t>()});
        form = {{"api_ver", "2"}, {"secret_code", secret}, {"ts", "1"}, {"user_id", "1"}, {"lq_dt", "d"}};
        // The digest runs over names and values strung together in the order of the form, with the
        // key at the end: for round 0 api_ver2secret_codeRACECODE0ts1user_id1lq_dtd and then the
        // key. It is a field of the form, beside the signature header that post adds.
        form.emplace_back("lq_sign", devservice::signature::md5("api_ver2secret_code" + secret + "ts1user_id1lq_dtd" +
                                                                std::string(lqtest::kRedeemSigningKey)));
        before = balance();
      },
      [&](httplib::Client& c, int, int) { return post(c, "mapi/recharge_by_gift_card_code", form); },
      [&](int round, const std::vector<json>& answers) {
        EXPECT_EQ(successes(answers), 1) << "round " << round << " " << answers[0].dump();
        // The balance must rise by the card's value once, both figures being in fen.
        EXPECT_EQ(balance() - before, card["value_fen"].get<int64_t>()) << "round " << round;
      });
}

TEST_F(Race, ABookingTimeIsTakenOnce) {
  // Twenty rounds need twenty different times. The first argument runs through 1 to 6 and the
  // second steps from 10 to 13: round 0 gives (1, 10), round 7 gives (2, 11) and round 19 gives
  // (2, 13).
  auto timeOf = [](int round) { return chinaTime(1 + round % 6, 10 + round / 6); };
  rounds([](int) {},
         [&](httplib::Client& c, int round, int) {
           return post(c, "api/add_to_order",
                       {{"goods_list", "subscribe_28_1"},
                        {"goods_id", "28"},
                        {"store_id", "10"},
                        {"username", "小甲"},
                        {"mobile_phone", "13800138000"},
                        {"subscribe_time", timeOf(round)},
                        {"order_price", "58.50"},
                        {"mode", "0"}});
         },
         [&](int round, const std::vector<json>& answers) {
           EXPECT_EQ(successes(answers), 1) << "round " << round;
           for (const auto& a : answers)
             if (code(a) != "1") {
               // The others must be refused for this one reason, so that an unrelated error cannot
               // pass for a lost race.
               EXPECT_EQ(code(a), "700001") << a.dump();
             } else {
               // Cancelled, so that the account's unpaid bookings at the shop stay within their bound.
               EXPECT_EQ(code(post("mapi/set_subscribe_order_by_orderid",
                                   {{"order_id", a["content"]["order_id"].get<std::string>()}, {"status", "2"}})),
                         "1");
             }
           // Counted after the cancelling, so a cancelled booking keeps its row here. A time used
           // in two rounds would be counted twice, which is why timeOf must not repeat.
           EXPECT_EQ(books.integer("SELECT COUNT(*) FROM booking_forms WHERE store_id = 10 AND subscribe_time = ?",
                                   {timeOf(round)}),
                     1);
         });
}

TEST_F(Race, AnOrderIsEvaluatedOnce) {
  std::string order;
  int64_t posts = 0;
  rounds(
      [&](int round) {
        order = "RACEDONE" + std::to_string(round);
        // Written straight into the books as paid in full and with mix_status 3, which spares each
        // round the payment and the visit before an evaluation.
        books.exec(
            "INSERT INTO deal_orders (order_id, user_id, coupons_id, store_id, order_title, order_fen, payed_fen, "
            "pay_fen, total_items_num, mix_status, create_time) SELECT ?, 1, id, store_id, coupons_name, ?, ?, ?, 1, "
            "3, '2026-12-20 10:00:00' FROM deals WHERE id = 9",
            {order, kDealFen, kDealFen, kDealFen});
        // An evaluation also adds a post of the user's, so her posts are counted beforehand and
        // must grow by one only.
        posts = books.integer("SELECT COUNT(*) FROM posts WHERE user_id = 1");
      },
      [&](httplib::Client& c, int, int) {
        return post(c, "mapi/create_new_evaluation",
                    {{"order_id", order},
                     {"image_grade", "5"},
                     {"server_grade", "4"},
                     {"effect_grade", "5"},
                     {"punctual_grade", "4"},
                     {"evaluation_content", "很满意"}});
      },
      [&](int round, const std::vector<json>& answers) {
        EXPECT_EQ(successes(answers), 1) << "round " << round;
        EXPECT_EQ(books.integer("SELECT COUNT(*) FROM evaluations WHERE order_id = ?", {order}), 1)
            << "round " << round;
        EXPECT_EQ(books.integer("SELECT COUNT(*) FROM posts WHERE user_id = 1") - posts, 1) << "round " << round;
      });
}

// The security question takes three tries a day, whether its answers verify it or reset the pay
// password with it, however many come at once; a reset past them is told so, not told it is wrong.
TEST_F(Race, SecurityAnswersAtOnceHaveTheDaysThreeTries) {
  // More clients than elsewhere: with only three tries to give out, 61 of the 64 must find them
  // gone.
  constexpr int kAnswers = 64;
  ASSERT_EQ(code(post("api/finance/password/issue/set",
                      {{"password", kPayPassword}, {"issue_no", "1"}, {"issue_password", "小花"}})),
            "1");
  // Kept to prove at the end that none of the resets changed the password.
  const std::string hash = books.row("SELECT hash FROM pay_passwords WHERE user_id = 1")["hash"].get<std::string>();
  // Gives back the tries and sets the day to -1, so every round starts with a full count although
  // all of them run on the same day.
  rounds([&](int) { books.exec("UPDATE user_issues SET tries = 0, try_day = -1 WHERE user_id = 1"); },
         [&](httplib::Client& c, int round, int) {
           // Even rounds verify and odd rounds reset, both with an answer other than the one set
           // above, so each request would use up a try.
           if (round % 2 == 0) return post(c, "api/finance/password/issue", {{"issue_password", "小草"}});
           return post(c, "api/finance/password/reset", {{"password", "654321"}, {"issue_password", "小草"}});
         },
         [&](int round, const std::vector<json>& answers) {
           // The counter stops at three and does not run on to 64: requests past the limit are not
           // counted as tries.
           EXPECT_EQ(books.integer("SELECT tries FROM user_issues WHERE user_id = 1"), 3) << "round " << round;
           // Which client gets which answer is chance, so the answers are counted by kind.
           std::multiset<std::string> seen;
           for (const auto& a : answers) {
             if (round % 2 == 0) {
               // Verifying answers with code 1 even when the security answer is wrong; the outcome
               // stands inside content, as err_code and the chances left.
               ASSERT_EQ(code(a), "1") << a.dump();
               seen.insert(lq::convert::describe(a["content"]["err_code"]) + " " +
                           lq::convert::describe(a["content"]["chance"]));
             } else {
               seen.insert(code(a) + " " + a.value("message", ""));
             }
           }
           if (round % 2 == 0) {
             // The first wrong answer leaves two chances and the second one. The third leaves none
             // and already reads as 91006, like the 61 after it, which makes 62.
             EXPECT_EQ(seen.count("91005 2"), 1u) << "round " << round;
             EXPECT_EQ(seen.count("91005 1"), 1u) << "round " << round;
             EXPECT_EQ(seen.count("91006 0"), size_t{kAnswers - 2}) << "round " << round;
           } else {
             // A reset reports its outcome as the answer's own code and words the third try
             // differently: all three are told the answer is wrong, and the remaining 61 that the
             // day's tries are used up.
             EXPECT_EQ(seen.count("91005 密保错误"), 3u) << "round " << round;
             EXPECT_EQ(seen.count("91006 密码输入次数过多，请明天再试"), size_t{kAnswers - 3}) << "round " << round;
           }
         },
         kAnswers);
  EXPECT_EQ(books.row("SELECT hash FROM pay_passwords WHERE user_id = 1")["hash"], hash) << "no reset went through";
}

}  // namespace
}  // namespace devtest
