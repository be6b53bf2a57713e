/*
 * Runs an HTTP server on its own threads and answers from tables the test fills in. A handler
 * thread copies the request, records it, picks the answer under one mutex, and then sits out any
 * delay before writing the reply. A request to a held path parks on a condition variable until the
 * test releases it or the service is destroyed. The waiting calls of the test poll through
 * runUntil and take the mutex anew for each check, so handlers can go on in between.
 */
#include "support/LoopbackService.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "support/TestEnvironment.h"

namespace lqtest {

namespace {
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::string normalised(const std::string& path) {
  // Gives "a/b" and "/a/b" the same key, "/a/b"; an empty path becomes "/".
  return path.empty() || path[0] != '/' ? "/" + path : path;
}

// One request waiting on a held path; answered once `answer` is set.
struct Waiting {
  std::string path;
  size_t index = 0;  // by arrival on its path
  std::optional<LoopbackService::Response> answer;
};
}  // namespace

struct LoopbackService::Impl {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  // Guards everything below it that the test and the handler threads share. The port needs no
  // lock, as it is set before the server thread starts.
  mutable std::mutex mu;
  std::condition_variable released;
  // A delayed answer waits on this, so that stopping the service ends the delay at once: a client
  // that timed out does not keep the test waiting for the rest of the delay.
  std::condition_variable stopped;
  std::map<std::string, std::vector<Response>> answers;
  // How many answers a path has given, which is the position in its sequence.
  std::map<std::string, size_t> served;
  std::vector<Request> requests;
  std::set<std::string> holding;
  // Grows with each parked request and is not lowered by a release, so an index keeps meaning the
  // same request for the life of the service.
  std::map<std::string, size_t> heldArrivals;
  std::vector<std::shared_ptr<Waiting>> waiting;  // in arrival order
  bool closing = false;

  // The path's next answer (404 for an unknown path); with `mu` held.
  Response nextAnswer(const std::string& path) {
    auto it = answers.find(path);
    if (it == answers.end() || it->second.empty()) return Response{404, "", "text/plain"};
    size_t n = served[path]++;
    // With two answers the calls take index 0, 1, 1 and so on, as the last one repeats.
    return it->second[std::min(n, it->second.size() - 1)];
  }

  // Waits for the request's release when its path is held; with `lock` held. None: not held.
  std::optional<Response> waitIfHeld(const std::string& path, std::unique_lock<std::mutex>& lock) {
    // Once closing is set nothing may park any more, because the destructor has already answered
    // those waiting and nobody would wake a new one.
    if (!holding.count(path) || closing) return std::nullopt;
    // A request over the limit takes no arrival index and uses up none of the path's answers.
    if (waiting.size() >= kMaxHeld) {
      ADD_FAILURE() << "LoopbackService: more than " << kMaxHeld << " requests held at once (one more to " << path
                    << "); it is answered 503";
      return Response{503, "", "text/plain"};
    }
    auto w = std::make_shared<Waiting>();
    w->path = path;
    w->index = heldArrivals[path]++;
    waiting.push_back(w);
    // The wait gives up the mutex, without which release could never get in. All waiters share
    // this condition, so each one checks for its own answer.
    released.wait(lock, [&] { return w->answer.has_value(); });
    return w->answer;
  }

