#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "kit/core/Error.h"
#include "kit/core/Make.h"
#include "lq/HTTPClient.h"

// The base of every network service. A domain service puts the request path into `query`
// under "requestMethod" and the form parameters into `queryDictionary`, then calls a send
// operation. The base adds the common parameters ("geoID", "api_ver", "lq_dt"), signs, sets the
// headers and the time-out, answers reads from the offline cache when there is no network,
// posts through its own HTTP client and reads the envelope. Callbacks run on the main loop; a
// request in flight keeps its service alive until its callback ran.
class VZBaseNetService : public kit::Object {
 public:
  // (path as sent, what the service read of the response): the success block of a request whose
  // answer a service converts.
  template <class Result>
  using Reply = std::function<void(const std::string& path, const Result& result)>;
  // (path as sent, the whole response)
  using Success = Reply<nlohmann::json>;
  // (error or nothing, the response or a JSON null when there is none)
  using Failure = std::function<void(const std::optional<kit::Error>& error, const nlohmann::json& response)>;

  VZBaseNetService();
  ~VZBaseNetService() override;
  virtual void init();
  virtual void initWithBaseURL(const std::optional<std::string>& baseURL);

  // The request of the next send: the path under "requestMethod", the form parameters, the
  // multipart fields and the WeChat address under "wxurl".
  nlohmann::json& query() { return *query_; }
  nlohmann::json& queryDictionary() { return *queryDictionary_; }
  nlohmann::json& postQuery() { return *postQuery_; }
  nlohmann::json& wxLoginDictionary() { return *wxLoginDictionary_; }
  const std::string& imageDataForUpLoading() const { return imageDataForUpLoading_; }
  void setImageDataForUpLoading(std::string data) { imageDataForUpLoading_ = std::move(data); }
  const std::optional<kit::Error>& error() const { return error_; }
  void setError(std::optional<kit::Error> error) { error_ = std::move(error); }
  int64_t networkType() const { return networkType_; }
  void setNetworkType(int64_t type) { networkType_ = type; }

  // Form POST to the API base ("onLineApi"), the secure base ("onLineSecureApi") and the
  // architect base; GET of the API base without parameters; the WeChat GET.
  void sendToSeriviceWithSuccess(Success success, Failure failure);
  void payToSeriviceWithSuccess(Success success, Failure failure);
  void sendToArchitectSeriviceWithSuccess(Success success, Failure failure);
  void getFromServiceWithSuccess(Success success, Failure failure);
  void sendWXLogin(Success success, Failure failure);

  // Multipart image uploads: one attempt, or up to `retryTimes` attempts. An attempt that timed
  // out or lost its connection is not made again: the service may have stored the picture, and a
  // second attempt would store it twice.
  void sendImageRequestWithSuccess(Success success, Failure failure);
  void sendImageRequestWithSuccess(Success success, Failure failure, uint64_t retryTimes);
  // Multipart POST of the fields of `postQuery` with the image.
  void sendPostRequestWithSuccess(Success success, Failure failure);

  bool isLoading() const;
  void cancel();

  // The signature source: the signing constant, the form's keys in ascending order, the constant.
  std::string paramesEncrypt() const;
  // "key=value&" for every entry, in ascending key order (the offline-cache key's pair text), with
  // "%", "&" and "=" inside a key or value percent-escaped.
  static std::string appendDictionaryParam(const nlohmann::json& dictionary);
  // The offline-cache key under which a standard send of `path` with the caller's `form` stores
  // its answer (the form completed with the common parameters first).
  static std::string offlineCacheKey(const std::string& path, const nlohmann::json& form);
  // A request carrying the common headers and the time-out.
  lq::HTTPRequest createCustomSerializer() const;
  // The POST of a form (address escaped), the multipart POST and the GET (addresses as they are).
  void customPost(const std::string& address, const nlohmann::json& parameters, lq::HTTPRequest writer,
                  const lq::ResponseReader& reader, lq::HTTPClient::Completion completion);
  void customGet(const std::string& address, const nlohmann::json& parameters, lq::HTTPRequest writer,
                 const lq::ResponseReader& reader, lq::HTTPClient::Completion completion);

