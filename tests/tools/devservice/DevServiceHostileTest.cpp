// Hostile clients: requests built to cost the service memory, workers or someone else's data get
// a bounded answer, and the service goes on serving everyone else.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <gif_lib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <thread>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "devservice/Connections.h"
#include "devservice/Service.h"
#include "devservice/Signature.h"
#include "devservice/Store.h"
#include "tools/devservice/DevServiceFixture.h"

namespace devtest {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Binds a client socket to a loopback address of its own (any of 127.0.0.0/8 reaches the service).
void bindTo(int fd, const char* address) {
  // The port stays zero from the braces, so the system picks a free one and just the address is
  // fixed. This has to run before connect, which would otherwise choose the source address itself.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  ::inet_pton(AF_INET, address, &a.sin_addr);
  EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << address;
}

// The requests go to the service's port over httplib or plain sockets, so a test decides on every
// header, signature and byte itself. The helpers give back the parsed answer, code() reduces it to
// the text the tests compare, and expectServing() closes many of the tests by asking for something
// ordinary.
class Hostile : public DevServiceTest {
 protected:
  // A signed url-encoded POST, sent as any client may send it.
  json post(const std::string& path, const Fields& fields, const std::string& session = "") {
    // The signature and the body come out of the same call, so the header belongs to exactly the
    // fields that are sent.
    const auto form = devservice::signature::signedForm(lqtest::kSigningKey, fields);
    httplib::Headers headers = {{"signature", form.signature}};
    if (!session.empty()) headers.emplace("Cookie", "sessionid=" + session);
    auto res = client().Post(("/" + path).c_str(), headers, form.body, "application/x-www-form-urlencoded");
    // A request without an answer gives a null json, and a body that does not parse gives a
    // discarded one instead of an exception. Neither is an object, so code() reports both as "no
    // answer" and the comparison fails with a readable text.
    if (!res) return json();
    return json::parse(res->body, nullptr, false);
  }
  static std::string code(const json& answer) {
    return answer.is_object() ? lq::convert::describe(answer.value("code", json())) : "no answer";
  }
  std::string signIn(const std::string& account = devservice::Server::kSampleAccount,
                     const std::string& password = devservice::Server::kSamplePassword) {
    json a = post("mapi/login", {{"username", account}, {"password", password}});
    // The content of the answer must be an object, since value() throws on anything else. An
    // object without a session id gives "", which GuessingIsLimited treats as a failed login.
    return a.is_object() ? a["content"].value("session_id", "") : "";
  }
  httplib::Client& client() {
    // The client is made on first use and kept for the test. Its timeouts bound a request that
    // gets no answer: post() then returns a null json after 30 s instead of hanging.
    if (!client_) {
      client_ = std::make_unique<httplib::Client>("127.0.0.1", server.port());
      client_->set_read_timeout(30, 0);
      client_->set_write_timeout(30, 0);
    }
    return *client_;
  }
  // The service still answers a plain list request.
  void expectServing(const std::string& after) {
    json a = post("mapi/get_hot_shows", {{"page_index", "0"}, {"page_size", "12"}});
    EXPECT_EQ(code(a), "1") << "after " << after;
  }
  // A plain socket to the service, from another loopback address when asked.
  int connectRaw(const char* from = nullptr) {
    // The descriptor belongs to the caller, who closes it. Sockets that pass no address connect
    // from the loopback address the system chooses, so the service sees them as one client.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (from) bindTo(fd, from);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(server.port()));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // A recv that gets nothing for 10 s fails, which is what ends the loop in readAnswer on a
    // connection the service keeps open.
    timeval tv{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return fd;
  }
  static bool sendAll(int fd, const std::string& bytes) {
    // send may take a part of the bytes, so the loop goes on from `at`. MSG_NOSIGNAL makes a
    // connection closed by the service an error here rather than a SIGPIPE that would end the
    // whole test process; false means that not all bytes were handed over.
    size_t at = 0;
    while (at < bytes.size()) {
      ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
      if (n <= 0) return false;
      at += static_cast<size_t>(n);
    }
    return true;
  }
  // What the service answers on the socket until it closes it or 10 s pass.
  static std::string readAnswer(int fd) {
    std::string out;
    char buf[4096];
    // A result of 0 is an orderly close and a negative one a timeout or a reset. In each case the
    // bytes that came before it are returned, so a caller has to check what it got.
    for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) out.append(buf, static_cast<size_t>(n));
    return out;
  }

  // An upload as the application sends one: multipart, signed over no keys.
  json upload(const std::string& bytes) {
    // The signature is computed over an empty list of fields, so it is the same for every picture
    // and says nothing about the bytes sent.
    httplib::MultipartFormDataItems items = {{"image", bytes, "a.png", "image/png"}};
    httplib::Headers headers = {
        {"signature", devservice::signature::md5(devservice::signature::source(lqtest::kSigningKey, {}))}};
    auto res = client().Post("/mapi/postimage", headers, items);
    return res ? json::parse(res->body, nullptr, false) : json();
  }

  // Registers the mobile number with the password; the session of its first login.
  std::string registered(const std::string& mobile, const std::string& password) {
    // Three requests that depend on each other: ask for a code, register with it, log in. The code
    // asked for here counts towards the number's rate, which
    // ANewCodeGivesNoNewGuessesAndCodesHaveARate includes in its sum.
    EXPECT_EQ(code(post("mapi/send_reg_code", {{"mobilephone", mobile}})), "1");
    json r = post("mapi/register", {{"username", mobile}, {"password1", password}, {"vcode", "246810"}});
    EXPECT_EQ(code(r), "1") << r.dump();
    return signIn(mobile, password);
  }
  // The user a session names, "" when it names none.
  std::string userOf(const std::string& session) {
    // The result is the mobile number of the account. For a session the service no longer takes it
    // is "ended " and the answer's code, such as "ended 1001", so that a comparison also shows why
    // the session was refused.
    json a = post("mapi/check_account_info", {}, session);
    return code(a) == "1" ? a["content"].value("mobilephone", "?") : "ended " + code(a);
  }