  // Answers a waiting request and forgets it; with `mu` held.
  void answer(std::shared_ptr<Waiting> w, std::optional<Response> given) {
    // The path's answer is drawn at release and not at arrival: with answers A and B, releasing
    // request 1 before request 0 gives A to request 1.
    w->answer = given ? std::move(*given) : nextAnswer(w->path);
    // The pointer is taken by value because release passes an element of this very vector, which
    // the erase moves or destroys.
    waiting.erase(std::remove(waiting.begin(), waiting.end(), w), waiting.end());
    released.notify_all();
  }
};

std::string LoopbackService::Request::header(const std::string& name) const {
  for (const auto& [k, v] : headers)
    if (lower(k) == lower(name)) return v;
  return {};
}

std::string LoopbackService::Request::field(const std::string& name) const {
  auto it = form.find(name);
  return it == form.end() ? std::string() : it->second;
}

bool LoopbackService::Request::hasField(const std::string& name) const {
  // Tells an empty field from a missing one, which field returns alike as "".
  return form.count(name) != 0;
}

LoopbackService::LoopbackService() : impl_(std::make_unique<Impl>()) {
  // Runs on a pool thread, several at once, so it touches the shared tables under the mutex and
  // keeps the rest in locals.
  auto handler = [this](const httplib::Request& req, httplib::Response& res) {
    Request r;
    r.method = req.method;
    r.path = req.path;
    r.body = req.body;
    for (const auto& [k, v] : req.headers) r.headers.emplace(k, v);
    // httplib merges query and url-encoded body into params; split them again.
    std::string contentType = req.get_header_value("Content-Type");
    httplib::Params query;
    if (auto q = req.target.find('?'); q != std::string::npos)
      httplib::detail::parse_query_text(req.target.substr(q + 1), query);
    for (const auto& [k, v] : query) r.query.emplace(k, v);
    // A prefix test, so that a charset after the type still counts as a form.
    if (contentType.rfind("application/x-www-form-urlencoded", 0) == 0) {
      httplib::Params form;
      httplib::detail::parse_query_text(req.body, form);
      for (const auto& [k, v] : form) r.form.emplace(k, v);
    }
    for (const auto& [name, file] : req.files) {
      r.parts.push_back(Part{name, file.filename, file.content_type, file.content});
      // A part without a file name is a plain text field, so field and hasField find it as they do
      // in a url-encoded body.
      if (file.filename.empty()) r.form.emplace(name, file.content);
    }
    Response answer;
    {
      std::unique_lock lock(impl_->mu);
      // Recorded before the hold, so the test can inspect a request while its reply is still
      // waiting.
      impl_->requests.push_back(r);
      auto held = impl_->waitIfHeld(req.path, lock);
      answer = held ? *held : impl_->nextAnswer(req.path);
    }
    // The delay starts after the answer is chosen, and its wait gives up the mutex, so a slow
    // reply does not block other requests.
    if (answer.delaySeconds > 0) {
      std::unique_lock lock(impl_->mu);
      impl_->stopped.wait_for(lock, std::chrono::duration<double>(answer.delaySeconds),
                              [this] { return impl_->closing; });
    }
    res.status = answer.status;
    for (const auto& [k, v] : answer.headers) res.set_header(k, v);
    res.set_content(answer.body, answer.contentType);
  };
  impl_->server.Get(".*", handler);
  impl_->server.Post(".*", handler);
  impl_->server.Put(".*", handler);
  impl_->server.Delete(".*", handler);
  // Room for every held request and the ordinary ones beside them.
  impl_->server.new_task_queue = [] { return new httplib::ThreadPool(kMaxHeld + 8); };
  // Binding first settles the port before the listening thread starts, so baseUrl is valid as soon
  // as the constructor returns.
  impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  // Waits up to 2000 sleeps of at least a millisecond, about two seconds, for the server to run;
  // after that the constructor returns anyway.
  for (int i = 0; i < 2000 && !impl_->server.is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The order matters. Closing is set and parked requests are answered under one lock, so none can
// park in between; then delays are woken, and the server is stopped and joined last. A handler
// still blocked would keep the join from ending.
LoopbackService::~LoopbackService() {
  {
    std::lock_guard lock(impl_->mu);
    impl_->closing = true;
    // A copy, because answer erases from the original list.
    auto left = impl_->waiting;
    for (const auto& w : left) impl_->answer(w, Response{503, "", "text/plain"});
  }
  impl_->stopped.notify_all();
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

int LoopbackService::port() const {
  return impl_->port;
}

std::string LoopbackService::baseUrl() const {
  return "http://127.0.0.1:" + std::to_string(impl_->port) + "/";
}

void LoopbackService::on(const std::string& path, Response response) {
  onSequence(path, {std::move(response)});
}

void LoopbackService::onSequence(const std::string& path, std::vector<Response> responses) {
  std::string p = normalised(path);
  std::lock_guard lock(impl_->mu);
  impl_->answers[p] = std::move(responses);
  // A new sequence starts from its first answer, even if the path has been asked before. An empty
  // sequence makes the path answer 404.
  impl_->served[p] = 0;
}

std::vector<LoopbackService::Request> LoopbackService::requests() const {
  std::lock_guard lock(impl_->mu);
  return impl_->requests;
}

size_t LoopbackService::requestCount() const {
  std::lock_guard lock(impl_->mu);
  return impl_->requests.size();
}

size_t LoopbackService::requestCount(const std::string& path) const {
  std::string p = normalised(path);
  std::lock_guard lock(impl_->mu);
  // Compares the path alone, as httplib has already split off the query.
  return static_cast<size_t>(
      std::count_if(impl_->requests.begin(), impl_->requests.end(), [&](const Request& r) { return r.path == p; }));
}

std::vector<LoopbackService::Request> LoopbackService::requestsTo(const std::string& path) const {
  std::string p = normalised(path);
  std::lock_guard lock(impl_->mu);
  std::vector<Request> out;
  for (const auto& r : impl_->requests)
    if (r.path == p) out.push_back(r);
  return out;
}

bool LoopbackService::waitForRequests(size_t count, double seconds) const {
  return runUntil([&] { return requestCount() >= count; }, seconds);
}

void LoopbackService::clearRequests() {
  std::lock_guard lock(impl_->mu);
  // Clears the record only: positions in answer sequences and arrival indexes run on.
  impl_->requests.clear();
}

void LoopbackService::hold(const std::string& path) {
  std::lock_guard lock(impl_->mu);
  impl_->holding.insert(normalised(path));
}

void LoopbackService::unhold(const std::string& path) {
  std::lock_guard lock(impl_->mu);
  impl_->holding.erase(normalised(path));
}

size_t LoopbackService::heldCount(const std::string& path) const {
  std::string p = normalised(path);
  std::lock_guard lock(impl_->mu);
  return static_cast<size_t>(std::count_if(impl_->waiting.begin(), impl_->waiting.end(),
                                           [&](const std::shared_ptr<Waiting>& w) { return w->path == p; }));
}

bool LoopbackService::waitForHeld(const std::string& path, size_t count, double seconds) const {
  return runUntil([&] { return heldCount(path) >= count; }, seconds);
}

bool LoopbackService::release(const std::string& path, size_t index, std::optional<Response> answer) {
  std::string p = normalised(path);
  std::lock_guard lock(impl_->mu);
  for (const auto& w : impl_->waiting) {
    if (w->path == p && w->index == index) {
      impl_->answer(w, std::move(answer));
      // Returns at once, since answer has changed the list this loop walks through.
      return true;
    }
  }
  // Also reached for a request that was released earlier or has not arrived yet, so waitForHeld
  // belongs before a release.
  ADD_FAILURE() << "LoopbackService: no request " << index << " of " << p << " is held";
  return false;
}

void LoopbackService::releaseAll(const std::string& path) {
  std::string p = normalised(path);
  std::lock_guard lock(impl_->mu);
  // Walks a copy in arrival order, so the earliest request draws the path's next answer first.
  auto left = impl_->waiting;
  for (const auto& w : left)
    if (w->path == p) impl_->answer(w, std::nullopt);
}

}  // namespace lqtest