  // The envelope rule: nothing for an answer whose "code" (a number or a text) reads "1"; any other
  // answer gives the error whose domain is the path, followed by the answer's "msg" when asked,
  // and whose code is the code's integer value (0 when the answer has none).
  static std::optional<kit::Error> answerError(const nlohmann::json& response, const std::string& path,
                                               bool withMessage);
  // Whether a failed request may have been carried out by the service all the same: no answer of
  // the service came back (a time-out, a lost connection, an answer that is not the service's),
  // though the request may have reached it. Not for a refusal of the service (an answer with its
  // code) nor for a request that never left (no network, no such host, no connection, no TLS, a
  // bad address).
  static bool answerLost(const std::optional<kit::Error>& error, const nlohmann::json& response);

  // The caller's dictionary of a request. Empty: no dictionary, or one without entries (what a
  // guarded request sends nothing for). `hasKey`: the key is there, a JSON null too; `holds`: its
  // value is there and not null.
  static bool isEmptyDictionary(const nlohmann::json& parameters);
  static bool hasKey(const nlohmann::json& dictionary, const char* key);
  static bool holds(const nlohmann::json& dictionary, const char* key);
  static bool holdsAll(const nlohmann::json& dictionary, std::initializer_list<const char*> keys);
  // Starts the request of `path` when the dictionary passes its guard: it holds every one of
  // `required` (and, with `needsEntries`, has any entry at all). False, with nothing put, else.
  bool beginGuarded(const char* path, const nlohmann::json& parameters, std::initializer_list<const char*> required,
                    bool needsEntries);
  // Copies into the form each of `keys` that the dictionary has (copyKeys) or holds (copyHeld).
  static void copyKeys(nlohmann::json& form, const nlohmann::json& dictionary, std::initializer_list<const char*> keys);
  static void copyHeld(nlohmann::json& form, const nlohmann::json& dictionary, std::initializer_list<const char*> keys);
  // A caller's value as the form carries it: a text, a number or a truth as it is, anything else
  // as "%@" prints it ("(null)" for null).
  static nlohmann::json formValue(const nlohmann::json& value);

  // A success block that hands `success` the path and what `read` makes of the JSON it is given;
  // nothing is read without a success block.
  template <class Result, class Read>
  static Success reading(Reply<Result> success, Read read) {
    return
        [success = std::move(success), read = std::move(read)](const std::string& path, const nlohmann::json& value) {
          if (success) success(path, read(value));
        };
  }
  // The same for a send, reading the answer's "content" (a JSON null when there is none).
  template <class Result, class Read>
  static Success readingContent(Reply<Result> success, Read read) {
    return reading(std::move(success),
                   [read = std::move(read)](const nlohmann::json& response) { return read(contentOf(response)); });
  }
  // The same with a converter of the service itself, which the block keeps alive until it ran.
  template <class Service, class Method, class Result>
  Success convertingContent(Method Service::*convert, Reply<Result> success) {
    return readingContent(std::move(success),
                          [self = this->template self<Service>(), convert](const nlohmann::json& content) {
                            return ((*self).*convert)(content);
                          });
  }
  // A send's success block that hands `success` the answer's "content" as it is.
  static Success handingContent(Success success);
  // The answer's "content"; a JSON null when the answer is no object or has none.
  static const nlohmann::json& contentOf(const nlohmann::json& response);

  // Settings the road reads.
  static double requestTimeout();
  static std::string signingKey();
  static std::string fileNameForUpload() { return "lacquer_upload.jpg"; }

 private:
  enum class Variant { Standard, Secure, Architect, Get };
  struct Prepared;
  Prepared prepare(Variant variant);
  void formSend(Variant variant, Success success, Failure failure);
  void upload(const std::string& path, const nlohmann::json& fields, const std::string& image,
              std::function<void(const lq::HTTPResult&)> done);
  void uploadAttempt(const std::string& path, std::shared_ptr<const std::string> image, Success success,
                     Failure failure, uint64_t attemptsLeft);

  std::unique_ptr<nlohmann::json> query_;
  std::unique_ptr<nlohmann::json> queryDictionary_;
  std::unique_ptr<nlohmann::json> postQuery_;
  std::unique_ptr<nlohmann::json> wxLoginDictionary_;
  std::string imageDataForUpLoading_;
  std::optional<kit::Error> error_;
  std::shared_ptr<const nlohmann::json> responseObject_;
  int64_t networkType_ = 0;
  lq::ResponseReader responseReader_ = lq::ResponseReader::json();
  lq::HTTPClient client_;
};
