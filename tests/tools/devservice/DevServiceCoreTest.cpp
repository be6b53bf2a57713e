// The service core: start, the signature, sessions, pictures and bad requests.
#include <httplib.h>
#include <set>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "devservice/Signature.h"
#include "devservice/Store.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Settings.h"
#include "lq/Convert.h"
#include "tools/devservice/DevServiceFixture.h"

namespace devtest {
namespace {

using DevServiceCore = DevServiceTest;

// Checks the groundwork of the service over local HTTP: starting, the port, signatures, sessions,
// stored data, pictures and placeholder pages. Ordinary requests go through the fixture's send(),
// while post() and plain HTTP clients are used where a test needs its own signature, address or
// response headers. Tests that restart the service keep its data directory, so they can read back
// what was written before the stop. This first test sets signing_key itself and then starts its
// own Server, expecting start() to fail with an error that names the setting.
TEST(DevServiceStart, RefusesWithoutSigningKeyAndSaysWhy) {
  kit::Settings::shared().setForTests("signing_key", "");
  devservice::Server server;
  devservice::Options o;
  o.dataDir = kit::fs::join(lqtest::sandboxRoot(), "data");
  o.log = [](const std::string&) {};
  EXPECT_FALSE(server.start(o));
  EXPECT_NE(server.error().find("signing_key"), std::string::npos) << server.error();
  EXPECT_FALSE(server.running());
}

TEST_F(DevServiceCore, ListensOnLoopbackAndLogsRequestsWithoutValues) {
  EXPECT_EQ(server.baseUrl(), "http://127.0.0.1:" + std::to_string(server.port()) + "/");
  // The address has to be the first thing logged, ahead of any request.
  EXPECT_EQ(log().at(0), "listening on " + server.baseUrl());
  login();
  auto lines = log();
  auto it = std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.rfind("POST /mapi/login 1 ", 0) == 0; });
  ASSERT_NE(it, lines.end());
  EXPECT_NE(it->find(" ms"), std::string::npos);
  for (const auto& l : lines) {
    // The search starts at "POST". A line without it gives npos as the start, where nothing can be
    // found, so only request lines are examined for the password.
    EXPECT_EQ(l.find(devservice::Server::kSamplePassword, l.find("POST")), std::string::npos) << l;
    // Not even the field name may appear, which also rules out a logged form or cookie that
    // carries one.
    EXPECT_EQ(l.find("session"), std::string::npos) << l;
  }
}

// A second service, of this process or another, cannot listen on a port one already listens on:
// it would take some of its connections.
TEST_F(DevServiceCore, APortTakenIsRefusedToAnotherService) {
  devservice::Server second;
  auto o = options();
  // A directory of its own, so that the port is the one thing the two services compete for.
  o.dataDir = kit::fs::join(lqtest::sandboxRoot(), "second-data");
  o.port = server.port();
  EXPECT_FALSE(second.start(o));
  // The error has to name the port, so that the user can tell which one is taken.
  EXPECT_NE(second.error().find(std::to_string(server.port())), std::string::npos) << second.error();
  EXPECT_FALSE(second.running());
  login();  // the first still answers
}

}  // namespace
}  // namespace devtest

