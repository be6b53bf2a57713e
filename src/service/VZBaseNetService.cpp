/*
 * Turns what a domain service put into the request dictionaries into a signed HTTP request and
 * sorts the outcome into a success or a failure call. Form sends go through prepare, which takes
 * and empties the path and form, completes and signs them; formSend then answers from the disk
 * cache when offline, or sends and judges the answer with answerError. Image uploads build their
 * own fields and go through upload, while the WeChat GET skips signing and the envelope. The
 * dictionaries, reader and client are shared by all sends of one service, so path, form and
 * picture must be put in before the send call.
 */
#include "service/VZBaseNetService.h"

#include <nlohmann/json.hpp>

#include "foundation/values/NSData+NSDataExtension.h"
#include "foundation/values/NSString+NSStringEx.h"
#include "foundation/values/VZStringUtil.h"
#include "kit/core/Log.h"
#include "kit/core/RunLoop.h"
#include "kit/stores/Settings.h"
#include "kit/system/Application.h"
#include "lq/Convert.h"
#include "lq/DeviceIdentifier.h"
#include "lq/data/DiskCache.h"
#include "service/VZAnswer.h"
#include "service/VZInterface.h"
#include "service/VZReadPaths.h"
#include "service/parsing/VZApiParser.h"
#include "service/parsing/VZCityParse.h"
#include "service/session/GlobalDataModel.h"

namespace {

using nlohmann::json;

constexpr const char* kFormContentType = "application/x-www-form-urlencoded; charset=UTF-8";

using lq::convert::describe;
using lq::convert::integerValue;

std::string describeMember(const json& object, const char* key) {
  if (!object.is_object()) return "(null)";
  auto it = object.find(key);
  return it == object.end() ? "(null)" : describe(*it);
}

// The envelope's code as text; nothing when it is missing (or the answer is not an object).
std::optional<std::string> codeText(const json& response) {
  // Going through describe makes the number 1 and the text "1" read the same, so callers compare
  // with "1" only.
  if (!response.is_object()) return std::nullopt;
  auto it = response.find("code");
  if (it == response.end() || it->is_null()) return std::nullopt;
  return describe(*it);
}

// A key or value of the cache key: "%", "&" and "=" escaped, so that no value can pass for
// further pairs ("1&page_size=50" stays one value).
std::string keyEscaped(const std::string& text) {
  // "%" must be escaped along with the separators, or a literal "%26" and an escaped "&" would
  // give the same text. "a=b&c" becomes "a%3Db%26c", and "%26" becomes "%2526".
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '%')
      out += "%25";
    else if (c == '&')
      out += "%26";
    else if (c == '=')
      out += "%3D";
    else
      out += c;
  }
  return out;
}

std::string pathOf(const json& query) {
  // A send without a "requestMethod" gets the path "(null)", not an empty one.
  return describeMember(query, "requestMethod");
}

kit::Error notConnected() {
  return kit::Error{kit::kURLErrorDomain, kit::url_error::kNotConnectedToInternet, "The network is not reachable"};
}

std::shared_ptr<GlobalDataModel> session() {
  return GlobalDataModel::sharedInstance();
}

// Without a session the header is still sent, reading "sessionid=(null)".
std::string cookie() {
  const auto& s = session()->userSession();
  return "sessionid=" + (s ? *s : std::string("(null)"));
}

}  // namespace

// Everything one form send needs, detached from the service's members, so the next request can be
// put in while this one is under way. The writer carries headers and time-out only; customPost or
// customGet adds method, address and body.
struct VZBaseNetService::Prepared {
  std::string path;
  std::string address;
  json form;
  lq::HTTPRequest writer;
  std::string cacheKey;
};