  std::unique_ptr<httplib::Client> client_;
};

// The most memory this process has held since the mark was last reset, in bytes.
int64_t peakMemory() {
  // Linux gives the peak as a line such as "VmHWM:    2048 kB". substr(6) drops the label, stoll
  // skips the blanks and stops at the unit, and the factor turns 2048 into 2097152 bytes. Without
  // such a line the result is 0.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
  return 0;
}
void resetPeakMemory() {
  // Writing 5 to this file sets the peak back to what the process holds now. Without it, an
  // earlier and higher peak would hide growth that stays beneath it.
  std::ofstream("/proc/self/clear_refs") << "5";
}

TEST_F(Hostile, NestedJsonInAListFieldIsRefusedAndTheServiceGoesOn) {
  const std::string session = signIn();
  // The update and comment cases below need a post that exists and belongs to the session, so that
  // the nested list is what is wrong with them.
  json created = post("mapi/new_post", {{"post_content", "mine"}, {"images", "p11"}}, session);
  ASSERT_EQ(code(created), "1") << created.dump();
  const std::string postId = lq::convert::describe(created["content"]["post_id"]);
  // The brackets are balanced, so this text is well-formed JSON and its depth alone can be the
  // reason to refuse it.
  const std::string pastLimit = std::string(257, '[') + std::string(257, ']');
  const std::string deep = std::string(20000, '[');  // unbalanced and far past the limit
  struct Case {
    std::string path;
    Fields fields;
  } cases[] = {
      {"mapi/new_post", {{"post_content", "x"}, {"images", deep}}},
      {"mapi/new_post", {{"post_content", "x"}, {"images", pastLimit}}},
      {"mapi/new_post", {{"post_content", "x"}, {"image_ids", pastLimit}}},
      {"mapi/new_post", {{"post_content", "x"}, {"images", "p11"}, {"tags", pastLimit}}},
      {"mapi/new_post", {{"post_content", "x"}, {"images", "p11"}, {"tags", "[[\"a\"]]"}}},
      {"mapi/new_post", {{"post_content", "{\"title\":" + pastLimit + "}"}, {"images", "p11"}}},
      {"mapi/create_post", {{"post_content", "x"}, {"post_image", pastLimit}}},
      {"mapi/create_post", {{"post_content", "x"}, {"post_image", "p11"}, {"post_theme", deep}}},
      {"mapi/update_post", {{"post_id", postId}, {"post_theme", pastLimit}}},
      {"mapi/create_comment",
       {{"post_id", postId}, {"discuss_comment_id", "0"}, {"comment_content", "hi"}, {"images", pastLimit}}},
  };
  // A plain request follows each refusal, so a case that brings the service down is reported under
  // its own path and not under that of the next case.
  for (const auto& c : cases) {
    json a = post(c.path, c.fields, session);
    EXPECT_EQ(code(a), "9505") << c.path << " " << c.fields.back().first << ": " << a.dump().substr(0, 200);
    expectServing(c.path);
  }
  // A list within the limit is read as before.
  EXPECT_EQ(code(post("mapi/new_post", {{"post_content", "x"}, {"images", "[\"p11\"]"}, {"tags", "[\"a\"]"}}, session)),
            "1");
}

TEST_F(Hostile, AnUploadSignatureOpensUploadsOnly) {
  const std::string session = signIn();
  json created = post("mapi/new_post", {{"post_content", "keep me"}, {"images", "p11"}}, session);
  ASSERT_EQ(code(created), "1");
  const std::string postId = lq::convert::describe(created["content"]["post_id"]);
  // A multipart body signed as an upload (over no keys) whose text part names the post.
  httplib::MultipartFormDataItems items = {{"post_id", postId, "", ""}};
  // The signature is a genuine one for uploads and the session is that of the post's owner, so
  // nothing but the reach of the signature stands between this request and the post.
  httplib::Headers headers = {
      {"signature", devservice::signature::md5(devservice::signature::source(lqtest::kSigningKey, {}))},
      {"Cookie", "sessionid=" + session}};
  auto res = client().Post("/mapi/delete_post", headers, items);
  ASSERT_TRUE(res);
  EXPECT_EQ(code(json::parse(res->body, nullptr, false)), "9505") << res->body;
  // The refusal alone does not prove that nothing was deleted, so the post is asked for again with
  // a properly signed request.
  EXPECT_EQ(code(post("mapi/get_post_info", {{"post_id", postId}})), "1") << "the post is still there";
}

TEST_F(Hostile, ARequestCostsNoMoreThanItsLimits) {
  {  // 200 KB of header lines: refused before they are all read.
    int fd = connectRaw();
    std::string head = "GET /mapi/get_hot_shows HTTP/1.1\r\nHost: x\r\n";
    // Each line is 104 to 107 bytes long: a name of 10 to 13, the separator, 90 letters and the
    // line end. Two thousand of them make about 213,000 bytes.
    for (int i = 0; i < 2000; ++i) head += "X-Filler-" + std::to_string(i) + ": " + std::string(90, 'a') + "\r\n";
    // The result of sendAll is left alone, because the service may answer and close before it has
    // taken the whole head.
    sendAll(fd, head + "\r\n");
    EXPECT_NE(readAnswer(fd).find(" 431 "), std::string::npos);
    ::close(fd);
  }
  {  // 300 header lines of a few bytes each.
    int fd = connectRaw();
    std::string head = "GET /mapi/get_hot_shows HTTP/1.1\r\n";
    // These lines are 7 to 9 bytes long, some 2600 bytes together, so it is their number that gets
    // the head refused and not its size.
    for (int i = 0; i < 300; ++i) head += "X" + std::to_string(i) + ": a\r\n";
    sendAll(fd, head + "\r\n");
    EXPECT_NE(readAnswer(fd).find(" 431 "), std::string::npos);
    ::close(fd);
  }
  expectServing("large heads");
  {  // A chunked body past the body limit: the service stops reading it.
    int fd = connectRaw();
    sendAll(fd,
            "POST /mapi/postimage HTTP/1.1\r\nHost: x\r\nContent-Type: application/octet-stream\r\n"
            "Transfer-Encoding: chunked\r\n\r\n");
    // The chunk size is hexadecimal: 100000 stands for 1048576 bytes, the 0x100000 letters that
    // follow it.
    const std::string chunk = "100000\r\n" + std::string(0x100000, 'z') + "\r\n";
    // This counts the payload handed to the system, whose buffers take some of it after the
    // service has stopped reading. It may therefore exceed the service's limit; what matters is
    // that a send fails before 64 MB have gone.
    size_t sent = 0;
    while (sent < size_t{64} * 1024 * 1024 && sendAll(fd, chunk)) sent += 0x100000;
    EXPECT_LT(sent, size_t{64} * 1024 * 1024) << "the whole chunked body was read";
    ::close(fd);
  }
  expectServing("a large chunked body");
  {  // 888 byte ranges of a picture: one answer of the whole picture.
    auto whole = client().Get("/image/getimage/p11_100_100");
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->status, 200);
    // Every range asks for the whole picture, so an answer that served them one by one would be
    // 888 times its size. The status 200 and the length of the plain answer show that the header
    // was passed over.
    std::string ranges = "bytes=0-";
    for (int i = 1; i < 888; ++i) ranges += ",0-";
    auto res = client().Get("/image/getimage/p11_100_100", {{"Range", ranges}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body.size(), whole->body.size());
  }
}

TEST_F(Hostile, SlowAndIdleClientsDoNotStarveTheOthers) {
  // Sixteen connections that trickle a head one line at a time, and sixteen kept-alive
  // connections that sent one request and wait.
  std::vector<int> slow, idle;
  // The request line goes out without the blank line that ends a head, so the service has to keep
  // waiting for more from each of these connections.
  for (int i = 0; i < 16; ++i) {
    int fd = connectRaw();
    sendAll(fd, "GET /mapi/get_hot_shows HTTP/1.1\r\n");
    slow.push_back(fd);
  }
  for (int i = 0; i < 16; ++i) {
    int fd = connectRaw();
    sendAll(fd, "GET /mapi/app_config HTTP/1.1\r\nHost: x\r\n\r\n");
    char buf[512];
    // Reading a part of the answer proves that the request was served, so from here on the
    // connection is truly idle rather than still waiting for its turn.
    EXPECT_GT(::recv(fd, buf, sizeof buf, 0), 0);
    idle.push_back(fd);
  }
  std::atomic<bool> done{false};
  std::thread trickle([&] {
    for (int line = 0; !done; ++line) {
      // A connection the service has closed makes sendAll return false, which is of no interest
      // here; the remaining ones go on with their trickle.
      for (int fd : slow) sendAll(fd, "X-Slow-" + std::to_string(line) + ": 1\r\n");
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
  });
  for (int i = 0; i < 3; ++i) {
    auto start = std::chrono::steady_clock::now();
    expectServing("slow clients");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  }
  // The thread must have ended before the sockets are closed. Otherwise it could write to a
  // descriptor number that the system has already given to something else.
  done = true;
  trickle.join();
  for (int fd : slow) ::close(fd);
  for (int fd : idle) ::close(fd);
}

// A head that does not end by its deadline, and a connection that waits past its idle time, are
// closed; a request in time is answered.
TEST(Connections, SlowHeadsAndIdleConnectionsAreClosedAtTheirDeadlines) {
  // The deadlines are half a second, far below the 3 s the assertions allow and the 5 s or so that
  // closedAfter watches, so a loaded machine does not blur the difference.
  devservice::ConnectionLimits limits;
  limits.headSeconds = 0.5;
  limits.idleSeconds = 0.5;
  limits.bodyBytes = 1024;
  devservice::ConnectionServer http(limits);
  http.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
  const int port = http.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  // The order is handlers, bind, begin, then listening on a thread of its own; the end of the test
  // undoes it with stop, join and end. Served::start and its TearDown follow the same order.
  http.begin();
  std::thread listening([&] { http.listen_after_bind(); });
  for (int i = 0; i < 5000 && !http.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  auto connected = [&] {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    timeval tv{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return fd;
  };
  // The seconds until the service closes the socket while `feed` keeps sending every 100 ms.
  auto closedAfter = [](int fd, const std::function<void(int)>& feed) {
    // There are 50 rounds of up to 100 ms, so a socket that is not closed gives about 5 s, which
    // fails the bound of 3 s. After poll has reported something, a recv of 0 or less means closed
    // or reset, while bytes that arrive let the rounds go on.
    auto start = std::chrono::steady_clock::now();
    char buf[256];
    for (int round = 0; round < 50; ++round) {
      feed(round);
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 100) > 0 && ::recv(fd, buf, sizeof buf, MSG_DONTWAIT) <= 0) break;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  int slow = connected();
  // The first round sends the request line and each later one another header line, never the blank
  // line, so the head keeps growing without an end.
  double slowClosed = closedAfter(slow, [slow](int round) {
    std::string line = round == 0 ? "GET /ok HTTP/1.1\r\n" : "X-Line-" + std::to_string(round) + ": 1\r\n";
    ::send(slow, line.data(), line.size(), MSG_NOSIGNAL);
  });
  // The lower bound tells a close at the deadline of 0.5 s from a connection turned away at once;
  // the upper one shows that new lines do not extend the deadline.
  EXPECT_GT(slowClosed, 0.4);
  EXPECT_LT(slowClosed, 3.0) << "a head one line at a time is held past its deadline";
  int idle = connected();
  EXPECT_LT(closedAfter(idle, [](int) {}), 3.0) << "an idle connection is held past its idle time";
  httplib::Client client("127.0.0.1", port);
  auto res = client.Get("/ok");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "ok");
  ::close(slow);
  ::close(idle);
  http.stop();
  listening.join();
  http.end();
}

TEST_F(Hostile, APictureSizeCostsBoundedMemoryWhateverItsShape) {
  // A long thin picture asked for at a tall size: scaled whole before it is cut, it would need
  // gigabytes.
  std::vector<uchar> png;
  ASSERT_TRUE(cv::imencode(".png", cv::Mat(128, 8192, CV_8UC3, cv::Scalar(40, 90, 200)), png));
  json up = upload(std::string(png.begin(), png.end()));
  ASSERT_EQ(code(up), "1") << up.dump();
  const std::string id = up["content"]["file_id"];
  // The upload itself decodes a picture, so the peak is reset after it and the difference below
  // covers the making of the size alone.
  resetPeakMemory();
  const int64_t before = peakMemory();
  // To fill 1 × 4096 from a picture 128 high, the height grows 32 times. Scaled whole, the picture
  // would be 262144 × 4096 pixels of three bytes, about 3.2 GB, of which a single column is kept.
  auto res = client().Get(("/image/getimage/" + id + "_1_4096").c_str());
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200);
  // The answer is decoded again because its status says nothing about the sides of the picture
  // that was served.
  cv::Mat served =
      cv::imdecode(cv::Mat(1, static_cast<int>(res->body.size()), CV_8UC1, res->body.data()), cv::IMREAD_COLOR);
  EXPECT_EQ(served.cols, 1);
  EXPECT_EQ(served.rows, 4096);
  EXPECT_LT(peakMemory() - before, int64_t{512} * 1024 * 1024);
}

TEST_F(Hostile, NewSizesOfALargePictureAtOnceStayWithinTheDecodeBudget) {
  std::string id;
  {
    // The block ends before the peak is reset, so the encoded bytes and the answer to the upload
    // are freed by then.
    std::vector<uchar> png;
    ASSERT_TRUE(cv::imencode(".png", cv::Mat(8192, 8192, CV_8UC3, cv::Scalar(40, 90, 200)), png));
    json up = upload(std::string(png.begin(), png.end()));
    ASSERT_EQ(code(up), "1") << up.dump();
    id = up["content"]["file_id"];
  }
  // Eight sizes no one asked for yet, at once: each picture decoded whole takes 200 MB.
  resetPeakMemory();
  const int64_t before = peakMemory();
  std::vector<std::thread> askers;
  std::atomic<int> served{0};
  for (int i = 0; i < 8; ++i) {
    // Each thread has a client of its own so that the requests are open at the same time, and
    // takes `i` by copy because the loop changes it. The heights run from 4096 down to 4089, so no
    // two ask for the same size.
    askers.emplace_back([&, i] {
      httplib::Client c("127.0.0.1", server.port());
      // The sizes may have to wait for one another's memory, so the client is far more patient
      // than the one of the fixture.
      c.set_read_timeout(120, 0);
      auto res = c.Get(("/image/getimage/" + id + "_4096_" + std::to_string(4096 - i)).c_str());
      if (res && res->status == 200 && res->body.size() > 100) ++served;
    });
  }
  for (auto& t : askers) t.join();
  EXPECT_EQ(served, 8);
  // One decoded picture is 8192 × 8192 × 3 bytes, about 201 MB. Eight at the same time would take
  // some 1.6 GB, so a peak below 1 GB shows that they were not all decoded at once.
  EXPECT_LT(peakMemory() - before, int64_t{1024} * 1024 * 1024);
}

TEST_F(Hostile, OneClientsBodiesHaveAShareAndPastItTheClientIsToldSo) {
  // Two bodies of 25 MB begun from one address, more than its share together: one of them is
  // answered at once in the service's words.
  const size_t length = size_t{25} * 1024 * 1024;
  // The head announces the whole length while five bytes of the body, "begun", follow at first. A
  // refusal at this point shows that the share is reckoned by the length announced and not by the
  // bytes that have come.
  const std::string head =
      "POST /mapi/postimage HTTP/1.1\r\nHost: x\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
      std::to_string(length) + "\r\n\r\n";
  std::vector<pollfd> begun;
  for (int i = 0; i < 2; ++i) {
    const int fd = connectRaw();
    ASSERT_TRUE(sendAll(fd, head + "begun"));
    begun.push_back({fd, POLLIN, 0});
  }
  // poll returns the number of sockets with something to read, so 1 means that one body was
  // answered and the other is being held. Which of the two it is depends on the order in which the
  // service took them.
  ASSERT_EQ(::poll(begun.data(), begun.size(), 30000), 1) << "one of the two is answered";
  const int told = begun[0].revents ? begun[0].fd : begun[1].fd;
  const int held = begun[0].revents ? begun[1].fd : begun[0].fd;
  // The client sends its body on and reads the answer: the socket is not reset under it.
  EXPECT_TRUE(sendAll(told, std::string(length - 5, 'b')));
  const std::string answer = readAnswer(told);
  const size_t bodyAt = answer.find("\r\n\r\n");
  ASSERT_NE(bodyAt, std::string::npos) << answer;
  // The refusal is an ordinary 200 answer whose envelope carries the code and the message, the
  // form the application reads its errors in.
  EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
  json envelope = json::parse(answer.substr(bodyAt + 4), nullptr, false);
  EXPECT_EQ(code(envelope), "9505");
  EXPECT_EQ(envelope.value("message", ""), "上传的人太多了，请稍后再试");

  // Another address has a share of its own: its upload is let in while the first holds its body.
  std::vector<uchar> png;
  // Random pixels hardly compress, so the PNG stays near the 3 MB of its raw data and the second
  // address sends a body of some weight, not a token one.
  cv::Mat noise(1024, 1024, CV_8UC3);
  cv::randu(noise, 0, 256);
  ASSERT_TRUE(cv::imencode(".png", noise, png));
  // The body is written by hand because it goes over a plain socket bound to the second address.
  // The boundary has two more dashes here than in the Content-Type header, and two at its end to
  // close the last part.
  const std::string part =
      "--b0undary\r\nContent-Disposition: form-data; name=\"image\"; filename=\"a.png\"\r\nContent-Type: "
      "image/png\r\n\r\n" +
      std::string(png.begin(), png.end()) + "\r\n--b0undary--\r\n";
  const int other = connectRaw("127.0.0.2");
  ASSERT_TRUE(sendAll(other, "POST /mapi/postimage HTTP/1.1\r\nHost: x\r\nsignature: " +
                                 devservice::signature::md5(devservice::signature::source(lqtest::kSigningKey, {})) +
                                 "\r\nContent-Type: multipart/form-data; boundary=b0undary\r\nContent-Length: " +
                                 std::to_string(part.size()) + "\r\nConnection: close\r\n\r\n" + part));
  // The request asks for the connection to be closed, so the reading ends with the answer instead
  // of after the socket's timeout of 10 s.
  const std::string uploaded = readAnswer(other);
  // The body begins after the blank line. Should that be absent, npos + 4 wraps round to 3 and min
  // keeps the start within a shorter answer; the text then does not parse and code() says "no
  // answer" instead of substr throwing.
  EXPECT_EQ(
      code(json::parse(uploaded.substr(std::min(uploaded.size(), uploaded.find("\r\n\r\n") + 4)), nullptr, false)), "1")
      << uploaded.substr(0, 300);
  ::close(other);
  ::close(told);
  ::close(held);
  expectServing("a client past its share");
}

TEST_F(Hostile, AHeaderWhoseSidesOverflowIsNoPicture) {
  // PNG stores its numbers with the highest byte first: 13 becomes the bytes 0, 0, 0, 13.
  auto be32 = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
  // The sides multiply to about 1.8 × 10^19, past the 9.2 × 10^18 a signed 64-bit number holds.
  // The product would wrap to a negative count, which passes a check for too many pixels. The five
  // bytes after the sides are given with their length because they contain zeros, which would end
  // a plain literal.
  std::string header = "\x89PNG\r\n\x1a\n" + be32(13) + "IHDR" + be32(4227858431u) + be32(4294910463u) +
                       std::string("\x08\x02\x00\x00\x00", 5) + be32(0);
  // The fields above make 33 bytes; zeros fill the rest, so there is a header to read the sides
  // from but no picture data behind it.
  header.resize(60, '\0');
  EXPECT_EQ(code(upload(header)), "9505");
  expectServing("an overflowing picture header");
}

TEST_F(Hostile, AnAccountNumberNeverTakesAnotherPersonsLogin) {
  const std::string a = signIn();
  registered("13900000002", "secret-b");
  // A number that belongs to someone else is answered with 2052. The other four have the wrong
  // form and get 9505: two letters, fourteen letters, a hyphen, and characters outside the Latin
  // alphabet.
  struct Case {
    const char* value;
    const char* code;
  } cases[] = {
      {"13900000002", "2052"},  // B's mobile
      {"jqf100002", "2052"},    // another's account number
      {"ab", "9505"},          {"abcdefghijklmn", "9505"}, {"nail-fan", "9505"}, {"美甲控", "9505"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(code(post("mapi/update_user_name", {{"user_name", c.value}}, a)), c.code) << c.value;
  // userOf gives the mobile number of the account behind the session, so this shows that the login
  // still leads to its owner and not to the account that tried to take the number.
  EXPECT_EQ(userOf(signIn("13900000002", "secret-b")), "13900000002");
  // A number nobody has yet is A's; the person who later registers it still logs in with it.
  ASSERT_EQ(code(post("mapi/update_user_name", {{"user_name", "13900000003"}}, a)), "1");
  // Two accounts now answer to this number, one as its account number and one as its mobile. The
  // login has to lead to the one whose mobile it is.
  EXPECT_EQ(userOf(registered("13900000003", "secret-c")), "13900000003");
}

TEST_F(Hostile, SessionsEndWithThePassword) {
  // registered() has already logged in, so together with the next login the account has two
  // sessions: the one that changes the password and one that has to end by it.
  const std::string first = registered("13900000004", "old-password");
  const std::string second = signIn("13900000004", "old-password");
  ASSERT_EQ(
      code(post("mapi/change_password", {{"old_password", "old-password"}, {"new_password", "new-password"}}, first)),
      "1");
  EXPECT_EQ(userOf(first), "13900000004") << "the caller's own session stays";
  EXPECT_EQ(userOf(second), "ended 1001");
  // The reset is asked for without a session, so there is no caller whose session could be spared,
  // unlike in the change of password above.
  ASSERT_EQ(code(post("mapi/send_reset_vcode", {{"user_name", "13900000004"}})), "1");
  ASSERT_EQ(code(post("mapi/reset_password_by_vcode",
                      {{"user_name", "13900000004"}, {"vcode", "246810"}, {"password", "third-password"}})),
            "1");
  EXPECT_EQ(userOf(first), "ended 1001") << "a reset ends every session";
}

TEST_F(Hostile, GuessingIsLimited) {
  registered("13900000005", "right-password");
  ASSERT_EQ(code(post("mapi/send_reset_vcode", {{"user_name", "13900000005"}})), "1");
  const Fields wrong = {{"user_name", "13900000005"}, {"vcode", "000000"}, {"password", "guessed"}};
  // The tries have to stay below or at the limit here: each of the five is refused as a wrong
  // code. The sixth request carries the right code, so its refusal can only come from the count.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(code(post("mapi/reset_password_by_vcode", wrong)), "9505");
  EXPECT_EQ(code(post("mapi/reset_password_by_vcode",
                      {{"user_name", "13900000005"}, {"vcode", "246810"}, {"password", "guessed"}})),
            "9505")
      << "five wrong tries spend the code";
  ASSERT_EQ(code(post("mapi/send_reset_vcode", {{"user_name", "13900000005"}})), "1");
  EXPECT_EQ(code(post("mapi/reset_password_by_vcode",
                      {{"user_name", "13900000005"}, {"vcode", "246810"}, {"password", "new-password"}})),
            "1")
      << "a new code works";

  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(code(post("mapi/login", {{"username", "13900000005"}, {"password", "wrong"}})), "1010");
  // The password is the right one by now, so the 1010 comes from the wait and not from a mismatch.
  // Both cases share the code, and the text in "msg" is what tells them apart.
  json waiting = post("mapi/login", {{"username", "13900000005"}, {"password", "new-password"}});
  EXPECT_EQ(code(waiting), "1010") << "after five failures the account's logins wait";
  EXPECT_NE(waiting.value("msg", "").find("wait"), std::string::npos);
  // This logs in as the sample account, which shows that the wait belongs to the account and not
  // to the client that caused it.
  EXPECT_FALSE(signIn().empty()) << "other accounts log in as before";
}

TEST_F(Hostile, StoredTextsHaveLimits) {
  const std::string session = signIn();
  json created = post("mapi/new_post", {{"post_content", "x"}, {"images", "p11"}}, session);
  const std::string postId = lq::convert::describe(created["content"]["post_id"]);
  // The texts of 20001 and 2001 letters lie just past round limits, while the one of 300 KB is far
  // beyond. A post of a thousand characters has to pass, as ALongPostFromTheComposerIsAccepted
  // checks.
  struct Case {
    std::string path;
    Fields fields;
  } cases[] = {
      {"mapi/new_post", {{"post_content", std::string(20001, 'a')}, {"images", "p11"}}},
      {"mapi/new_post", {{"post_content", std::string(300 * 1024, 'a')}, {"images", "p11"}}},
      {"mapi/update_post", {{"post_id", postId}, {"post_content", std::string(20001, 'a')}}},
      {"mapi/create_comment",
       {{"post_id", postId}, {"discuss_comment_id", "0"}, {"comment_content", std::string(2001, 'a')}}},
      {"mapi/send_act_code", {{"mobilephone", std::string(21, '1')}}},
      {"mapi/login", {{"username", std::string(255, 'a')}, {"password", "x"}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(code(post(c.path, c.fields, session)), "9505") << c.path << " " << c.fields.back().first;
  // The refused text of 300 KB would by itself push this page past 200 KB if it had been stored
  // and listed whole.
  json page = post("mapi/get_hot_shows", {{"page_index", "0"}, {"page_size", "12"}});
  EXPECT_LT(page.dump().size(), size_t{200} * 1024);
}

TEST_F(Hostile, ConsoleLinesCarryNoControlCharacters) {
  // The line break inside the number would begin a console line of its own that looks like one of
  // the service's messages. The picture request below tries the same through an escaped path.
  post("mapi/send_act_code", {{"mobilephone", "1\nSMS code: 11"}});
  client().Get("/image/getimage/x%0d%0aforged_1_1");
  // The loop would pass as well if nothing had been logged, so the flag asks for the number to
  // appear with its line break written out as the four characters \x0a.
  bool escaped = false;
  for (const auto& line : log()) {
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    escaped = escaped || line.find("1\\x0aSMS code: 11") != std::string::npos;
  }
  EXPECT_TRUE(escaped);
}

TEST_F(Hostile, FeedsStayFastAsTheDataGrows) {
  // Every filter the cards count by is answered from an index, never by reading the whole table.
  devservice::Store store;
  // The store opens the database file the running service uses, so the plans are those of its real
  // tables and indexes.
  ASSERT_TRUE(store.open(kit::fs::join(server.dataDir(), "devservice.sqlite")));
  for (const char* query : {
           "SELECT COUNT(*) FROM comments WHERE post_id = 1 AND deleted = 0",
           "SELECT * FROM comments WHERE main_comment_id = 1",
           "SELECT tag FROM post_tags WHERE post_id = 1",
           "SELECT picture_id FROM post_pictures WHERE post_id = 1",
           "SELECT COUNT(*) FROM posts WHERE user_id = 1 AND deleted = 0",
           "SELECT COUNT(*) FROM follows WHERE target_id = 1",
       }) {
    std::string plan;
    // EXPLAIN QUERY PLAN describes the query without running it. SQLite writes "USING INDEX" or
    // "USING COVERING INDEX" into the detail when an index is used, and a bare "SCAN" for a walk
    // through the table.
    for (const auto& row : store.rows(std::string("EXPLAIN QUERY PLAN ") + query)) plan += row.value("detail", "");
    EXPECT_NE(plan.find("INDEX"), std::string::npos) << query << ": " << plan;
  }
  store.close();
  // A page's counts, fetched for the whole page at once, are each card's own.
  const std::string session = signIn();
  json newest = post("mapi/get_hot_shows", {{"page_index", "0"}, {"page_size", "12"}}, session);
  // The cards at positions 1 and 2 are used below, so the page must hold at least three.
  ASSERT_GE(newest["content"].size(), 3u);
  // The like and the comment go to two different cards. Counts that slipped to a neighbouring card
  // would then differ from that card's own detail.
  const std::string liked = lq::convert::describe(newest["content"][1]["post_id"]);
  const std::string commented = lq::convert::describe(newest["content"][2]["post_id"]);
  ASSERT_EQ(code(post("mapi/like_action", {{"post_id", liked}}, session)), "1");
  ASSERT_EQ(code(post("mapi/create_comment",
                      {{"post_id", commented}, {"discuss_comment_id", "0"}, {"comment_content", "好看"}}, session)),
            "1");
  newest = post("mapi/get_hot_shows", {{"page_index", "0"}, {"page_size", "12"}}, session);
  // The detail of each post is asked for singly, which makes it the measure for the counts that
  // were gathered for the whole page.
  for (const auto& card : newest["content"]) {
    json detail = post("mapi/get_post_info", {{"post_id", lq::convert::describe(card["post_id"])}}, session);
    for (const char* key : {"like_num", "comment_num", "isLiked", "user_info"})
      EXPECT_EQ(card[key], detail["content"][key]) << card["post_id"] << " " << key;
  }
}

TEST_F(Hostile, PicturesNoRowNamesGoAtStartAndDeviceIdsHaveALimit) {
  // The file lies where the service keeps its pictures but was put there directly, so no row of
  // the database names it.
  const std::string orphan = kit::fs::join(kit::fs::join(server.dataDir(), "pictures"), "up-0123456789abcdef.jpg");
  ASSERT_TRUE(kit::fs::writeFileAtomic(orphan, "left by an upload that ended before its row"));
  ASSERT_TRUE(restart());
  EXPECT_FALSE(kit::fs::exists(orphan));
  // A picture of the sample data is asked for after the restart, so that a sweep that took too
  // much would be noticed as well.
  auto seeded = client().Get("/image/getimage/p11_30_30");
  ASSERT_TRUE(seeded);
  EXPECT_EQ(seeded->status, 200) << "pictures rows name stay";
  // From here on the local `code` hides the fixture's code(), so the answers are judged by their
  // HTTP status.
  auto code = client().Get(("/mapi/imagecode?lq_dt=" + std::string(129, 'd')).c_str());
  ASSERT_TRUE(code);
  EXPECT_EQ(code->status, 404);
  code = client().Get(("/mapi/imagecode?lq_dt=" + std::string(64, 'd')).c_str());
  ASSERT_TRUE(code);
  EXPECT_EQ(code->status, 200);
}

TEST_F(Hostile, ALongPostFromTheComposerIsAccepted) {
  login();
  std::string text;
  // The character takes three bytes in UTF-8, so the text is 3000 bytes long, and 9000 once each
  // byte is escaped in a url-encoded form. A limit that counted those would be reached three or
  // nine times sooner.
  for (int i = 0; i < 1000; ++i) text += "甲";
  auto o = send("mapi/new_post", {{"post_content", text}, {"images", "p11"}});
  ASSERT_EQ(codeOf(o), "1") << o.response.dump().substr(0, 300);
  // The text is read back whole, which also shows that it was not cut or changed on its way in.
  auto detail = send("mapi/get_post_info", {{"post_id", o.response["content"]["post_id"]}});
  EXPECT_EQ(detail.response["content"]["post_content"], text);
}

}  // namespace
}  // namespace devtest

namespace devtest {
namespace {

TEST_F(Hostile, ANewCodeGivesNoNewGuessesAndCodesHaveARate) {
  const std::string mobile = "13900000006";
  registered(mobile, "right-password");  // the first code of the window
  const Fields guess = {{"username", mobile}, {"password", "000000"}};
  for (int code = 0; code < 2; ++code) {
    // The loop variable hides the method of the same name, hence the `this`. Each round asks for a
    // new code and then spends five wrong guesses on it, which makes ten guesses and, with the one
    // from the registration, three codes.
    ASSERT_EQ(this->code(post("mapi/send_gate_code", {{"mobilephone", mobile}})), "1");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(this->code(post("mapi/login_from_gate", guess)), "9505");
  }
  // This is the fourth code of the window. The login after it uses the right value, so what
  // refuses it is the sum of the guesses, which a new code does not set back.
  ASSERT_EQ(code(post("mapi/send_gate_code", {{"mobilephone", mobile}})), "1");
  json right = post("mapi/login_from_gate", {{"username", mobile}, {"password", "246810"}});
  EXPECT_EQ(code(right), "9505") << "ten wrong guesses in the window, whatever codes came between";
  EXPECT_NE(right.value("message", "").find("次数过多"), std::string::npos) << right.dump();
  EXPECT_EQ(code(post("mapi/send_gate_code", {{"mobilephone", mobile}})), "1") << "the fifth code of the window";
  EXPECT_EQ(code(post("mapi/send_gate_code", {{"mobilephone", mobile}})), "9505") << "the sixth";
  EXPECT_EQ(code(post("mapi/send_gate_code", {{"mobilephone", "13900000007"}})), "1") << "another number's own";
}

TEST_F(Hostile, OneClientAsksForCodesAtARate) {
  // The loop asks from within its condition and stops at the first refusal, so `sent` is the
  // number of codes granted. Every number is asked for once, which keeps the limit per number out
  // of it; without a limit per client the result would be 40.
  int sent = 0;
  for (int i = 0; i < 40 && code(post("mapi/send_act_code", {{"mobilephone", std::to_string(13900010000 + i)}})) == "1";
       ++i)
    ++sent;
  EXPECT_EQ(sent, 30) << "codes one client may ask for in a window, to any numbers";
}

TEST_F(Hostile, ThePayPasswordLocksAfterFiveWrongTries) {
  const std::string session = signIn();
  const Fields wrong = {{"order_id", "LQ20261210002"}, {"third_party", "balance"}, {"user_pwd", "000000"}};
  // Four wrong tries are answered as plain mismatches. The fifth already gets the code of the
  // lock, so the count is raised before the answer is chosen.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(code(post("api/pay_order", wrong, session)), "91000") << i;
  EXPECT_EQ(code(post("api/pay_order", wrong, session)), "91006") << "the fifth wrong try locks it";
  struct Case {
    const char* path;
    Fields fields;
  } cases[] = {
      {"api/pay_order", {{"order_id", "LQ20261210002"}, {"third_party", "balance"}, {"user_pwd", "123456"}}},
      {"api/finance/password/issue/set", {{"password", "123456"}, {"issue_no", "1"}, {"issue_password", "a"}}},
  };
  // The lock belongs to the password and not to one request: paying and the setting that asks for
  // the same password are both refused although the password is right.
  for (const auto& c : cases) {
    json locked = post(c.path, c.fields, session);
    EXPECT_EQ(code(locked), "91006") << c.path << " with the right password while locked";
    EXPECT_NE(locked.value("message", "").find("密码输入次数过多"), std::string::npos) << locked.dump();
  }
  // The order is looked up afterwards because an error code alone would not rule out that the
  // balance had been charged.
  json order = post("api/get_payment_result", {{"order_id", "LQ20261210002"}}, session);
  EXPECT_EQ(order["content"], "wait") << "nothing was paid";
}

TEST_F(Hostile, PacketsAreCountedOnceAndTheirMinimumHolds) {
  const std::string session = signIn();
  // A platform packet of 5.00 named twice on a 9.90 order takes 5.00 off, once.
  json paid = post("api/pay_order",
                   {{"order_id", "LQ20261210002"},
                    {"third_party", "balance"},
                    {"user_pwd", "123456"},
                    {"red_list", "PT0500_u1p2,PT0500_u1p2"}},
                   session);
  ASSERT_EQ(code(paid), "1") << paid.dump();
  // 9.90 less 5.00 is 4.90. Counted twice, the packet would take off 10.00 and leave nothing to
  // pay.
  EXPECT_EQ(post("api/get_one_order", {{"order_id", "LQ20261210002"}}, session)["content"]["pay_price"], "4.90");
  // A shop packet of a 1000.00 minimum on a 58.50 booking.
  json booked = post("api/add_to_order",
                     {{"goods_list", "subscribe_28_1"},
                      {"goods_id", "28"},
                      {"store_id", "10"},
                      {"username", "a"},
                      {"mobile_phone", "13800138000"},
                      {"subscribe_time", chinaDay(1) + " 15:00"},
                      {"order_price", "58.50"},
                      {"mode", "1"},
                      {"red_list", "SH3000_u1s2"}},
                     session);
  EXPECT_EQ(code(booked), "9505") << booked.dump();
  // The code 9505 is shared with other refusals of a booking, such as a bad time, so the message
  // has to show that the packet's minimum was the reason.
  EXPECT_EQ(booked.value("message", ""), "订单金额未达到红包使用条件");
}

TEST_F(Hostile, BookingTimesAndTagsAreChecked) {
  const std::string session = signIn();
  // Everything but the time is the same in each booking, so a different answer can come from the
  // time alone.
  auto book = [&](const std::string& time) {
    return post("api/add_to_order",
                {{"goods_list", "subscribe_28_1"},
                 {"goods_id", "28"},
                 {"store_id", "10"},
                 {"username", "a"},
                 {"mobile_phone", "13800138000"},
                 {"subscribe_time", time},
                 {"order_price", "58.50"},
                 {"mode", "0"}},
                session);
  };
  // In turn: a month 13, a 29 February in a year that has none, an hour 24, a minute 60, text
  // after the time, a date without a time, and no date at all.
  for (const char* bad : {"2027-13-45 99:99", "2027-02-29 10:00", "2027-01-10 24:00", "2027-01-10 10:60:00",
                          "2027-01-10 10:00+99", "2027-01-10", "t"}) {
    const json refused = book(bad);
    EXPECT_EQ(code(refused), "9505") << bad;
    // The message matters because a date too far ahead has the same code with other words. The
    // leap day below gets those other words, which shows that it was read as a real date.
    EXPECT_EQ(refused.value("message", ""), "预约时间不正确") << bad;
  }
  // A leap day is a day, past the seven the time sheet offers.
  EXPECT_EQ(book("2028-02-29 10:00").value("message", ""), "只能预约7天内的时间");
  for (const std::string& good : {chinaTime(1, 15), chinaDay(2) + " 09:30"}) EXPECT_EQ(code(book(good)), "1") << good;

  std::string twelve, thirteen;
  // Each tag ends with '#'. The first string gets t0 to t11 and the second just t12, which is then
  // put behind the other twelve.
  for (int i = 0; i < 13; ++i) (i < 12 ? twelve : thirteen) += "t" + std::to_string(i) + "#";
  thirteen = twelve + thirteen;
  struct Case {
    std::string tags;
    // The pairs stand on both sides of each limit: twelve tags pass and thirteen do not, a tag of
    // 16 letters passes and one of 17 does not.
    const char* code;
  } cases[] = {{twelve, "1"}, {thirteen, "9505"}, {std::string(17, 'a'), "9505"}, {std::string(16, 'a'), "1"}};
  for (const auto& c : cases)
    EXPECT_EQ(code(post("mapi/new_post", {{"post_content", "x"}, {"images", "p11"}, {"tags", c.tags}}, session)),
              c.code)
        << c.tags;
}

TEST_F(Hostile, OneByteRangeIsAnsweredPartially) {
  auto whole = client().Get("/image/getimage/p11_100_100");
  ASSERT_TRUE(whole);
  // The picture must be longer than the range, or the part would be the whole and prove nothing.
  ASSERT_GT(whole->body.size(), 100u);
  auto part = client().Get("/image/getimage/p11_100_100", {{"Range", "bytes=0-99"}});
  ASSERT_TRUE(part);
  EXPECT_EQ(part->status, 206);
  // Both ends of a range are included, so 0-99 is a hundred bytes.
  EXPECT_EQ(part->body, whole->body.substr(0, 100));
  EXPECT_EQ(part->get_header_value("Content-Range"), "bytes 0-99/" + std::to_string(whole->body.size()));
}

TEST_F(Hostile, OnlyOnePlainRangeThatBeginsInTheBodyIsAnsweredPartially) {
  auto whole = client().Get("/image/getimage/p11_200_200");
  ASSERT_TRUE(whole);
  const std::string body = whole->body;
  const std::string size = std::to_string(body.size());
  ASSERT_GT(body.size(), 200u);
  // Both texts begin as the same single range over the whole picture. The loop then adds 199 more
  // to each, one with escaped commas and one with plain ones, since a check for plain commas would
  // miss the first.
  std::string everyByte200Times = "bytes=0-" + std::to_string(body.size() - 1), plainCommas = everyByte200Times;
  for (int i = 1; i < 200; ++i) {
    everyByte200Times += "%2C0-" + std::to_string(body.size() - 1);
    plainCommas += ",0-" + std::to_string(body.size() - 1);
  }
  struct Case {
    std::string range;
    int status;
    std::string body, contentRange;
  } cases[] = {
      {"bytes=0-99", 206, body.substr(0, 100), "bytes 0-99/" + size},
      {"bytes%3D0-99", 206, body.substr(0, 100), "bytes 0-99/" + size},
      {"bytes=-10", 206, body.substr(body.size() - 10),
       "bytes " + std::to_string(body.size() - 10) + "-" + std::to_string(body.size() - 1) + "/" + size},
      {"bytes=100-" + std::to_string(body.size() + 1000), 206, body.substr(100),
       "bytes 100-" + std::to_string(body.size() - 1) + "/" + size},
      {"bytes=" + size + "-", 416, "", "bytes */" + size},
      // Anything else is answered whole: several ranges, written with commas or escaped ones, a
      // range that ends before it begins, another unit.
      {everyByte200Times, 200, body, ""},
      {plainCommas, 200, body, ""},
      {"bytes=0-9, 20-29", 200, body, ""},
      {"bytes=20-10", 200, body, ""},
      {"items=0-9", 200, body, ""},
  };
  for (const auto& c : cases) {
    auto res = client().Get("/image/getimage/p11_200_200", {{"Range", c.range}});
    ASSERT_TRUE(res) << c.range.substr(0, 40);
    EXPECT_EQ(res->status, c.status) << c.range.substr(0, 40);
    // The bodies are compared inside EXPECT_TRUE so that a failure prints their size and not
    // thousands of binary bytes.
    EXPECT_TRUE(res->body == c.body) << c.range.substr(0, 40) << ": " << res->body.size() << " bytes";
    EXPECT_EQ(res->get_header_value("Content-Range"), c.contentRange) << c.range.substr(0, 40);
    if (c.status == 200) {
      // An answer made of several ranges would be of the type multipart/byteranges, so the
      // picture's own type confirms that it is a plain whole one.
      EXPECT_EQ(res->get_header_value("Content-Type"), "image/jpeg") << c.range.substr(0, 40);
    }
  }
  // The headers are kept in a multimap, so both Range lines go out. Each would be a valid range by
  // itself.
  auto two = client().Get("/image/getimage/p11_200_200", {{"Range", "bytes=0-9"}, {"Range", "bytes=20-29"}});
  ASSERT_TRUE(two);
  EXPECT_EQ(two->status, 200);
  EXPECT_TRUE(two->body == body) << "two Range headers";
  // A design package is served as a picture is.
  const auto packages = kit::fs::list(kit::fs::join(server.dataDir(), "packages"));
  ASSERT_FALSE(packages.empty());
  // The package is fetched whole first, to have something to compare the answer to the ranged
  // request with.
  auto package = client().Get(("/packages/" + packages.front()).c_str());
  ASSERT_TRUE(package);
  auto ranged = client().Get(("/packages/" + packages.front()).c_str(), {{"Range", "bytes=0-0%2C0-1%2C0-2"}});
  ASSERT_TRUE(ranged);
  EXPECT_EQ(ranged->status, 200);
  EXPECT_TRUE(ranged->body == package->body);
}

TEST_F(Hostile, AnUploadPastTheBodyLimitIsToldItIsTooLarge) {
  // The two paths share the limit and the code, but the wording follows the path: a picture upload
  // is told about its picture, another request about its parameters.
  struct Case {
    const char* path;
    const char* message;
  } cases[] = {{"/mapi/postimage", "上传的图片太大了"}, {"/mapi/new_post", "参数错误"}};
  for (const auto& c : cases) {
    // The head alone: a body past the limit is not read.
    const int fd = connectRaw();
    ASSERT_TRUE(sendAll(fd, std::string("POST ") + c.path +
                                " HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=b0undary\r\n"
                                "Content-Length: " +
                                std::to_string(size_t{29} * 1024 * 1024) + "\r\n\r\n--b0undary\r\n"));
    const std::string answer = readAnswer(fd);
    ::close(fd);
    // An answer without a blank line makes find return npos, and npos + 4 wraps to 3; the rest
    // then does not parse and is reported as "no answer".
    json envelope = json::parse(answer.substr(std::min(answer.size(), answer.find("\r\n\r\n") + 4)), nullptr, false);
    EXPECT_EQ(code(envelope), "9505") << c.path << ": " << answer.substr(0, 200);
    EXPECT_EQ(envelope.value("message", ""), c.message) << c.path;
  }
  expectServing("bodies past the limit");
}

TEST_F(Hostile, NewPictureSizesHoldNoneOfTheWorkersOfTheOtherRequests) {
  std::string id;
  {
    std::vector<uchar> png;
    ASSERT_TRUE(cv::imencode(".png", cv::Mat(2048, 2048, CV_8UC3, cv::Scalar(40, 90, 200)), png));
    json up = upload(std::string(png.begin(), png.end()));
    ASSERT_EQ(code(up), "1") << up.dump();
    id = up["content"]["file_id"];
  }
  // Thirty-two sizes no one asked for yet, asked at once: more than the workers that make sizes
  // and their queue.
  std::vector<int> askers;
  // All connections are made before the first request is sent, so that the requests reach the
  // service close together.
  for (int i = 0; i < 32; ++i) askers.push_back(connectRaw());
  for (size_t i = 0; i < askers.size(); ++i)
    ASSERT_TRUE(sendAll(askers[i], "GET /image/getimage/" + id + "_1024_" + std::to_string(1000 + i) +
                                       " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
  // A plain request is answered before the sizes are made.
  json config = post("mapi/app_config", {});
  EXPECT_EQ(code(config), "1") << config.dump().substr(0, 200);
  // A poll with a timeout of zero takes a picture of this moment: the sockets that are readable
  // now were answered before the plain request was. It has to come before the readings below,
  // which wait for the answers.
  std::vector<pollfd> polled;
  for (int fd : askers) polled.push_back({fd, POLLIN, 0});
  ::poll(polled.data(), polled.size(), 0);
  int answeredBefore = 0, pictures = 0, busy = 0;
  for (size_t i = 0; i < askers.size(); ++i) {
    const bool ready = polled[i].revents != 0;
    const std::string answer = readAnswer(askers[i]);
    ::close(askers[i]);
    const size_t bodyAt = answer.find("\r\n\r\n");
    ASSERT_NE(bodyAt, std::string::npos) << answer;
    // A request that finds the queue full is told so with a 503. It is answered at once, so it is
    // left out of `answeredBefore`, which counts finished pictures alone.
    if (answer.rfind("HTTP/1.1 503", 0) == 0) {
      ++busy;
      EXPECT_EQ(json::parse(answer.substr(bodyAt + 4), nullptr, false).value("message", ""),
                "上传的人太多了，请稍后再试");
    } else {
      EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer.substr(0, 200);
      EXPECT_NE(answer.find("Content-Type: image/jpeg"), std::string::npos);
      ++pictures;
      answeredBefore += ready ? 1 : 0;
    }
  }
  // Most sizes are still to be made when the plain request is answered (before, it waited for all
  // of them); a loaded machine may finish a few while it is answered.
  EXPECT_LT(answeredBefore * 2, pictures) << answeredBefore << " sizes made before the plain request was answered";
  EXPECT_GE(pictures, 2);
  EXPECT_GE(busy, 1) << "the sizes past the queue are told to come back";
  // The requests above asked for heights from 1000 to 1031, so 999 is a size that still has to be
  // made and not one that was kept.
  auto again = client().Get(("/image/getimage/" + id + "_1024_999").c_str());
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 200) << "a new size once the others are made";
}

TEST_F(Hostile, APictureTooWideForItsFileIsRefusedInTheServicesOwnWords) {
  std::vector<uchar> png;
  // A PNG can hold a row of 65535 pixels, while libjpeg writes no side above 65500. The upload can
  // therefore be read, and the trouble comes when it is written as a JPEG.
  ASSERT_TRUE(cv::imencode(".png", cv::Mat(1, 65535, CV_8UC3, cv::Scalar(1, 2, 3)), png));
  json a = upload(std::string(png.begin(), png.end()));
  EXPECT_EQ(code(a), "9505") << a.dump();
  EXPECT_EQ(a.value("message", ""), "上传的图片太大了");
  // An error text of the library would name it, so this shows that the message is the service's
  // and nothing of the library's reached the client.
  EXPECT_EQ(a.dump().find("OpenCV"), std::string::npos);
  expectServing("a very wide picture");
}

TEST_F(Hostile, WritesThatDidNotEndAreSweptAtStart) {
  const std::string sizes = kit::fs::join(server.dataDir(), "sizes");
  const std::string left[] = {kit::fs::join(sizes, "p11_30_30.jpg.tmp123456"),
                              kit::fs::join(server.dataDir(), "notes.json.tmp9")};
  // This name contains ".tmp" as well, but goes on with a letter. A sweep that looked for those
  // four characters alone would take it along.
  const std::string kept = kit::fs::join(server.dataDir(), "notes.tmpl");
  for (const auto& path : left) ASSERT_TRUE(kit::fs::writeFileAtomic(path, "part of a write"));
  ASSERT_TRUE(kit::fs::writeFileAtomic(kept, "a file of its own"));
  ASSERT_TRUE(restart());
  for (const auto& path : left) EXPECT_FALSE(kit::fs::exists(path)) << path;
  EXPECT_TRUE(kit::fs::exists(kept));
}

// A connection to a ConnectionServer on a free port, with a handler or two.
class Served : public ::testing::Test {
 protected:
  // `setup` adds what a test needs before the server begins.
  void start(devservice::ConnectionLimits limits,
             const std::function<void(devservice::ConnectionServer&)>& setup = {}) {
    // The limits are given to the constructor and the handlers are added before the port is bound,
    // so a test sets both through start() and not afterwards.
    http = std::make_unique<devservice::ConnectionServer>(limits);
    if (setup) setup(*http);
    http->Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    http->Post("/echo",
               [](const httplib::Request& req, httplib::Response& res) { res.set_content(req.body, "text/plain"); });
    // The system's own bound on connections waiting to be taken, as the service listens.
    socket_t listener = -1;
    // httplib hands its listening socket to this hook when it creates it, which is the way to get
    // at the descriptor. The second listen on it then raises the bound, so that tests with many
    // connections at once are not held up by it.
    http->set_socket_options([&listener](socket_t sock) { listener = sock; });
    port = http->bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    ::listen(listener, SOMAXCONN);
    http->begin();
    listening = std::thread([this] { http->listen_after_bind(); });
    for (int i = 0; i < 5000 && !http->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void TearDown() override {
    // The clients' sockets are closed first, so that the server does not stop with them still
    // open. Without a server, as after a test that did not call start, there is nothing more to
    // do.
    for (int fd : fds) ::close(fd);
    if (!http) return;
    http->stop();
    listening.join();
    http->end();
  }
  int connected(const char* from = nullptr) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (from) bindTo(fd, from);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    timeval tv{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    // TearDown closes the sockets noted here, so a test must not close one itself: the number
    // might belong to another file by then.
    fds.push_back(fd);
    return fd;
  }
  static void sendText(int fd, const std::string& text) { ::send(fd, text.data(), text.size(), MSG_NOSIGNAL); }
  // What comes on the socket until `until` is in it, the socket closes or 10 s pass.
  static std::string received(int fd, const std::string& until) {
    std::string out;
    char buf[4096];
    // The search runs over all that has come so far, so a text split between two reads is still
    // found. The result may hold more than `until`, or less when the connection ended first.
    while (out.find(until) == std::string::npos) {
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      out.append(buf, static_cast<size_t>(n));
    }
    return out;
  }
  bool answers() {
    // Every call makes a new client and so a new connection, which is what the tests with a full
    // table or busy workers want to know about.
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10, 0);
    auto res = client.Get("/ok");
    return res && res->body == "ok";
  }

  std::unique_ptr<devservice::ConnectionServer> http;
  std::thread listening;
  int port = 0;
  std::vector<int> fds;
};

TEST_F(Served, BodiesThatComeSlowlyHoldNoWorker) {
  devservice::ConnectionLimits limits;
  // Two workers face four waiting bodies, so a server that read bodies on its workers would have
  // none left for the request below.
  limits.workers = 2;
  limits.bodyBytes = 4 * 1024 * 1024;
  start(limits);
  // Four bodies of a megabyte begun and left waiting: each would hold a worker while it is read.
  for (int i = 0; i < 4; ++i)
    sendText(connected(), "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 1000000\r\n\r\n" + std::string(10, 'b'));
  EXPECT_TRUE(answers()) << "a request while slow bodies come";
  // Bodies are gathered whole however they are framed.
  int chunked = connected();
  // The body comes in two chunks, "hello" and ", ". The first carries an extension after its size
  // and is cut in the middle between two sends, so the gathering has to cope with both.
  sendText(chunked, "POST /echo HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n5;x=1\r\nhel");
  sendText(chunked, "lo\r\n2\r\n, \r\n0\r\n\r\n");
  EXPECT_NE(received(chunked, "hello, ").find("\r\n\r\nhello, "), std::string::npos);
  int expecting = connected();
  sendText(expecting, "POST /echo HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: 5\r\n\r\n");
  // The client holds its body back until the service has asked for it, so the interim answer must
  // be the first thing on the socket.
  EXPECT_EQ(received(expecting, "\r\n\r\n").rfind("HTTP/1.1 100 Continue\r\n\r\n", 0), 0u);
  sendText(expecting, "hello");
  const std::string answer = received(expecting, "hello");
  EXPECT_NE(answer.find("200 OK"), std::string::npos) << answer;
  // The interim answer was read off the socket above, so a second one would turn up in this text.
  EXPECT_EQ(answer.find("100 Continue"), std::string::npos) << "one interim answer";
}

TEST_F(Served, AFullTableClosesTheConnectionIdleLongest) {
  devservice::ConnectionLimits limits;
  // The table is made small enough to fill with a few sockets, and the idle time so long that no
  // connection is closed for idling while the test runs.
  limits.connections = 8;
  limits.idleSeconds = 60;
  start(limits);
  std::vector<int> idle;
  for (size_t i = 0; i < limits.connections; ++i) idle.push_back(connected());
  // The service takes the connections in its own order, so the one idle longest there may be any of
  // them: one of them is closed. The accepting threads may hand the new client over before the last
  // idle one, which then fills the table the client has left; the next client finds it full.
  std::vector<pollfd> polled;
  for (int fd : idle) polled.push_back({fd, POLLIN, 0});
  int ready = 0;
  for (int attempt = 0; attempt < 3 && ready == 0; ++attempt) {
    EXPECT_TRUE(answers()) << "a new client while the table is full of idle ones";
    ready = ::poll(polled.data(), polled.size(), 3000);
  }
  ASSERT_GT(ready, 0) << "no idle connection was closed";
  size_t closed = 0;
  char byte;
  for (const auto& p : polled) {
    // These sockets have sent nothing, so there is no answer to read and a result of 0 is the
    // service's orderly close.
    if (p.revents && ::recv(p.fd, &byte, 1, MSG_DONTWAIT) == 0) ++closed;
  }
  EXPECT_GE(closed, 1u) << "the connection idle longest made room";
}

TEST_F(Served, ABodyWaitingForRoomIsNotTimedWhileItWaits) {
  devservice::ConnectionLimits limits;
  limits.bodyBytes = 1024 * 1024;
  // This is the room for the bodies of all connections together. The first body alone, with 72 KB
  // sent, goes beyond it, and the second has to wait although it is within the limit for one body.
  limits.gatherBytes = 64 * 1024;
  // The time for a body is this grace and its size at the rate below: 1 KB at 4 KB a second gives
  // 0.2 + 0.25, about half a second. The 72 KB of the first body are worth 18 s, so it is not too
  // slow itself during the wait of 3 s.
  limits.bodyGraceSeconds = 0.2;
  limits.bodyRate = 4 * 1024;  // a body of 1 KB is too slow after half a second
  start(limits);
  // A body of 100 KB let in (the service asks for it) and 72 KB of it sent: it fills the bytes
  // for all.
  const int first = connected();
  sendText(first, "POST /echo HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: 102400\r\n\r\n");
  ASSERT_NE(received(first, "\r\n\r\n").find("100 Continue"), std::string::npos);
  sendText(first, std::string(72 * 1024, 'a'));
  // A second body waits for room, however long, and is read once the first is answered.
  const int second = connected();
  sendText(second, "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 20480\r\n\r\n" + std::string(1024, 'b'));
  // A result of 0 after 3 s means neither an answer nor a close, although a timed body of this
  // size would have been ended long before.
  pollfd p{second, POLLIN, 0};
  EXPECT_EQ(::poll(&p, 1, 3000), 0) << "the waiting body was closed or answered while it waited";
  // The rest of the second body is sent while the first is still incomplete. The sums are 1 + 19
  // KB for the second, its announced 20480 bytes, and 72 + 28 KB for the first, its 102400.
  sendText(second, std::string(19 * 1024, 'b'));
  sendText(first, std::string(28 * 1024, 'a'));
  EXPECT_NE(received(first, std::string(100, 'a')).find("200 OK"), std::string::npos);
  const std::string answer = received(second, std::string(20480, 'b'));
  EXPECT_NE(answer.find("200 OK"), std::string::npos) << answer.substr(0, 200);
  EXPECT_NE(answer.find(std::string(20480, 'b')), std::string::npos);
}

TEST_F(Served, NewClientsAreAnsweredDuringAFloodOfOneByteConnections) {
  devservice::ConnectionLimits limits;
  limits.connections = 16;
  start(limits);
  // More sockets than the table holds, each sending a byte and connecting again when closed.
  std::atomic<bool> done{false};
  std::atomic<int> reconnects{0};
  std::thread flood([&] {
    // The flood comes from an address of its own, while answers() asks from the usual one, so the
    // two are different clients to the service. The single letter begins a head that is not
    // continued.
    auto open = [&] {
      int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      bindTo(fd, "127.0.0.3");
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(static_cast<uint16_t>(port));
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
      ::send(fd, "G", 1, MSG_NOSIGNAL);
      return pollfd{fd, POLLIN, 0};
    };
    std::vector<pollfd> sockets;
    for (size_t i = 0; i < limits.connections * 2; ++i) sockets.push_back(open());
    while (!done) {
      // The timeout of 50 ms lets the loop look at `done` again even when no socket has anything
      // to report.
      if (::poll(sockets.data(), sockets.size(), 50) <= 0) continue;
      for (auto& s : sockets) {
        char byte;
        // Sockets without news, and those that brought a byte, are left as they are. A result of 0
        // or less means that the service closed the connection, and a new one takes its place at
        // once.
        if (!s.revents || ::recv(s.fd, &byte, 1, MSG_DONTWAIT) > 0) continue;
        ::close(s.fd);
        s = open();
        ++reconnects;
      }
    }
    for (auto& s : sockets) ::close(s.fd);
  });
  // The measuring starts after fifty reconnects, more than three times the sixteen places of the
  // table, so it falls into a flood that is well under way.
  ASSERT_TRUE(lqtest::runUntil([&] { return reconnects > 50; }, 30)) << "the flood does not go round";
  int answered = 0;
  for (int i = 0; i < 20; ++i) answered += answers() ? 1 : 0;
  done = true;
  flood.join();
  // Two of the twenty may fail, since a new connection can lose its place in a full table before
  // its request has been read.
  EXPECT_GE(answered, 18) << answered << " of 20 requests during the flood";
}

TEST_F(Served, AHeadWhoseBodyTwoReadersWouldEndDifferentlyIsRefused) {
  devservice::ConnectionLimits limits;
  limits.bodyBytes = 1024;
  start(limits);
  // What follows the head reads as a chunked body, or as five bytes of body and then a request of
  // its own, or as a body that holds that request.
  const std::string rest = "5\r\nhello\r\n0\r\n\r\n" + std::string("GET /ok HTTP/1.1\r\nHost: x\r\n\r\n");
  // This is the length of everything that follows the head: 15 bytes of chunks and 29 of the
  // second request, so "44".
  const std::string fiveAndRest = std::to_string(rest.size());
  // The cases cover two lengths that differ, a length beside chunks, and spellings that one reader
  // accepts and another does not, such as an escaped digit, a blank before the colon, a folded
  // line or a bare line feed. "gzip, chunked" has a clear end but an encoding that is not served,
  // so it gets 501. The last case takes five bytes of what follows as its body.
  struct Case {
    std::string headers;
    const char* status;
  } cases[] = {
      {"Content-Length: 5\r\nContent-Length: " + fiveAndRest, "400"},
      {"Content-Length: " + fiveAndRest + "\r\nContent-Length: 5", "400"},
      {"Content-Length: 5\r\nTransfer-Encoding: chunked", "400"},
      {"Transfer-Encoding: chunked\r\nContent-Length: 5", "400"},
      {"Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked", "400"},
      {"Transfer-Encoding: gzip", "400"},
      {"Transfer-Encoding: gzip, chunked", "501"},
      {"Content-Length: %35", "400"},
      {"Content-Length: 5 5", "400"},
      {"Content-Length : 5", "400"},
      {"X-Folded: a\r\n Content-Length: 5", "400"},
      {"X-Bare: a\nContent-Length: 5", "400"},
      {"Content-Length: 5\r\nContent-Length: 5", "200"},  // the same length twice is that length
  };
  for (const auto& c : cases) {
    const int fd = connected();
    sendText(fd, "POST /echo HTTP/1.1\r\nHost: x\r\n" + c.headers + "\r\n\r\n" + rest);
    const std::string answer = received(fd, "\r\n\r\n");
    EXPECT_EQ(answer.rfind(std::string("HTTP/1.1 ") + c.status, 0), 0u) << c.headers << ": " << answer;
  }
}

TEST_F(Served, ALengthOrChunkSizePast64BitsIsRefused) {
  devservice::ConnectionLimits limits;
  limits.bodyBytes = 1024;
  start(limits);
  const std::string post = "POST /echo HTTP/1.1\r\nHost: x\r\n";
  // Reckoned in 64 bits, 2^64 + 5 wraps to 5 and 2^64 + 3 to 3, just the lengths of "hello" and
  // "hel" that follow. A reader that let them wrap would answer 200. The lengths padded with zeros
  // show that counting digits is not a way to find such numbers.
  struct Case {
    std::string request;
    const char* status;
  } cases[] = {
      {post + "Content-Length: 18446744073709551621\r\n\r\nhello", "400"},  // 2^64 + 5
      {"GET /ok HTTP/1.1\r\nHost: x\r\nContent-Length: 18446744073709551621\r\n\r\nhello", "400"},
      {post + "Transfer-Encoding: chunked\r\n\r\n10000000000000003\r\nhel\r\n0\r\n\r\n", "400"},  // 2^64 + 3
      {post + "Transfer-Encoding: chunked\r\n\r\n-1\r\nhel\r\n0\r\n\r\n", "400"},
      // Lengths within 64 bits however many digits they are written with.
      {post + "Content-Length: 000000000000000000005\r\n\r\nhello", "200"},
      {post + "Transfer-Encoding: chunked\r\n\r\n00000000000000000005\r\nhello\r\n0\r\n\r\n", "200"},
  };
  for (const auto& c : cases) {
    const int fd = connected();
    sendText(fd, c.request);
    const std::string answer = received(fd, "\r\n\r\n");
    EXPECT_EQ(answer.rfind(std::string("HTTP/1.1 ") + c.status, 0), 0u) << c.request << ": " << answer;
  }
  // A request on a new connection shows that the refused ones left the workers as they were.
  EXPECT_TRUE(answers());
}

TEST_F(Served, TheLaneServesItsRequestsOnWorkersOfItsOwnWithABoundedQueue) {
  // One worker and one place in the queue make the outcome countable: of three requests for the
  // lane, one runs, one waits and one is turned away.
  devservice::ConnectionLimits limits;
  limits.workers = 1;
  limits.laneWorkers = 1;
  limits.laneQueue = 1;
  std::mutex mu;
  std::condition_variable released;
  bool open = false;
  std::atomic<int> entered{0};
  // Each flag starts with the value the test does not want, so a handler that did not run cannot
  // make its assertion pass.
  std::atomic<bool> slowOnLane{false}, okOnLane{true};
  auto release = [&] {
    {
      // The flag changes under the mutex, so a handler cannot check it, find it false and then
      // miss the notification.
      std::lock_guard lock(mu);
      open = true;
    }
    released.notify_all();
  };
  // The destructor also runs when an ASSERT leaves the test early. Without it the handler would
  // wait for good, and TearDown would not get past joining the workers. Releasing a second time
  // after the call at the end changes nothing.
  struct Releaser {
    std::function<void()> f;
    ~Releaser() { f(); }
  } releaseAtEnd{release};  // before the server's workers are joined
  start(limits, [&](devservice::ConnectionServer& server) {
    server.setCrowdedAnswer("application/json", R"({"code":"9505"})");
    server.setLane(
        [](const std::string& method, const std::string& path) { return method == "GET" && path == "/slow"; });
    server.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
      slowOnLane = devservice::ConnectionServer::onLane();
      ++entered;
      std::unique_lock lock(mu);
      released.wait(lock, [&] { return open; });
      res.set_content("slow", "text/plain");
    });
    server.Get("/plain", [&](const httplib::Request&, httplib::Response& res) {
      okOnLane = devservice::ConnectionServer::onLane();
      res.set_content("ok", "text/plain");
    });
  });

  // One request runs on the lane and holds its only worker.
  const int running = connected();
  sendText(running, "GET /slow HTTP/1.1\r\nHost: x\r\n\r\n");
  // The lane's worker has to be busy before the next two are sent; otherwise one of them might run
  // at once and none would be turned away.
  ASSERT_TRUE(lqtest::runUntil([&] { return entered == 1; }, 10));
  // Of two more, one waits in the lane's queue and the other is told at once to come back.
  const int second = connected(), third = connected();
  sendText(second, "GET /slow HTTP/1.1\r\nHost: x\r\n\r\n");
  sendText(third, "GET /sl%6Fw HTTP/1.1\r\nHost: x\r\n\r\n");  // the path as the handlers read it
  pollfd waiting[] = {{second, POLLIN, 0}, {third, POLLIN, 0}};
  ASSERT_EQ(::poll(waiting, 2, 10000), 1) << "one of the two is answered at once";
  // The two requests race, so which one found the queue full is read from poll rather than
  // assumed.
  const int told = waiting[0].revents ? second : third;
  const int queued = told == second ? third : second;
  const std::string busy = received(told, R"({"code":"9505"})");
  EXPECT_EQ(busy.rfind("HTTP/1.1 503", 0), 0u) << busy;
  EXPECT_NE(busy.find("Retry-After: 1\r\n"), std::string::npos) << busy;
  // The other workers serve everything else meanwhile.
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(10, 0);
  auto plain = client.Get("/plain");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->body, "ok");
  EXPECT_FALSE(okOnLane);
  // The handler counts its entries before it waits, so 1 shows that the queued request was not
  // moved to the free ordinary worker.
  EXPECT_EQ(entered, 1) << "the queued request waits for the lane's worker";
  release();
  EXPECT_NE(received(running, "slow").find("200 OK"), std::string::npos);
  EXPECT_NE(received(queued, "slow").find("200 OK"), std::string::npos);
  EXPECT_TRUE(slowOnLane);
}

// One client address has its share of the lane, served or waiting: past it, that address is told
// at once to come back, and another address still finds a place in the queue.
TEST_F(Served, OneAddressHasItsShareOfTheLaneAndAnotherFindsAPlace) {
  // The queue has room for four, but an address may have three requests on the lane, running or
  // waiting. The refusals below therefore come from the share while the queue still has places.
  devservice::ConnectionLimits limits;
  limits.workers = 1;
  limits.laneWorkers = 1;
  limits.laneQueue = 4;
  limits.laneShare = 3;
  // What the lane's handler waits on, kept as long as a worker may still run it.
  struct Gate {
    std::mutex mu;
    std::condition_variable released;
    bool open = false;
    std::atomic<int> entered{0};
    void release() {
      {
        std::lock_guard lock(mu);
        open = true;
      }
      released.notify_all();
    }
  };
  // The handler holds the gate through a copy of this pointer. The locals of the test are gone
  // before TearDown joins the workers, so a reference to one of them could outlive it.
  auto gate = std::make_shared<Gate>();
  struct Releaser {
    std::shared_ptr<Gate> gate;
    ~Releaser() { gate->release(); }
  } releaseAtEnd{gate};  // before the server's workers are joined
  start(limits, [gate](devservice::ConnectionServer& server) {
    server.setCrowdedAnswer("application/json", R"({"code":"9505"})");
    server.setLane(
        [](const std::string& method, const std::string& path) { return method == "GET" && path == "/slow"; });
    server.Get("/slow", [gate](const httplib::Request&, httplib::Response& res) {
      ++gate->entered;
      std::unique_lock lock(gate->mu);
      gate->released.wait(lock, [&] { return gate->open; });
      res.set_content("slow", "text/plain");
    });
  });
  const std::string slow = "GET /slow HTTP/1.1\r\nHost: x\r\n\r\n";
  // Kept-alive connections that have been answered once, so that the gatherer holds them in the
  // order they were made: the second address's request below is examined before the first's last.
  auto kept = [&](const char* from) {
    const int fd = connected(from);
    sendText(fd, "GET /ok HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_NE(received(fd, "\r\n\r\nok").find("200 OK"), std::string::npos) << from;
    return fd;
  };

  const int running = connected("127.0.0.1");
  sendText(running, slow);
  ASSERT_TRUE(lqtest::runUntil([&] { return gate->entered == 1; }, 10));
  // Of four more from the same address, two wait (its share of three) and two are told at once to
  // come back.
  std::vector<int> flood, told;
  // With the one that is running, the address reaches its share of three after two of these. The
  // other two are refused, whichever they are.
  for (int i = 0; i < 4; ++i) {
    flood.push_back(connected("127.0.0.1"));
    sendText(flood.back(), slow);
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Each pass polls just the sockets that have not answered yet, because one that has stays
  // readable and would be counted again. The loop ends with two answers or after 10 s.
  while (told.size() < 2 && std::chrono::steady_clock::now() < until) {
    std::vector<pollfd> waiting;
    for (int fd : flood)
      if (std::find(told.begin(), told.end(), fd) == told.end()) waiting.push_back({fd, POLLIN, 0});
    if (::poll(waiting.data(), waiting.size(), 100) > 0)
      for (const auto& w : waiting)
        if (w.revents) told.push_back(w.fd);
  }
  ASSERT_EQ(told.size(), 2u) << "the address past its share is told at once";
  for (int fd : told) {
    const std::string busy = received(fd, R"({"code":"9505"})");
    EXPECT_EQ(busy.rfind("HTTP/1.1 503", 0), 0u) << busy;
  }
  // The other address finds a place; the first, asking again, is told at once again.
  const int other = kept("127.0.0.2"), lastOfFirst = kept("127.0.0.1");
  sendText(other, slow);
  sendText(lastOfFirst, slow);
  // The answer to this later request proves that the earlier one from the other address has been
  // examined too. That is why the poll below can do without a timeout: silence now means that the
  // request has its place in the queue.
  EXPECT_EQ(received(lastOfFirst, R"({"code":"9505"})").rfind("HTTP/1.1 503", 0), 0u);
  pollfd otherAnswer{other, POLLIN, 0};
  EXPECT_EQ(::poll(&otherAnswer, 1, 0), 0) << "the other address waits in its place";
  gate->release();
  EXPECT_NE(received(other, "slow").find("200 OK"), std::string::npos);
  for (int fd : flood)
    if (std::find(told.begin(), told.end(), fd) == told.end()) {
      // The two requests that were not turned away are served after the release, so waiting in the
      // queue did not lose them.
      EXPECT_NE(received(fd, "slow").find("200 OK"), std::string::npos);
    }
  EXPECT_EQ(gate->entered, 4) << "the first request, its address's two places and the other address's";
}

// A GIF of one colour: a screen of `screen` pixels square and one frame of `frame` at its corner.
std::string squareGif(int screen, int frame) {
  std::string bytes;
  // giflib passes its output to this function piece by piece. UserData is the pointer given to
  // EGifOpen, here the string, and the length has to be returned to say that everything was taken.
  OutputFunc write = [](GifFileType* g, const GifByteType* data, int length) {
    static_cast<std::string*>(g->UserData)->append(reinterpret_cast<const char*>(data), size_t(length));
    return length;
  };
  int error = 0;
  GifFileType* g = EGifOpen(&bytes, write, &error);
  // A colour map's size must be a power of two, so there is a second colour although every pixel
  // uses index 0.
  GifColorType colours[2] = {{200, 40, 90}, {0, 0, 0}};
  ColorMapObject* map = GifMakeMapObject(2, colours);
  EGifPutScreenDesc(g, screen, screen, 1, 0, map);
  // The frame's sides are written as given, even when they exceed the screen. That lets a file
  // claim a screen of one pixel and still carry a frame of 64 million.
  EGifPutImageDesc(g, 0, 0, frame, frame, false, nullptr);
  std::vector<GifPixelType> line(size_t(frame), 0);
  for (int y = 0; y < frame; ++y) EGifPutLine(g, line.data(), frame);
  // Closing writes the end of the file into the string, so the bytes are complete after this call.
  // The library made a copy of the colour map for itself, and the one made here is freed
  // separately.
  EGifCloseFile(g, &error);
  GifFreeMapObject(map);
  return bytes;
}

TEST(Pictures, AGifTakesTheDecodeBudgetOfItsScreenOrItsFrameWhicheverIsLarger) {
  // The context is put together without a server: a directory, a database with the table for
  // pictures and the count of pixels being decoded are what storePicture needs here.
  devservice::Context ctx;
  const std::string dir = kit::fs::join(lqtest::sandboxRoot(), "gif-budget");
  ctx.picturesDir = kit::fs::join(dir, "pictures");
  ASSERT_TRUE(kit::fs::createDirectory(ctx.picturesDir));
  ASSERT_TRUE(ctx.store.open(kit::fs::join(dir, "pictures.sqlite"))) << ctx.store.error();
  ctx.store.exec(devservice::picturesPart().schema);
  // Other uploads being decoded leave the pixels of a 512 × 512 picture free.
  ctx.decodingPixels = devservice::Context::kDecodeBudget - 512 * 512;
  // 262144 pixels are free. A frame of 8192 × 8192 needs 67108864 and is refused even behind a
  // screen of one pixel. With sides of 1 and 512 the larger square fits exactly, while the sum of
  // both, 262145, would not, so it is the larger one that counts.
  struct Case {
    int screen, frame;
    bool stored;
  } cases[] = {
      {1, 8192, false},  // 45 KB, a screen of one pixel and a frame of 64 M
      {8192, 8192, false},
      {1, 512, true},
      {512, 1, true},
  };
  for (const auto& c : cases) {
    std::optional<std::string> id;
    std::string refused;
    // A refusal comes as a Fault with the message for the user. Catching it here keeps the loop
    // going and lets the wording be compared.
    try {
      id = devservice::storePicture(ctx, squareGif(c.screen, c.frame), "a.gif");
    } catch (const devservice::Fault& f) {
      refused = f.message;
    }
    EXPECT_EQ(id.has_value(), c.stored) << c.screen << " " << c.frame;
    if (!c.stored) {
      EXPECT_EQ(refused, "上传的人太多了，请稍后再试") << c.screen << " " << c.frame;
    }
    if (id) {
      // The width on record is that of the screen, even for the file whose frame is 512 times as
      // wide.
      EXPECT_EQ(ctx.store.row("SELECT width FROM pictures WHERE id = ?", {*id})["width"], c.screen);
    }
  }
  // The count is back at its starting value after both refused and stored pictures. A share that
  // was kept would leave less for every later upload.
  EXPECT_EQ(ctx.decodingPixels, devservice::Context::kDecodeBudget - 512 * 512) << "every share is given back";
  ctx.store.close();
}

}  // namespace
}  // namespace devtest
