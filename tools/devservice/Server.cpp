#include "devservice/Server.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <thread>

#include "devservice/Connections.h"
#include "devservice/Service.h"
#include "devservice/Signature.h"
#include "kit/core/Json.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/stores/Settings.h"
#include "kit/text/Text.h"
#include "lq/Convert.h"

#ifndef LACQUER_DEVSERVICE_SEED
#define LACQUER_DEVSERVICE_SEED ""
#endif

namespace devservice {

namespace {

constexpr const char* kUploadPath = "mapi/postimage";
constexpr size_t kUploadLimit = size_t{20} * 1024 * 1024;
// Bodies up to this size are read, so that an upload over the limit still gets an envelope.
constexpr size_t kBodyLimit = kUploadLimit + size_t{8} * 1024 * 1024;
// An url-encoded form: far above the largest the application sends (a long post's text).
constexpr size_t kFormLimit = size_t{256} * 1024;
// Parts of a multipart body.
constexpr size_t kMultipartParts = 16;

ConnectionLimits connectionLimits() {
  ConnectionLimits limits;
  limits.bodyBytes = kBodyLimit;
  limits.formBytes = kFormLimit;
  return limits;
}

// The longest text a field may hold, in UTF-16 code units as the application counts them.
// Fields not named here are bounded by the form's size.
const std::map<std::string, int64_t>& fieldLimits() {
  static const std::map<std::string, int64_t> limits = {
      {"post_content", 20000},  // a post's text, or the JSON of its heading, text and pictures
      {"comment_content", 2000},
      {"report_content", 2000},
      {"mobilephone", 20},
      {"telephone", 20},
      {"username", 254},  // a mobile number, an e-mail address or an account number
      {"user_name", 254},
      {"password", 128},
      {"password1", 128},
      {"old_password", 128},
      {"new_password", 128},
      {"vcode", 16},
      {"lq_dt", 128},
  };
  return limits;
}

bool isForm(const std::string& contentType) {
  return contentType.rfind("application/x-www-form-urlencoded", 0) == 0;
}

// A request's body as a POST handler reads it, within its limits.
struct Body {
  std::string text;                               // a body that is no multipart body
  std::vector<httplib::MultipartFormData> parts;  // a multipart body's parts
  bool tooLarge = false;
  bool unreadable = false;
};

Body readBody(const httplib::Request& req, const httplib::ContentReader& reader) {
  Body body;
  // A body whose length is past the limit is not read at all (only its head was gathered): its
  // length tells it is too large, not that it was cut short.
  if (req.get_header_value<uint64_t>("Content-Length") > kBodyLimit) {
    body.tooLarge = true;
    ConnectionServer::closeAfterAnswer();
    return body;
  }
  bool read = false;
  if (req.is_multipart_form_data()) {
    size_t total = 0;
    read = reader(
        [&](const httplib::MultipartFormData& part) {
          if (body.parts.size() >= kMultipartParts) return false;
          body.parts.push_back(part);
          return true;
        },
        [&](const char* data, size_t n) {
          total += n;
          if (total > kBodyLimit || body.parts.empty()) return body.tooLarge = total > kBodyLimit, false;
          body.parts.back().content.append(data, n);
          return true;
        });
  } else {
    const size_t limit = isForm(req.get_header_value("Content-Type")) ? kFormLimit : kBodyLimit;
    read = reader([&](const char* data, size_t n) {
      if (body.text.size() + n > limit) return body.tooLarge = true, false;
      body.text.append(data, n);
      return true;
    });
  }
  if (!read) {
    body.unreadable = !body.tooLarge;
    ConnectionServer::closeAfterAnswer();  // what is left of the body is not read
  }
  return body;
}

const std::vector<const Part*>& parts() {
  static const std::vector<const Part*> all = {
      &accountPart(), &shellPart(),     &picturesPart(),   &feedsPart(),       &postsPart(),      &nailsPart(),
      &publishPart(), &mePart(),        &shopsPart(),      &searchPart(),      &albumsPart(),     &peoplePart(),
      &homePart(),    &webPagesPart(),  &certifyPart(),    &chatPart(),        &payPart(),        &dealsPart(),
      &goodsPart(),   &payOrdersPart(), &redPacketsPart(), &bookingsPart(),    &ordersPart(),     &tutorialsPart(),
      &walletPart(),  &financePart(),   &awardsPart(),     &evaluationsPart(), &devChannelsPart()};
  return all;
}

std::string seedDirectory(const Options& options) {
  if (!options.seedDir.empty()) return options.seedDir;
  // Installed: <prefix>/bin/lacquer-devservice beside <prefix>/share/lacquer/devservice.
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    exe[n] = '\0';
    std::string installed = kit::fs::join(kit::fs::deletingLastPathComponent(kit::fs::deletingLastPathComponent(exe)),
                                          "share/lacquer/devservice");
    if (kit::fs::exists(kit::fs::join(installed, "seed.json"))) return installed;
  }
  return LACQUER_DEVSERVICE_SEED;
}

// The session id of a "Cookie" header: the value of "sessionid", "" when there is no header or
// the value is the text the application sends without a session. A header that names no
// session or whose value cannot be an id of ours is a fault.
std::string sessionOf(const std::string& cookie) {
  if (cookie.empty()) return {};
  size_t at = 0;
  while (at < cookie.size()) {
    size_t end = cookie.find(';', at);
    if (end == std::string::npos) end = cookie.size();
    std::string pair = cookie.substr(at, end - at);
    size_t start = pair.find_first_not_of(' ');
    pair = start == std::string::npos ? "" : pair.substr(start);
    if (pair.rfind("sessionid=", 0) == 0) {
      std::string value = pair.substr(10);
      if (value == "(null)" || value.empty()) return {};
      bool plain = value.size() <= 64 &&
                   std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
      if (!plain) break;
      return value;
    }
    at = end + 1;
  }
  throw Fault{code::kBadRequest, "the cookie names no session the service can read", "参数错误"};
}

// A name writeFileAtomic gives its file while it writes: the file's name, ".tmp" and digits.
bool isLeftOverWrite(const std::string& name) {
  const size_t at = name.rfind(".tmp");
  return at != std::string::npos && at > 0 && at + 4 < name.size() &&
         std::all_of(name.begin() + static_cast<std::ptrdiff_t>(at + 4), name.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool isApiPath(const std::string& path) {
  return path.rfind("mapi/", 0) == 0 || path.rfind("api/", 0) == 0 || path.rfind("adj/", 0) == 0;
}

}  // namespace

json ok(json content, json top) {
  json answer = {{"code", "1"}, {"msg", "ok"}, {"message", ""}, {"content", std::move(content)}};
  for (auto& [k, v] : top.items()) answer[k] = v;
  return answer;
}

Fault busy(const std::string& why) {
  return Fault{code::kBadRequest, why, "上传的人太多了，请稍后再试"};
}

json failure(const Fault& fault) {
  return {{"code", std::to_string(fault.code)},
          {"msg", fault.msg},
          {"message", fault.message.empty() ? fault.msg : fault.message},
          {"content", json::object()}};
}

void Context::print(const std::string& raw) const {
  // Codes, paths and numbers come from clients: control characters are printed escaped, so that
  // no client can begin a line of its own.
  std::string line;
  for (unsigned char c : raw) {
    if (c < 0x20 || c == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      line += escaped;
    } else {
      line += static_cast<char>(c);
    }
  }
  if (options.log) {
    options.log(line);
  } else {
    std::cout << line << std::endl;
  }
}

int64_t Context::now() const {
  return static_cast<int64_t>(std::time(nullptr));
}

std::string Context::timeText(int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

std::string Context::expand(const std::string& address) const {
  static const std::string kBase = "{base}";
  return address.rfind(kBase, 0) == 0 ? baseUrl + address.substr(kBase.size()) : address;
}

json jsonField(const std::string& key, const std::string& text) {
  if (!kit::jsonNestingWithin(text))
    throw Fault{code::kBadRequest, "field " + key + " nests deeper than " + std::to_string(kit::limits::kJsonDepth),
                "参数错误"};
  return kit::parseJsonLimited(text);
}

// ---- Call ----

bool Call::has(const std::string& key) const {
  return form.count(key) != 0;
}

std::string Call::text(const std::string& key) const {
  auto it = form.find(key);
  if (it == form.end() || it->second.empty()) throw Fault{code::kBadRequest, "missing field " + key, "参数错误"};
  return it->second;
}

std::string Call::textOr(const std::string& key, const std::string& fallback) const {
  auto it = form.find(key);
  return it == form.end() ? fallback : it->second;
}

namespace {
std::optional<int64_t> wholeNumber(const std::string& text) {
  if (text.size() > 19) return std::nullopt;  // beyond int64_t: no id or count of ours
  return lq::convert::integerFromText(text);
}
}  // namespace

int64_t Call::integer(const std::string& key) const {
  auto value = wholeNumber(text(key));
  if (!value) throw Fault{code::kBadRequest, "field " + key + " is not a whole number", "参数错误"};
  return *value;
}

int64_t Call::integerOr(const std::string& key, int64_t fallback) const {
  auto it = form.find(key);
  if (it == form.end() || it->second.empty()) return fallback;
  return integer(key);
}

int64_t Call::user() const {
  if (!userId) throw Fault{code::kNotLoggedIn, "no session", "您还没有登录!"};
  return *userId;
}

Call::Page Call::page(int64_t fallbackSize) const {
  Page p;
  p.index = std::max<int64_t>(0, integerOr("page_index", 0));
  p.size = std::clamp<int64_t>(integerOr("page_size", fallbackSize), 1, 100);
  if (p.index > 100000) p.index = 100000;
  return p;
}

// ---- Server ----

struct Server::Impl {
  Context ctx;
  ConnectionServer http{connectionLimits()};
  std::thread thread;
  std::string error;
  std::string dataDir;
  int port = 0;
  std::atomic<bool> running{false};

  bool prepare(const Options& options);
  void serve(const httplib::Request& req, const Body& body, httplib::Response& res);
  json dispatch(const httplib::Request& req, const Body& body, const std::string& path, std::string& status);
};

bool Server::Impl::prepare(const Options& options) {
  ctx.options = options;
  auto key = kit::Settings::shared().string("signing_key");
  if (!key || key->empty()) {
    error = "no signing key: set \"signing_key\" in " + kit::fs::join(kit::Sandbox::home(), "settings.json") +
            " or the environment variable LACQUER_SIGNING_KEY (the value the application signs with)";
    return false;
  }
  ctx.signingKey = *key;

  dataDir = options.dataDir.empty() ? kit::fs::join(kit::Sandbox::home(), "devservice") : options.dataDir;
  if (options.reset) {
    // Only what the service made there: the folder may hold other things.
    for (const char* name : {"devservice.sqlite", "devservice.sqlite-wal", "devservice.sqlite-shm", "pictures", "sizes",
                             "packages", "videos"})
      kit::fs::remove(kit::fs::join(dataDir, name));
  }
  ctx.picturesDir = kit::fs::join(dataDir, "pictures");
  ctx.sizesDir = kit::fs::join(dataDir, "sizes");
  ctx.packagesDir = kit::fs::join(dataDir, "packages");
  ctx.videosDir = kit::fs::join(dataDir, "videos");
  for (const auto& dir : {dataDir, ctx.picturesDir, ctx.sizesDir, ctx.packagesDir, ctx.videosDir}) {
    if (!kit::fs::createDirectory(dir)) {
      error = "cannot make the folder " + dir;
      return false;
    }
  }
  // What writes killed part-way left: "<file>.tmp<digits>" beside the file they were writing.
  for (const auto& dir : {dataDir, ctx.picturesDir, ctx.sizesDir, ctx.packagesDir, ctx.videosDir})
    for (const auto& name : kit::fs::list(dir))
      if (isLeftOverWrite(name)) {
        kit::fs::remove(kit::fs::join(dir, name));
        ctx.print("removed " + name + ", left by a write that did not end");
      }
  if (!ctx.store.open(kit::fs::join(dataDir, "devservice.sqlite"))) {
    error = "cannot open the data file: " + ctx.store.error();
    return false;
  }

  std::string seedDir = seedDirectory(options);
  json seed = json::object();
  if (auto text = kit::fs::readFile(kit::fs::join(seedDir, "seed.json"))) {
    seed = json::parse(*text, nullptr, false);
    if (seed.is_discarded() || !seed.is_object()) {
      error = "the sample data " + kit::fs::join(seedDir, "seed.json") + " is not a JSON object";
      return false;
    }
  } else {
    error = "no sample data in " + seedDir;
    return false;
  }
  seed["_dir"] = seedDir;

  try {
    ctx.store.exec(
        "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT);"
        "CREATE TABLE IF NOT EXISTS seeded (part TEXT PRIMARY KEY, at INTEGER)");
    json epoch = ctx.store.row("SELECT value FROM meta WHERE key = 'epoch'");
    if (epoch.is_object()) {
      ctx.epoch = lq::convert::integerOf(epoch["value"]).value_or(ctx.now());
    } else {
      ctx.epoch = ctx.now();
      ctx.store.exec("INSERT INTO meta (key, value) VALUES ('epoch', ?)", {std::to_string(ctx.epoch)});
    }
    for (const Part* part : parts()) {
      ctx.store.exec(part->schema);
      if (ctx.store.integer("SELECT COUNT(*) FROM seeded WHERE part = ?", {std::string(part->name)}) == 0) {
        ctx.store.transaction([&] {
          if (part->seed) part->seed(ctx, seed);
          ctx.store.exec("INSERT INTO seeded (part, at) VALUES (?, ?)", {std::string(part->name), ctx.now()});
        });
      }
      part->routes(ctx);
    }
  } catch (const std::exception& e) {
    error = std::string("cannot prepare the data file: ") + e.what();
    return false;
  }
  return true;
}

json Server::Impl::dispatch(const httplib::Request& req, const Body& body, const std::string& path,
                            std::string& status) {
  Call call{ctx, req.method, path, {}, {}, {}, std::nullopt, req.remote_addr};
  const bool multipart = req.is_multipart_form_data();
  const std::string contentType = req.get_header_value("Content-Type");
  if (body.tooLarge) {
    throw Fault{code::kBadRequest, "the body is too large", path == kUploadPath ? "上传的图片太大了" : "参数错误"};
  }
  if (body.unreadable) throw Fault{code::kBadRequest, "the body cannot be read", "参数错误"};
  // The upload signature is one constant (an upload is signed over no keys): it opens uploads
  // and nothing else, and an upload's text parts never become another path's fields.
  if (multipart && path != kUploadPath)
    throw Fault{code::kBadRequest, "a multipart body is accepted on " + std::string(kUploadPath) + " only", "参数错误"};
  if (req.method == "POST") {
    if (multipart) {
      for (const auto& part : body.parts) {
        if (part.filename.empty()) {
          call.form[part.name] = part.content;
        } else {
          call.files.push_back(Upload{part.name, part.filename, part.content_type, part.content});
        }
      }
    } else if (isForm(contentType)) {
      httplib::Params params;
      httplib::detail::parse_query_text(body.text, params);
      for (const auto& [k, v] : params) call.form.emplace(k, v);
    } else if (!body.text.empty()) {
      throw Fault{code::kBadRequest, "the body is no form (Content-Type " + contentType + ")", "参数错误"};
    }
  }
  for (const auto& [key, limit] : fieldLimits()) {
    auto it = call.form.find(key);
    if (it != call.form.end() && kit::text::length(it->second) > limit)
      throw Fault{code::kBadRequest, "field " + key + " is longer than " + std::to_string(limit), "内容太长了"};
  }
  size_t bodySize = body.text.size();
  for (const auto& part : body.parts) bodySize += part.content.size();
  if (bodySize > kUploadLimit) throw Fault{code::kBadRequest, "the body is over 20 MB", "上传的图片太大了"};

  // The signature: a form is signed over its own keys; the GET variant over the keys the road
  // adds and does not send; an upload over the empty form dictionary.
  std::vector<std::vector<std::string>> accepted;
  if (req.method == "GET") {
    accepted = {{"api_ver", "lq_dt"}, {"api_ver", "geoID", "lq_dt"}};
  } else if (multipart) {
    accepted = {{}};
  } else {
    accepted = {signature::formKeys(call.form)};
  }
  std::string given = req.get_header_value("signature");
  if (!signature::matchesAny(given, ctx.signingKey, accepted))
    throw Fault{code::kBadSignature, given.empty() ? "no signature header" : "the signature does not match",
                "签名错误"};

  auto route = ctx.routes.find(path);
  if (route == ctx.routes.end()) throw Fault{code::kUnknownPath, "unknown path " + path, "没有这个接口"};

  call.session = sessionOf(req.get_header_value("Cookie"));
  if (!call.session.empty()) {
    json row = ctx.store.row("SELECT user_id, ended FROM sessions WHERE id = ?", {call.session});
    if (row.is_object() && row["ended"].is_null()) call.userId = row["user_id"].get<int64_t>();
  }
  if (route->second.access == Access::User && !call.userId) {
    if (call.session.empty()) throw Fault{code::kNotLoggedIn, "no session", "您还没有登录!"};
    throw Fault{code::kSessionEnded, "the session is unknown or has ended", "您还未登录,请您重新登录!"};
  }
  json answer = route->second.handler(call);
  status = answer.is_object() && answer.contains("code") ? lq::convert::describe(answer["code"]) : "?";
  return answer;
}

void Server::Impl::serve(const httplib::Request& req, const Body& body, httplib::Response& res) {
  auto start = std::chrono::steady_clock::now();
  std::string path = req.path.empty() || req.path[0] != '/' ? req.path : req.path.substr(1);
  std::string status;
  json answer;
  try {
    answer = dispatch(req, body, path, status);
  } catch (const Fault& f) {
    answer = failure(f);
    status = std::to_string(f.code);
  } catch (const std::exception& e) {
    // What went wrong goes to the console; the answer names no library and no statement.
    ctx.print("service fault on /" + path + ": " + e.what());
    answer = failure(Fault{code::kServerFault, "service fault", "系统繁忙,请稍侯再试!"});
    status = "500";
  }
  res.status = 200;
  res.set_content(answer.dump(-1, ' ', false, json::error_handler_t::replace), "application/json; charset=utf-8");
  auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  char line[64];
  std::snprintf(line, sizeof line, "%.1f ms", ms);
  ctx.print(req.method + " /" + path + " " + status + " " + line);
}

Server::Server() : impl_(std::make_unique<Impl>()) {}

Server::~Server() {
  stop();
}

bool Server::start(const Options& options) {
  if (impl_->running) {
    impl_->error = "the service is running already";
    return false;
  }
  impl_ = std::make_unique<Impl>();
  if (!impl_->prepare(options)) return false;
  Impl* impl = impl_.get();
  auto& http = impl->http;
  http.set_payload_max_length(kBodyLimit);
  // A client whose bodies fill its share of the bytes gathered is told so in the usual envelope.
  http.setCrowdedAnswer("application/json; charset=utf-8",
                        failure(busy("this client's bodies fill its share of the service")).dump());
  // New sizes of pictures are made on workers of their own, so that many asked at once hold none
  // of the workers that answer everything else; past their queue the client is told to try again.
  http.setLane([impl](const std::string& method, const std::string& path) {
    return (method == "GET" || method == "HEAD") && asksNewSize(impl->ctx, path);
  });
  registerFiles(impl->ctx, http);
  registerPages(impl->ctx, http);
  registerVideos(impl->ctx, http);
  registerWeChatOpenApi(impl->ctx, http);
  http.Get(".*", [impl](const httplib::Request& req, httplib::Response& res) { impl->serve(req, Body{}, res); });
  // Bodies are read here, within the service's own limits (the form's among them).
  http.Post(".*", [impl](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
    impl->serve(req, readBody(req, reader), res);
  });
  // Bodies httplib refuses before a handler runs (a broken multipart, one too large) still get
  // the envelope, so that the application shows a message instead of a transport failure.
  http.set_error_handler(
      httplib::Server::HandlerWithResponse([impl](const httplib::Request& req, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        std::string path = req.path.empty() || req.path[0] != '/' ? req.path : req.path.substr(1);
        if (!isApiPath(path)) return httplib::Server::HandlerResponse::Unhandled;
        std::string why = res.status == 413 ? "the body is too large"
                                            : "the body cannot be read (" + std::to_string(res.status) + ")";
        res.status = 200;
        res.set_content(failure(Fault{code::kBadRequest, why, "参数错误"}).dump(), "application/json; charset=utf-8");
        impl->ctx.print(req.method + " /" + path + " " + std::to_string(code::kBadRequest) + " 0.0 ms");
        return httplib::Server::HandlerResponse::Handled;
      }));
  // One plain byte range is answered 206 by the connections' own post-routing handler: the
  // handlers answer 200 with the whole body.
  // One listener to a port. httplib's default (SO_REUSEPORT) lets another process listen on the
  // same port as well, and the system then hands each connection to one of the two: requests would
  // reach a service that knows nothing of their sessions. SO_REUSEADDR alone still lets a service
  // listen again on its port at once after it stopped.
  socket_t listening = -1;
  http.set_socket_options([&listening](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listening = sock;
  });
  int port = options.port > 0 ? (http.bind_to_port("127.0.0.1", options.port) ? options.port : -1)
                              : http.bind_to_any_port("127.0.0.1");
  if (port <= 0) {
    impl->error = "cannot listen on 127.0.0.1:" + std::to_string(options.port);
    return false;
  }
  // httplib listens with a queue of five connections: clients arriving together past them waited
  // a second for the system to take their connection again. The system's own bound instead.
  if (listening >= 0) ::listen(listening, SOMAXCONN);
  impl->port = port;
  impl->ctx.baseUrl = "http://127.0.0.1:" + std::to_string(port) + "/";
  http.begin();
  impl->thread = std::thread([impl] { impl->http.listen_after_bind(); });
  for (int i = 0; i < 5000 && !impl->http.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  impl->running = true;
  impl->ctx.print("listening on " + impl->ctx.baseUrl);
  impl->ctx.print(std::string("sample account ") + kSampleAccount + ", password " + kSamplePassword);
  return true;
}

void Server::stop() {
  if (!impl_) return;
  impl_->http.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
  impl_->http.end();
  impl_->running = false;
  impl_->ctx.store.close();
}

bool Server::running() const {
  return impl_->running;
}

const std::string& Server::error() const {
  return impl_->error;
}

int Server::port() const {
  return impl_->port;
}

std::string Server::baseUrl() const {
  return impl_->ctx.baseUrl;
}

std::string Server::environmentJson() const {
  const std::string base = baseUrl();
  const std::string root = base.substr(0, base.size() - 1);
  json env = {{"onLineApi", base},
              {"onLineSecureApi", base},
              {"architectApi", base},
              {"onLineSearchApi", ""},
              {"onLineAdApi", base + "adj/adactive"},
              {"onLineImageApi", base + "image/getimage/"},
              {"tagImageApi", root},
              {"tagImageApiNew", base + "tipsite/theme/"},
              {"tagNewImageApi", base + "tipsite/tags"},
              {"onLineShare", base + "detail.html?from_share=1&id="},
              {"onLineDetailShare", root},
              {"onLineShareRed", base + "red/getred.html?root_id="},
              {"onLineShareOrderList", base + "complete/index.html"},
              {"onLineSignStore", base + "store/openstore_new.html"},
              {"onLineSubscribeOrderList", base + "i-reservation/order.html"},
              {"onLineRecommentAwardsShare", base + "red/index.html?"},
              {"onLineCouponsDetailUrl", base + "GroupPurchase/groupdetails.html?id="},
              {"h5WebShop", base + "_template/index.html"},
              {"h5WebShopOrder", base + "_template/order/my_order.html"},
              {"collectGoods", base + "_template/collect/goods.html"},
              {"showMallRedEnvelope", base + "_template/red/list.html"}};
  return env.dump();
}

std::string Server::dataDir() const {
  return impl_->dataDir;
}

}  // namespace devservice