namespace {

// The common parameters every request carries: "geoID" (the selected city's, unless the caller
// gave one), "api_ver" (the path's API version) and "lq_dt" (the device identifier).
void completeForm(json& form, const std::string& path) {
  auto gdm = session();
  // Tests for the key, not its value, so even a JSON null put by the caller keeps the selected
  // city out.
  if (!form.contains("geoID") && gdm->user_selected_city()) {
    auto city = VZCityParse::sharedInstance()->getItemWithCityName(gdm->user_selected_city());
    if (city && VZStringUtil::shareInstance()->isNONil(city->geo_id)) form["geoID"] = *city->geo_id;
  }
  // Unlike "geoID", these two replace whatever the caller put under the same keys.
  form["api_ver"] = VZApiParser::sharedInstance()->getApiVersionWithAppName(path);
  form["lq_dt"] = lq::DeviceIdentifier::value();
}

// The offline cache's key: the MD5 of the address and the form's pairs in ascending key order.
std::string cacheKeyOf(const std::string& address, const json& form) {
  // The values count as well as the keys, so another city, page or API version has its own cache
  // entry. The hashed text is the address followed by, for example, "api_ver=3&geoID=12&lq_dt=x&".
  return md5(address + (form.empty() ? std::string() : VZBaseNetService::appendDictionaryParam(form)));
}

}  // namespace

// The header knows the JSON type only by forward declaration, hence the pointers. The accessors
// dereference them unchecked, so they must be set here and never become null; resets assign a new
// object to the pointee instead.
VZBaseNetService::VZBaseNetService()
    : query_(std::make_unique<json>(json::object())),
      queryDictionary_(std::make_unique<json>(json::object())),
      postQuery_(std::make_unique<json>(json::object())),
      wxLoginDictionary_(std::make_unique<json>(json::object())) {}

// Defined here because destroying the unique_ptr members needs the complete JSON type.
VZBaseNetService::~VZBaseNetService() = default;

void VZBaseNetService::init() {
  initWithBaseURL(std::nullopt);
}

// Empties the four dictionaries but keeps the picture, the recorded error and the network type.
// The argument is not used; the base address is looked up at each send.
void VZBaseNetService::initWithBaseURL(const std::optional<std::string>&) {
  *query_ = json::object();
  *queryDictionary_ = json::object();
  *postQuery_ = json::object();
  *wxLoginDictionary_ = json::object();
}

double VZBaseNetService::requestTimeout() {
  // Read anew for each request, so a changed setting applies from the next send on; the fallback
  // is 20 seconds.
  return kit::Settings::shared().number("request_timeout", 20);
}

std::string VZBaseNetService::signingKey() {
  // A missing setting gives an empty key. The length check only logs, once per process, and the
  // key is returned as it is either way.
  auto key = kit::Settings::shared().string("signing_key").value_or("");
  if (key.size() != 30) {
    static bool warned = false;
    if (!warned) kit::logWarning("service: the signing key setting is missing or not 30 characters");
    warned = true;
  }
  return key;
}

std::string VZBaseNetService::paramesEncrypt() const {
  // Reads the keys from queryDictionary_, so that must hold the form to be signed at the time of
  // the call. With signing key K and the form {"page": 2, "api_ver": 3} the source is K +
  // "api_verpage" + K.
  const std::string key = signingKey();
  std::string source = key;
  if (queryDictionary_->is_object()) {
    for (auto it = queryDictionary_->begin(); it != queryDictionary_->end(); ++it) source += it.key();
  }
  return source + key;
}

std::string VZBaseNetService::appendDictionaryParam(const json& dictionary) {
  // {"b": 2, "a": "x&y"} gives "a=x%26y&b=2&". The trailing "&" is part of the text that is hashed
  // into the cache key, so dropping it would leave answers already stored unreachable.
  std::string text;
  if (!dictionary.is_object()) return text;
  for (auto it = dictionary.begin(); it != dictionary.end(); ++it)
    text += keyEscaped(it.key()) + "=" + keyEscaped(describe(it.value())) + "&";
  return text;
}

lq::HTTPRequest VZBaseNetService::createCustomSerializer() const {
  // The content type set here suits a form POST; upload replaces it with the multipart one.
  lq::HTTPRequest writer;
  writer.setHeader("Content-Type", kFormContentType);
  writer.setHeader("signature", md5(paramesEncrypt()));
  writer.timeoutSeconds = requestTimeout();
  writer.setHeader("Cookie", cookie());
  writer.setHeader("User-Agent", VZStringUtil::fetchUserAgent());
  return writer;
}

bool VZBaseNetService::isLoading() const {
  return client_.isLoading();
}

void VZBaseNetService::cancel() {
  client_.cancel();
}

void VZBaseNetService::customPost(const std::string& address, const json& parameters, lq::HTTPRequest writer,
                                  const lq::ResponseReader& reader, lq::HTTPClient::Completion completion) {
  // Method, address, body and time-out are overwritten whatever the writer held; its headers go
  // through unchanged.
  writer.method = "POST";
  writer.url = lq::form::escapeURL(address);
  writer.body = lq::form::encode(parameters);
  writer.timeoutSeconds = requestTimeout();
  client_.send(std::move(writer), reader, std::move(completion));
}

