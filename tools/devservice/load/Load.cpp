// lacquer-devservice-load: how the development service holds under load. Run on demand, never in
// CI; one run reports, on fresh sample data each time:
//   - 8, 32 and 64 keep-alive clients on a mix of 70% reads and 30% writes: throughput, p50, p99
//     and errors;
//   - read throughput (8 clients, lists and details) on the sample data, and after 50,000 comments.
//
//   lacquer-devservice-load [--seconds N] [--data DIR]
//   (seconds per measurement, default 5; the data folder, kept afterwards, default a temporary one)

#include <sqlite3.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "devservice/Server.h"
#include "devservice/Signature.h"
#include "kit/stores/FileSystem.h"

namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// main exports this same value as LACQUER_SIGNING_KEY and post() signs each form with it, so a
// change here reaches both sides.
constexpr const char* kKey = "lacquer-load-signing-key";

// One client: a keep-alive connection that signs its forms as the application does.
struct Client {
  httplib::Client http;
  // While this is empty, post() sends no sessionid cookie; the read-only measurements run that
  // way.
  std::string session;
  explicit Client(int port) : http("127.0.0.1", port) {
    http.set_keep_alive(true);
    http.set_tcp_nodelay(true);  // as the application's HTTP client sends
    // A stalled read gives up after 30 seconds and counts as an error. Since measure() joins its
    // threads, one such request can stretch a run well past its deadline.
    http.set_read_timeout(30, 0);
  }
  // The answer's code, "" when there was no answer.
  std::string post(const std::string& path, const std::vector<std::pair<std::string, std::string>>& fields) {
    // The body goes out exactly as signedForm returned it, because the signature in the header was
    // made together with it.
    const auto form = devservice::signature::signedForm(kKey, fields);
    httplib::Headers headers = {{"signature", form.signature}};
    if (!session.empty()) headers.emplace("Cookie", "sessionid=" + session);
    auto res = http.Post(("/" + path).c_str(), headers, form.body, "application/x-www-form-urlencoded");
    if (!res || res->status != 200) {
      report(path + ": " + (res ? "status " + std::to_string(res->status) : httplib::to_string(res.error())));
      return "";
    }
    // With exceptions off, a body that is not JSON gives a discarded value instead of throwing in
    // a client thread; is_object() is then false and the code comes out as "".
    last = json::parse(res->body, nullptr, false);
    // dump() yields JSON text, so a string code keeps its quotes: the string 1 becomes three
    // characters, which is what callers compare with. A numeric 1 would come out without quotes
    // and count as a fault.
    std::string code = last.is_object() && last.contains("code") ? last["code"].dump() : "";
    if (code != "\"1\"") report(path + ": " + res->body.substr(0, 200));
    return code;
  }
  // The first few faults are printed, so that an error count can be read.
  static void report(const std::string& what) {
    // Shared by all client threads and not reset between measurements, so the limit of five lines
    // holds for the whole run.
    static std::atomic<int> printed{0};
    if (printed++ < 5) std::fprintf(stderr, "fault: %s\n", what.c_str());
  }
  // Null until the first answer with status 200, which is why readers check is_object() before
  // looking inside.
  json last;
};

// Failed requests are included in `requests` and in the percentiles, which are in milliseconds and
// stay 0 when nothing was measured.
struct Result {
  size_t requests = 0, errors = 0;
  double seconds = 0, p50 = 0, p99 = 0;
};