namespace devtest {
namespace {

// A raw request with a signature of the caller's making, for what the request road never sends.
struct Raw {
  // Stays 0 when no answer came, which is different from any HTTP status.
  int status = 0;
  json body;
  std::string bytes;
};
Raw post(const devservice::Server& server, const std::string& path, const std::string& body,
         const std::string& contentType, const httplib::Headers& headers) {
  httplib::Client client("127.0.0.1", server.port());
  auto res = client.Post(("/" + path).c_str(), headers, body, contentType.c_str());
  Raw r;
  if (!res) return r;
  r.status = res->status;
  r.bytes = res->body;
  // Parsing without exceptions: a body that is not JSON gives a discarded value, and bytes still
  // holds the text for the failure message.
  r.body = json::parse(res->body, nullptr, false);
  return r;
}
// The signature covers the signing key and the names of the form fields, not their values. A test
// can therefore get a wrong one by changing the key or leaving out a name.
std::string signatureOf(const std::string& key, std::vector<std::string> keys) {
  return devservice::signature::md5(devservice::signature::source(key, std::move(keys)));
}

TEST_F(DevServiceCore, LikesCommentsAndSessionsSurviveARestartAndLogoutEndsTheSession) {
  json content = login();
  ASSERT_TRUE(content.contains("session_id"));
  EXPECT_EQ(content["user_id"], 1);

  auto before = send("mapi/get_post_info", {{"post_id", "5"}});
  ASSERT_EQ(before.successes, 1) << before.response.dump();
  // The counts are read first and compared as differences, so the test does not rely on the seed's
  // numbers.
  int64_t likes = before.response["content"]["like_num"];
  int64_t comments = before.response["content"]["comment_num"];

  // Removes a like that may already be there, so that the like that follows is a real change. Its
  // own result does not matter.
  send("mapi/unlike_action", {{"user_id", "1"}, {"post_id", "5"}});
  auto liked = send("mapi/like_action", {{"user_id", "1"}, {"post_id", "5"}});
  ASSERT_EQ(liked.successes, 1) << liked.response.dump();
  // The text holds a quote and an SQL statement. It has to come back character for character,
  // which it would not if it were pasted into a query.
  auto commented = send("mapi/create_comment", {{"post_id", "5"},
                                                {"discuss_comment_id", "0"},
                                                {"comment_type", "1"},
                                                {"comment_content", "好看！'); DROP TABLE posts; --"},
                                                {"comment_source", 3}});
  ASSERT_EQ(commented.successes, 1) << commented.response.dump();
  int64_t floor = commented.response["content"]["id"];
  // The reply names the first comment's id, where a comment on the post itself has 0.
  auto replied = send("mapi/create_comment", {{"post_id", "5"},
                                              {"discuss_comment_id", std::to_string(floor)},
                                              {"comment_type", "2"},
                                              {"comment_content", "谢谢"}});
  ASSERT_EQ(replied.successes, 1) << replied.response.dump();

  // Run before and after the restart with the same expectations, so whatever was held only in
  // memory would show up as a difference.
  auto readBack = [&] {
    auto detail = send("mapi/get_post_info", {{"post_id", "5"}});
    ASSERT_EQ(detail.successes, 1) << detail.response.dump();
    EXPECT_EQ(detail.response["content"]["isLiked"], 1);
    // Not an exact number: if the user had liked the post already, 10 goes to 9 and back to 10; if
    // not, 10 becomes 11.
    EXPECT_GE(detail.response["content"]["like_num"].get<int64_t>(), likes);
    // The comment and the reply both count.
    EXPECT_EQ(detail.response["content"]["comment_num"], comments + 2);
    auto list = send("mapi/get_comments", {{"post_id", "5"}, {"is_new", "1"}, {"page_index", 0}, {"page_size", 11}});
    // Without this flag a list that lacks the comment would pass, as the checks in the loop would
    // not run.
    bool found = false;
    for (const auto& c : list.response["content"]) {
      if (c["comment_info"]["id"] != floor) continue;
      found = true;
      EXPECT_EQ(c["comment_info"]["comment_content"], "好看！'); DROP TABLE posts; --");
      EXPECT_EQ(c["user_info"]["user_id"], 1);
      // The reply is nested under its comment and is not an entry of its own there.
      ASSERT_EQ(c["comment_info"]["children"].size(), 1u);
      EXPECT_EQ(c["comment_info"]["children"][0]["comment_info"]["comment_content"], "谢谢");
      EXPECT_EQ(c["comment_info"]["children"][0]["discuss_user_info"]["user_id"], 1);
    }
    EXPECT_TRUE(found) << list.response.dump();
  };
  readBack();

  ASSERT_TRUE(restart()) << server.error();
  readBack();  // the same session still names the user after the restart

  EXPECT_EQ(send("mapi/logout", {{"device_type", "iOS"}}).successes, 1);
  // The application still holds the old session id, so this request carries a session that has
  // ended: 1001. With no session at all, further down, the code is 1000.
  auto after = send("mapi/check_account_info");
  EXPECT_EQ(after.failures, 1);
  EXPECT_EQ(codeOf(after), "1001");
  ASSERT_TRUE(after.error.has_value());
  // The code reaches the caller twice: as text in the response and as a number in the error.
  EXPECT_EQ(after.error->code, 1001);

  GlobalDataModel::sharedInstance()->setUserSession(std::nullopt);
  EXPECT_EQ(codeOf(send("mapi/check_account_info")), "1000");  // the cookie carries "(null)"
}

TEST_F(DevServiceCore, SignatureIsCheckedOverTheFormKeys) {
  const std::string key = lqtest::kSigningKey;
  const std::string form = "post_id=3&api_ver=2.3&lq_dt=dev";
  // These have to be the names in the form above, because the service works out the signature from
  // the form it receives.
  const std::vector<std::string> keys = {"post_id", "api_ver", "lq_dt"};
  // Each refused case departs from the right one in a single respect, so its name tells what was
  // noticed.
  struct Case {
    const char* name;
    httplib::Headers headers;
    bool accepted;
  } cases[] = {
      {"right", {{"signature", signatureOf(key, keys)}}, true},
      {"wrong key", {{"signature", signatureOf("another key of thirty letters!", keys)}}, false},
      {"a key left out", {{"signature", signatureOf(key, {"post_id", "api_ver"})}}, false},
      {"no header", {}, false},
      {"not hexadecimal", {{"signature", "zz"}}, false},
  };
  for (const auto& c : cases) {
    auto r = post(server, "mapi/get_post_info", form, "application/x-www-form-urlencoded", c.headers);
    // A refused signature is still HTTP 200; the refusal is in the body's code, "403".
    ASSERT_EQ(r.status, 200) << c.name;
    EXPECT_EQ(r.body["code"] == "1", c.accepted) << c.name << ": " << r.bytes;
    if (!c.accepted) {
      EXPECT_EQ(r.body["code"], "403") << c.name;
      EXPECT_FALSE(r.body["msg"].get<std::string>().empty()) << c.name;
    }
  }
}

TEST(DevServiceSignature, ASignedFormEncodesItsFieldsInOrderAndSignsTheirKeys) {
  // A space becomes %20 and not a plus, the two bytes of é are escaped one by one, ~ stays as it
  // is, and an empty value keeps its name and equals sign. The signature is taken over the plain
  // name a[], not its escaped form.
  const auto form = devservice::signature::signedForm("k", {{"b", "1 2"}, {"a[]", "x&y~\xC3\xA9"}, {"c", ""}});
  EXPECT_EQ(form.body, "b=1%202&a%5B%5D=x%26y~%C3%A9&c=");
  EXPECT_EQ(form.signature, signatureOf("k", {"b", "a[]", "c"}));
}

TEST_F(DevServiceCore, PicturesAreServedAtTheSizeAsked) {
  // An address is the picture's id, width and height. The proportions need not be the photo's: p11
  // is served at 300 by 300 and at 100 by 40. An unknown id, a side of 0 or 4097, a missing height
  // and letters for numbers get 404.
  struct Case {
    std::string address;
    int status;
    int width, height;
  } cases[] = {
      {"p11_300_300", 200, 300, 300}, {"p11_100_40", 200, 100, 40}, {"u01_1000_1000", 200, 1000, 1000},
      {"nothere_300_300", 404, 0, 0}, {"p11_0_300", 404, 0, 0},     {"p11_300_4097", 404, 0, 0},
      {"p11_300", 404, 0, 0},         {"p11_a_b", 404, 0, 0},
  };
  httplib::Client client("127.0.0.1", server.port());
  for (const auto& c : cases) {
    auto res = client.Get(("/image/getimage/" + c.address).c_str());
    ASSERT_TRUE(res) << c.address;
    EXPECT_EQ(res->status, c.status) << c.address;
    if (c.status != 200) continue;
    EXPECT_EQ(res->get_header_value("Content-Type"), "image/jpeg");
    // The Mat borrows the response's bytes without copying, so res has to live until decoding is
    // done. Decoding shows the picture's real size.
    cv::Mat picture =
        cv::imdecode(cv::Mat(1, static_cast<int>(res->body.size()), CV_8UC1, res->body.data()), cv::IMREAD_COLOR);
    EXPECT_EQ(picture.cols, c.width) << c.address;
    EXPECT_EQ(picture.rows, c.height) << c.address;
  }
}

TEST_F(DevServiceCore, APhotoShownMirroredOrCloserIsServedAsThatPartOfItTurned) {
  httplib::Client client("127.0.0.1", server.port());
  // Gives an empty Mat when the picture is not served, which the ASSERTs below catch before any
  // comparison.
  auto fetch = [&](const std::string& address) {
    auto res = client.Get(("/image/getimage/" + address).c_str());
    if (!res || res->status != 200) return cv::Mat();
    return cv::imdecode(cv::Mat(1, static_cast<int>(res->body.size()), CV_8UC1, res->body.data()), cv::IMREAD_COLOR);
  };
  // The mean difference of the first colour channel, from 0 for equal pictures to 255. Both
  // pictures need the same size, or absdiff throws.
  auto differs = [](const cv::Mat& a, const cv::Mat& b) {
    cv::Mat d;
    cv::absdiff(a, b, d);
    return cv::mean(d)[0];
  };
  // The sample photo p12 is 384 × 512; its closer framing the part round its nails.
  const cv::Mat photo = fetch("p12_384_512"), mirrored = fetch("p12m_384_512");
  ASSERT_FALSE(photo.empty());
  ASSERT_FALSE(mirrored.empty());
  cv::Mat turned;
  // Flip code 1 swaps left and right.
  cv::flip(photo, turned, 1);
  // JPEG loses detail, so the pictures are close and not equal. The lower bound on the next check
  // shows that the photo is uneven enough for mirroring to be seen at all.
  EXPECT_LT(differs(mirrored, turned), 6);
  EXPECT_GT(differs(mirrored, photo), 20) << "not the photo as it is";
  // The part to compare is read from the seed, so the test follows a changed cut. An unreadable
  // file gives an empty object, and the ASSERT below stops the test.
  const json seed = json::parse(
      kit::fs::readFile(std::string(LACQUER_SOURCE_DIR) + "/tools/devservice/seed/seed.json").value_or("{}"));
  json cut;
  for (const auto& p : seed["pictures"])
    if (p["id"] == "p12c") cut = p;
  ASSERT_TRUE(cut.is_object());
  const auto r = cut["cut"];
  // The cut is x, y, width and height. Asking for the picture at the cut's own size keeps scaling
  // out of the comparison.
  const cv::Mat closer = fetch("p12c_" + std::to_string(r[2].get<int>()) + "_" + std::to_string(r[3].get<int>()));
  ASSERT_FALSE(closer.empty());
  EXPECT_EQ(cut["width"], r[2]);
  EXPECT_LT(differs(closer, photo(cv::Rect(r[0].get<int>(), r[1].get<int>(), r[2].get<int>(), r[3].get<int>()))), 6);
}

TEST_F(DevServiceCore, QrPicturesAreServedUnderTheImageBase) {
  // Addressed as the application builds them: the URL table's image base (not the service's
  // root), "image/qrcode", the kind's letter and its code.
  const std::string base = json::parse(server.environmentJson())["onLineImageApi"].get<std::string>();
  const std::string root = "http://127.0.0.1:" + std::to_string(server.port());
  ASSERT_EQ(base.rfind(root, 0), 0u);
  // What is left of the base begins and ends with a slash, so the rest of the path is added
  // without one.
  const std::string path = base.substr(root.size()) + "image/qrcode/";
  ASSERT_NE(path, "/image/qrcode/") << "the image base is not the root";
  // U2 needs its size in the address and gets no picture without one, while the S, T and Y codes
  // are served at 400 when none is given. An unknown shop, a code that is no number and an unknown
  // letter give none.
  struct Case {
    std::string code;
    int side;  // 0: no picture
  } cases[] = {
      {"U2_400_400", 400}, {"U2_200_200", 200}, {"S1", 400}, {"T80231456", 400}, {"Y80230031", 400},
      {"S999", 0},         {"Sx", 0},           {"U2", 0},   {"X1", 0},
  };
  httplib::Client client("127.0.0.1", server.port());
  // Holds the bytes of the pictures seen so far; inserting the same bytes again fails, which would
  // mean two codes share a picture. U2 at 400 and at 200 count as different.
  std::set<std::string> pictures;
  for (const auto& c : cases) {
    auto res = client.Get((path + c.code).c_str());
    ASSERT_TRUE(res) << c.code;
    if (c.side == 0) {
      // No picture: a refusal of the route, or the service's answer for a path it does not know.
      EXPECT_NE(res->get_header_value("Content-Type"), "image/png") << c.code;
      continue;
    }
    EXPECT_EQ(res->status, 200) << c.code;
    EXPECT_EQ(res->get_header_value("Content-Type"), "image/png") << c.code;
    cv::Mat picture =
        cv::imdecode(cv::Mat(1, static_cast<int>(res->body.size()), CV_8UC1, res->body.data()), cv::IMREAD_GRAYSCALE);
    EXPECT_EQ(picture.cols, c.side) << c.code;
    EXPECT_EQ(picture.rows, c.side) << c.code;
    EXPECT_TRUE(pictures.insert(res->body).second) << c.code << ": each code its own picture";
  }
}

TEST_F(DevServiceCore, PagesOfTheUrlTableAnswerAPlaceholderPage) {
  json env = json::parse(server.environmentJson());
  // The size of the table is fixed here, so an address added to it or removed needs this number
  // changed.
  EXPECT_EQ(env.size(), 21u);
  httplib::Client client("127.0.0.1", server.port());
  for (const char* key :
       {"onLineShare", "onLineShareRed", "onLineSignStore", "onLineCouponsDetailUrl", "collectGoods"}) {
    std::string address = env[key].get<std::string>();
    // An address that ends in an equals sign expects an id after it; any would do for a
    // placeholder page.
    if (address.back() == '=') address += "7";
    ASSERT_EQ(address.rfind(server.baseUrl(), 0), 0u) << key;
    // The client already knows host and port and takes a path. The base address ends in a slash,
    // so one is put back in front.
    auto res = client.Get(("/" + address.substr(server.baseUrl().size())).c_str());
    ASSERT_TRUE(res) << key;
    EXPECT_EQ(res->status, 200) << key;
    // Just the beginning is compared, as a character set may follow the type.
    EXPECT_EQ(res->get_header_value("Content-Type").rfind("text/html", 0), 0u) << key;
  }
}

TEST_F(DevServiceCore, AnOlderDataFileGainsTheNewTablesAndSeedRowsLosingNothing) {
  login();
  auto created = send("mapi/new_post", {{"post_content", "留下来"}, {"images", "p11"}});
  ASSERT_EQ(created.successes, 1) << created.response.dump();
  // The service has to let go of its data file before the test opens the same file itself.
  server.stop();
  {
    // A file from before the nail designs were served.
    devservice::Store store;
    ASSERT_TRUE(store.open(kit::fs::join(options().dataDir, "devservice.sqlite")));
    // The table goes together with the row that records its seeding; with that row left, the
    // restart would find the nails part marked as already filled.
    store.exec("DROP TABLE styles; DELETE FROM seeded WHERE part = 'nails'");
  }
  ASSERT_TRUE(restart());
  // The table has to be both created again and filled, as an empty one would also answer the
  // request.
  auto styles = send("mapi/get_style_list", {{"timestamp", 0}});
  EXPECT_GE(styles.response["content"].size(), 5u) << styles.response.dump();
  auto kept = send("mapi/get_post_info", {{"post_id", created.response["content"]["post_id"]}});
  EXPECT_EQ(kept.response["content"]["post_content"], "留下来");
  EXPECT_EQ(codeOf(send("mapi/check_account_info")), "1") << "the session outlived the restart";
}

TEST_F(DevServiceCore, ResetStartsAfreshAndLeavesOtherFilesAlone) {
  login();
  auto created = send("mapi/new_post", {{"post_content", "会被清掉"}, {"images", "p11"}});
  ASSERT_EQ(created.successes, 1) << created.response.dump();
  // A file in the data directory that the service did not write; a reset must not simply empty the
  // directory.
  std::string other = kit::fs::join(options().dataDir, "notes.txt");
  ASSERT_TRUE(kit::fs::writeFileAtomic(other, "mine"));
  // restart() lets the caller change the options before the start; reset is set for this one
  // start.
  ASSERT_TRUE(restart([](devservice::Options& o) { o.reset = true; }));
  EXPECT_EQ(codeOf(send("mapi/get_post_info", {{"post_id", created.response["content"]["post_id"]}})), "9404");
  EXPECT_EQ(codeOf(send("mapi/check_account_info")), "1001") << "sessions went with the data";
  EXPECT_EQ(kit::fs::readFile(other), "mine");
  // A full first page shows that the seed was loaded again after the old data went.
  EXPECT_EQ(
      send("mapi/get_hot_shows", {{"theme_id", 0}, {"page_index", 0}, {"page_size", 12}}).response["content"].size(),
      12u);
}

}  // namespace
}  // namespace devtest