void VZBaseNetService::customGet(const std::string& address, const json& parameters, lq::HTTPRequest writer,
                                 const lq::ResponseReader& reader, lq::HTTPClient::Completion completion) {
  writer.method = "GET";
  writer.url = lq::form::appendQuery(address, parameters);
  writer.timeoutSeconds = requestTimeout();
  client_.send(std::move(writer), reader, std::move(completion));
}

VZBaseNetService::Prepared VZBaseNetService::prepare(Variant variant) {
  Prepared p;
  // Every request starts from what the domain service put in for it, and leaves nothing behind.
  p.form = queryDictionary_->is_object() ? std::move(*queryDictionary_) : json::object();
  // Has to be read before the reset below, after which the path would be "(null)". The form was
  // moved out above, so its dictionary also needs the reset to be an object again.
  p.path = pathOf(*query_);
  *query_ = json::object();
  *queryDictionary_ = json::object();

  // Must come before signing and the cache key, which both work on the completed form.
  completeForm(p.form, p.path);

  const char* baseKey = variant == Variant::Secure      ? "onLineSecureApi"
                        : variant == Variant::Architect ? "architectApi"
                                                        : "onLineApi";
  // The GET variant shares the "onLineApi" base with the standard one, so equal paths and forms
  // give both the same cache key.
  p.address = VZInterface::sharedInstance()->getAPIWithKey(baseKey).value_or("(null)") + p.path;

  if (variant == Variant::Standard || variant == Variant::Architect) {
    responseReader_.acceptableContentTypes = {"application/json", "text/json", "text/javascript", "image/jpeg"};
  }
  // The signature covers the completed form's keys.
  *queryDictionary_ = p.form;
  p.writer = createCustomSerializer();
  *queryDictionary_ = json::object();

  p.cacheKey = cacheKeyOf(p.address, p.form);
  return p;
}

std::string VZBaseNetService::offlineCacheKey(const std::string& path, const json& form) {
  // Follows the same steps as prepare does for a standard send, and the two must change together
  // or lookups miss. The key depends on the city selected at the time of the call, unless `form`
  // has its own "geoID".
  json completed = form.is_object() ? form : json::object();
  completeForm(completed, path);
  return cacheKeyOf(VZInterface::sharedInstance()->getAPIWithKey("onLineApi").value_or("(null)") + path, completed);
}

bool VZBaseNetService::isEmptyDictionary(const nlohmann::json& parameters) {
  return !parameters.is_object() || parameters.empty();
}

bool VZBaseNetService::hasKey(const nlohmann::json& dictionary, const char* key) {
  return dictionary.is_object() && dictionary.contains(key);
}

bool VZBaseNetService::holds(const nlohmann::json& dictionary, const char* key) {
  return hasKey(dictionary, key) && !dictionary[key].is_null();
}

bool VZBaseNetService::holdsAll(const nlohmann::json& dictionary, std::initializer_list<const char*> keys) {
  // An empty list of keys passes, even for a dictionary that is no object.
  for (const char* key : keys)
    if (!holds(dictionary, key)) return false;
  return true;
}

bool VZBaseNetService::beginGuarded(const char* path, const nlohmann::json& parameters,
                                    std::initializer_list<const char*> required, bool needsEntries) {
  // On success only the path is put; the caller still fills queryDictionary and calls a send. On
  // failure a path put earlier stays as it was. With "user_id" required, {"user_id": null} is
  // turned down just like {}.
  if ((needsEntries && isEmptyDictionary(parameters)) || !holdsAll(parameters, required)) return false;
  query()["requestMethod"] = path;
  return true;
}

void VZBaseNetService::copyKeys(nlohmann::json& form, const nlohmann::json& dictionary,
                                std::initializer_list<const char*> keys) {
  // A JSON null is copied too and replaces what the form had. From {"a": null, "b": 2}, copyKeys
  // takes both entries and copyHeld only "b".
  for (const char* key : keys)
    if (hasKey(dictionary, key)) form[key] = dictionary[key];
}