// `clients` threads each run `step` for `seconds`; the latencies of every request are collected.
template <typename Step>
Result measure(int port, int clients, double seconds, const std::string& session, Step step) {
  // Guards `latencies` only. Each thread gathers its own list and merges it once at the end, so
  // the clients do not contend for this lock while they are being timed.
  std::mutex mu;
  std::vector<double> latencies;
  std::atomic<size_t> errors{0};
  std::vector<std::thread> threads;
  // One deadline for all threads, fixed before they start. It is checked between requests, so a
  // request begun just before it still runs to its end.
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  const auto start = Clock::now();
  for (int t = 0; t < clients; ++t) {
    threads.emplace_back([&, t] {
      Client c(port);
      c.session = session;
      // The seed depends only on the thread's number (17 for thread 0, 7936 for thread 1), so
      // clients differ from each other but draw the same sequence in every measurement, which
      // keeps runs comparable.
      std::mt19937 random(static_cast<unsigned>(t) * 7919u + 17u);
      std::vector<double> mine;
      while (Clock::now() < end) {
        auto begin = Clock::now();
        if (!step(c, random)) ++errors;
        mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
      }
      std::lock_guard lock(mu);
      latencies.insert(latencies.end(), mine.begin(), mine.end());
    });
  }
  for (auto& t : threads) t.join();
  Result r;
  // Taken after the joins, so the time includes requests that overran the deadline and the rate is
  // not overstated.
  r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  r.requests = latencies.size();
  r.errors = errors;
  std::sort(latencies.begin(), latencies.end());
  if (!latencies.empty()) {
    // Indexes into the sorted list: with 200 latencies, p50 is element 100 and p99 element 198.
    r.p50 = latencies[latencies.size() / 2];
    r.p99 = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
  }
  return r;
}

bool start(devservice::Server& server, const std::string& dir) {
  devservice::Options o;
  o.dataDir = dir;
  // The measurements share one folder, so without a reset the comments and likes written by one
  // mix would weigh on the next.
  o.reset = true;
  o.fixedCode = "246810";
  o.log = [](const std::string&) {};
  if (!server.start(o)) {
    std::fprintf(stderr, "cannot start the service: %s\n", server.error().c_str());
    return false;
  }
  return true;
}

std::string signIn(int port) {
  Client c(port);
  c.post("mapi/login",
         {{"username", devservice::Server::kSampleAccount}, {"password", devservice::Server::kSamplePassword}});
  // A missing session_id gives "", which main treats as a failed sign-in.
  return c.last.is_object() ? c.last["content"].value("session_id", "") : "";
}

// Asks for at most 10 pages of 12 posts and stops at the first page without any.
std::vector<std::string> postIds(int port) {
  Client c(port);
  std::vector<std::string> ids;
  for (int page = 0; page < 10; ++page) {
    c.post("mapi/get_hot_shows", {{"page_index", std::to_string(page)}, {"page_size", "12"}});
    if (!c.last.is_object() || !c.last["content"].is_array() || c.last["content"].empty()) break;
    for (const auto& p : c.last["content"]) ids.push_back(p["post_id"].dump());
  }
  return ids;
}

// A read as the lists and the detail page make them.
bool read(Client& c, std::mt19937& random, const std::vector<std::string>& ids) {
  // `ids` must not be empty, or the remainder would divide by zero.
  const std::string& id = ids[random() % ids.size()];
  switch (random() % 4) {
    case 0:
      return c.post("mapi/get_hot_shows", {{"page_index", "0"}, {"page_size", "12"}}) == "\"1\"";
    case 1:
      return c.post("mapi/get_hot_post_list", {{"page_index", "0"}, {"page_size", "12"}}) == "\"1\"";
    case 2:
      return c.post("mapi/get_post_info", {{"post_id", id}}) == "\"1\"";
    default:
      return c.post("mapi/get_comments", {{"post_id", id}, {"page_index", "0"}, {"page_size", "11"}}) == "\"1\"";
  }
}

// The three writes are equally likely, so in the 70/30 mix each makes up about a tenth of the
// requests. `ids` must not be empty here either.
bool write(Client& c, std::mt19937& random, const std::vector<std::string>& ids) {
  const std::string& id = ids[random() % ids.size()];
  switch (random() % 3) {
    case 0:
      return c.post("mapi/like_action", {{"post_id", id}}) == "\"1\"";
    case 1:
      return c.post("mapi/unlike_action", {{"post_id", id}}) == "\"1\"";
    default:
      return c.post("mapi/create_comment",
                    {{"post_id", id}, {"discuss_comment_id", "0"}, {"comment_content", "好看"}}) == "\"1\"";
  }
}