void VZBaseNetService::copyHeld(nlohmann::json& form, const nlohmann::json& dictionary,
                                std::initializer_list<const char*> keys) {
  for (const char* key : keys)
    if (holds(dictionary, key)) form[key] = dictionary[key];
}

nlohmann::json VZBaseNetService::formValue(const nlohmann::json& value) {
  if (value.is_string() || value.is_number() || value.is_boolean()) return value;
  return lq::convert::describe(value);
}

const nlohmann::json& VZBaseNetService::contentOf(const nlohmann::json& response) {
  // The reference points into `response`, so it must not outlive the callback that was given the
  // answer.
  return vzanswer::member(response, "content");
}

VZBaseNetService::Success VZBaseNetService::handingContent(Success success) {
  return readingContent(std::move(success),
                        [](const nlohmann::json& content) -> const nlohmann::json& { return content; });
}

std::optional<kit::Error> VZBaseNetService::answerError(const nlohmann::json& response, const std::string& path,
                                                        bool withMessage) {
  // A missing code compares unequal to "1" and so counts as an error with code 0. {"code": 7,
  // "msg": "full"} for the path "user/add/" gives code 7 and the domain "user/add/full", or just
  // "user/add/" without the message.
  auto code = codeText(response);
  if (code == "1") return std::nullopt;
  std::string domain = withMessage ? path + describeMember(response, "msg") : path;
  return kit::Error{domain, code ? integerValue(*code) : 0};
}

bool VZBaseNetService::answerLost(const std::optional<kit::Error>& error, const nlohmann::json& response) {
  // A JSON object means that the service did reply, so the outcome is known even if it is a
  // refusal.
  if (response.is_object()) return false;
  if (!error) return true;
  namespace e = kit::url_error;
  // The listed codes mean that no request got through. Any other code, a time-out for instance,
  // counts as possibly carried out, so an unfamiliar code leads callers to caution and not to a
  // blind repeat.
  switch (error->code) {
    case e::kNotConnectedToInternet:
    case e::kCannotFindHost:
    case e::kCannotConnectToHost:
    case e::kSecureConnectionFailed:
    case e::kBadURL:
    case e::kUnsupportedURL:
      return false;
    default:
      return true;
  }
}

void VZBaseNetService::formSend(Variant variant, Success success, Failure failure) {
  Prepared p = prepare(variant);
  // rfind with position 0 is a prefix test. Secure sends and paths starting with "api/" are kept
  // out of the offline cache in both directions, neither stored nor answered from it.
  const bool secure = variant == Variant::Secure || p.path.rfind("api/", 0) == 0;
  const bool offlineAnswerable = !secure && VZReadPaths::isReadPath(p.path);

  if (!session()->isNetworkReachable()) {
    // Offline: only a read with a stored successful answer is answered; anything else fails as
    // not connected.
    std::optional<json> stored;
    if (offlineAnswerable) stored = lq::DiskCache::globalCache()->objectForKey(p.cacheKey);
    // The code is checked again on reading, so a stored entry that is not a successful answer
    // counts as none.
    const bool usable = stored && codeText(*stored) == "1";
    auto answer = std::make_shared<json>(usable ? std::move(*stored) : json());
    // Posted and not called directly, so the caller has returned before its callback runs, as with
    // a real request. Capturing `self` keeps the service alive until then.
    kit::RunLoop::main().post([self = self<VZBaseNetService>(), usable, answer, path = p.path, success, failure] {
      if (usable && success) {
        success(path, *answer);
      } else if (!usable && failure) {
        failure(notConnected(), json());
      }
    });
    return;
  }

  auto self = this->self<VZBaseNetService>();
  // A GET's answer is not stored, though offline a GET can be answered with what a standard send
  // stored under the same key.
  const bool store = variant != Variant::Get && offlineAnswerable;
  // Path and key are copied into the block because `p` is gone by the time the answer arrives.
  auto done = [self, path = p.path, key = p.cacheKey, store, variant, success, failure](const lq::HTTPResult& r) {
    kit::Application::sharedApplication().setNetworkActivityIndicatorVisible(false);
    if (!r.ok()) {
      // The JSON null tells the caller that no answer came back, which answerLost relies on.
      if (failure) failure(r.error, json());
      return;
    }
    const json& response = *r.object;
    auto error = answerError(response, path, variant != Variant::Get);
    // Only a successful answer is kept: an error answer never replaces a good one.
    if (store && !error) lq::DiskCache::globalCache()->setObject(response, key);
    if (!error) {
      if (success) success(path, response);
    } else if (failure) {
      failure(error, response);
    }
  };
  // Switched on before sending, so that the completion's switching off comes last.
  kit::Application::sharedApplication().setNetworkActivityIndicatorVisible(true);
  if (variant == Variant::Get) {
    customGet(p.address, json(), std::move(p.writer), responseReader_, std::move(done));
  } else {
    customPost(p.address, p.form, std::move(p.writer), responseReader_, std::move(done));
  }
}

void VZBaseNetService::sendToSeriviceWithSuccess(Success success, Failure failure) {
  formSend(Variant::Standard, std::move(success), std::move(failure));
}

void VZBaseNetService::payToSeriviceWithSuccess(Success success, Failure failure) {
  formSend(Variant::Secure, std::move(success), std::move(failure));
}

void VZBaseNetService::sendToArchitectSeriviceWithSuccess(Success success, Failure failure) {
  formSend(Variant::Architect, std::move(success), std::move(failure));
}

void VZBaseNetService::getFromServiceWithSuccess(Success success, Failure failure) {
  formSend(Variant::Get, std::move(success), std::move(failure));
}

void VZBaseNetService::sendWXLogin(Success success, Failure failure) {
  // Goes round prepare: the address is used as it was put, without common parameters, signature or
  // cookie. There is no envelope to judge either, so an answer the reader accepts is a success,
  // handed over with an empty path.
  std::string address = describeMember(*wxLoginDictionary_, "wxurl");
  *wxLoginDictionary_ = json::object();
  responseReader_.acceptableContentTypes = {"text/plain"};
  lq::HTTPRequest writer;
  writer.timeoutSeconds = requestTimeout();
  auto self = this->self<VZBaseNetService>();
  writer.method = "GET";
  writer.url = address;
  client_.send(std::move(writer), responseReader_, [self, success, failure](const lq::HTTPResult& r) {
    if (r.ok()) {
      if (success) success(std::string(), *r.object);
    } else if (failure) {
      failure(r.error, json());
    }
  });
}

void VZBaseNetService::upload(const std::string& path, const json& fields, const std::string& image,
                              std::function<void(const lq::HTTPResult&)> done) {
  // Must stay ahead of the two resets, because the signature is made from queryDictionary_.
  // Callers likewise have to read the path out of the query before calling upload.
  lq::HTTPRequest writer = createCustomSerializer();  // signed over the form as it stands
  *query_ = json::object();
  *queryDictionary_ = json::object();
  lq::MultipartWriter multipart;
  for (auto it = fields.begin(); it != fields.end(); ++it) multipart.appendPart(it.key(), describe(it.value()));
  multipart.appendFilePart("image", fileNameForUpload(), "image/jpeg", image);
  writer.method = "POST";
  writer.url = VZInterface::sharedInstance()->getAPIWithKey("onLineApi").value_or("(null)") + path;
  // Replaces the form content type, since the receiver needs the boundary named in the multipart
  // one to split the body.
  writer.setHeader("Content-Type", multipart.contentType());
  writer.body = multipart.body();
  writer.timeoutSeconds = requestTimeout();
  client_.send(std::move(writer), responseReader_, std::move(done));
}

namespace {

json uploadFields(const std::string& path, const std::string& image) {
  json fields = json::object();
  const auto& userId = GlobalDataModel::sharedInstance()->userId();
  // Without a signed-in user the "user_id" field is left out, not sent empty.
  if (VZStringUtil::shareInstance()->isNONil(userId)) fields["user_id"] = *userId;
  fields["md5"] = dataMd5(image);
  fields["api_ver"] = VZApiParser::sharedInstance()->getApiVersionWithAppName(path);
  fields["lq_dt"] = lq::DeviceIdentifier::value();
  return fields;
}

// The end of a single upload: the transport's error, or the answer with code "1" to `success`
// and any other answer to `failure` with its code. `self` keeps the service until it ran.
std::function<void(const lq::HTTPResult&)> uploadDone(std::shared_ptr<VZBaseNetService> self, std::string path,
                                                      VZBaseNetService::Success success,
                                                      VZBaseNetService::Failure failure) {
  return [self = std::move(self), path = std::move(path), success = std::move(success),
          failure = std::move(failure)](const lq::HTTPResult& r) {
    if (!r.ok()) {
      if (failure) failure(r.error, json());
      return;
    }
    auto error = VZBaseNetService::answerError(*r.object, path, false);
    if (!error) {
      if (success) success(path, *r.object);
    } else if (failure) {
      failure(error, *r.object);
    }
  };
}

}  // namespace