// Comments written straight into the data file, spread over the posts, as a long-used service
// would hold them.
bool addComments(const std::string& dir, int count) {
  sqlite3* db = nullptr;
  if (sqlite3_open((dir + "/devservice.sqlite").c_str(), &db) != SQLITE_OK) return false;
  // The service is still running on this data when main calls this, so a lock it holds is waited
  // for, up to 10 seconds, instead of failing at once.
  sqlite3_busy_timeout(db, 10000);
  // One transaction around all inserts spares a commit per row and lets other connections see
  // either none of the comments or all of them.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* posts = nullptr;
  std::vector<int64_t> ids;
  sqlite3_prepare_v2(db, "SELECT id FROM posts", -1, &posts, nullptr);
  while (sqlite3_step(posts) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(posts, 0));
  sqlite3_finalize(posts);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO comments (post_id, user_id, discuss_comment_id, discuss_user_id, main_comment_id, "
                     "comment_type, position, content, images, created) VALUES (?, 2, 0, 1, 0, 1, 1, '好看', '', 0)",
                     -1, &insert, nullptr);
  // Deals the comments out in turn: 50,000 over 20 posts would give each 2,500. The check on `ids`
  // also keeps the remainder from dividing by zero.
  for (int i = 0; i < count && !ids.empty(); ++i) {
    sqlite3_bind_int64(insert, 1, ids[static_cast<size_t>(i) % ids.size()]);
    sqlite3_step(insert);
    // A stepped statement must be reset before its parameter can be bound again.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  // A row's id is not known until it is inserted, so the rows go in with 0 and are then pointed at
  // themselves, within the same transaction.
  sqlite3_exec(db, "UPDATE comments SET main_comment_id = id WHERE main_comment_id = 0", nullptr, nullptr, nullptr);
  bool ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

void print(const char* what, const Result& r) {
  std::printf("%-34s %8zu requests %9.1f req/s   p50 %8.2f ms   p99 %8.2f ms   errors %zu\n", what, r.requests,
              r.requests / std::max(r.seconds, 1e-9), r.p50, r.p99, r.errors);
  // Shows each result as soon as it is measured, even when the output is piped.
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 5;
  std::string dir;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--seconds" && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else if (a == "--data" && i + 1 < argc) {
      dir = argv[++i];
    } else {
      std::fprintf(stderr, "usage: lacquer-devservice-load [--seconds N] [--data DIR]\n");
      return 2;
    }
  }
  // Set before the first server is started and before any client thread exists.
  setenv("LACQUER_SIGNING_KEY", kKey, 1);
  const bool keep = !dir.empty();
  char folder[] = "/tmp/lacquer-load-XXXXXX";
  // mkdtemp fills in the X's in place, so `folder` has to be a writable array.
  if (dir.empty() && !mkdtemp(folder)) return 1;
  if (dir.empty()) dir = folder;

  for (int clients : {8, 32, 64}) {
    devservice::Server server;
    if (!start(server, dir)) return 1;
    const std::string session = signIn(server.port());
    const auto ids = postIds(server.port());
    if (session.empty() || ids.empty()) return std::fprintf(stderr, "no session or no posts\n"), 1;
    auto r = measure(server.port(), clients, seconds, session, [&](Client& c, std::mt19937& random) {
      // 0 to 6 reads and 7 to 9 writes, which makes the 70/30 split.
      return random() % 10 < 7 ? read(c, random, ids) : write(c, random, ids);
    });
    std::string what = "70/30 mix, " + std::to_string(clients) + " clients";
    print(what.c_str(), r);
    // The next round starts a new server on the same folder, so this one has to let go of it
    // first.
    server.stop();
  }

  devservice::Server server;
  if (!start(server, dir)) return 1;
  const auto ids = postIds(server.port());
  // Both read measurements use this step and the same ids, so the amount of comments is what
  // differs between them.
  auto reads = [&](Client& c, std::mt19937& random) { return read(c, random, ids); };
  auto seed = measure(server.port(), 8, seconds, "", reads);
  print("reads, sample data, 8 clients", seed);
  if (!addComments(dir, 50000)) return std::fprintf(stderr, "cannot add the comments\n"), 1;
  auto grown = measure(server.port(), 8, seconds, "", reads);
  print("reads, 50,000 comments, 8 clients", grown);
  std::printf("read throughput after 50,000 comments: %.0f%% of the sample data's\n",
              100.0 * (grown.requests / grown.seconds) / (seed.requests / seed.seconds));
  server.stop();
  // Only the temporary folder is removed; one named with --data stays.
  if (!keep) kit::fs::remove(dir);
  return 0;
}