void VZBaseNetService::sendImageRequestWithSuccess(Success success, Failure failure) {
  // Copied first, because upload clears the query while the path is still needed to judge the
  // answer.
  const std::string path = pathOf(*query_);
  auto self = this->self<VZBaseNetService>();
  upload(path, uploadFields(path, imageDataForUpLoading_), imageDataForUpLoading_,
         uploadDone(self, path, success, failure));
}

void VZBaseNetService::sendImageRequestWithSuccess(Success success, Failure failure, uint64_t retryTimes) {
  // Each upload starts with nothing recorded, so its failure reports its own last attempt.
  error_.reset();
  responseObject_.reset();
  // Each attempt sends the picture set for this upload, even when another upload of the same
  // service has set its own since.
  auto image = std::make_shared<const std::string>(imageDataForUpLoading_);
  // The path is handed along from attempt to attempt, since the first upload empties the query.
  // The attempts share one copy of the picture's bytes.
  uploadAttempt(pathOf(*query_), std::move(image), std::move(success), std::move(failure), retryTimes);
}

void VZBaseNetService::uploadAttempt(const std::string& path, std::shared_ptr<const std::string> image, Success success,
                                     Failure failure, uint64_t attemptsLeft) {
  // Reached only when the caller asked for zero attempts, as the retry below runs only with more
  // than one left. Nothing is sent, and the failure block is called later from the main loop.
  if (attemptsLeft == 0) {
    *query_ = json::object();
    *queryDictionary_ = json::object();
    auto self = this->self<VZBaseNetService>();
    kit::RunLoop::main().post([self, failure] {
      if (failure) failure(self->error_, self->responseObject_ ? *self->responseObject_ : json());
    });
    return;
  }
  auto self = this->self<VZBaseNetService>();
  upload(path, uploadFields(path, *image), *image,
         [self, path, image, success, failure, attemptsLeft](const lq::HTTPResult& r) {
           if (r.ok()) {
             // Kept so that the failure block can be given the service's refusal if this turns out
             // to be the last attempt.
             self->responseObject_ = r.object;
             auto error = answerError(*r.object, path, false);
             if (!error) {
               if (success) success(path, *r.object);
               return;
             }
             if (!failure) return;
             self->error_ = error;
           } else {
             if (!failure) return;
             self->error_ = r.error;
             // Drops a refusal kept from an earlier attempt, which would otherwise be reported
             // together with this transport error.
             self->responseObject_.reset();
           }
           // The domain is compared as well because a refusal carries the service's own code under
           // the path as domain, and that number could equal a transport code.
           const bool mayBeStored = self->error_ && self->error_->domain == kit::kURLErrorDomain &&
                                    (self->error_->code == kit::url_error::kTimedOut ||
                                     self->error_->code == kit::url_error::kNetworkConnectionLost);
           // `attemptsLeft` includes the attempt just finished: 3 allows two more, 1 none. A
           // refusal by the service is tried again, whereas a time-out ends the series at once.
           if (attemptsLeft > 1 && !mayBeStored) {
             self->uploadAttempt(path, image, success, failure, attemptsLeft - 1);
           } else {
             failure(self->error_, self->responseObject_ ? *self->responseObject_ : json());
           }
         });
}

void VZBaseNetService::sendPostRequestWithSuccess(Success success, Failure failure) {
  const std::string path = pathOf(*query_);
  // Works on a copy, so the values added below do not end up in postQuery_. Upload does not clear
  // postQuery_, so its entries remain for the next send until they are changed or the service is
  // initialised again.
  json fields = postQuery_->is_object() ? *postQuery_ : json::object();
  fields["md5"] = dataMd5(imageDataForUpLoading_);
  fields["api_ver"] = VZApiParser::sharedInstance()->getApiVersionWithAppName(path);
  fields["lq_dt"] = lq::DeviceIdentifier::value();
  auto self = this->self<VZBaseNetService>();
  upload(path, fields, imageDataForUpLoading_, uploadDone(self, path, success, failure));
}
