#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "amap/AMapSearchObj.h"
#include "kit/core/Error.h"
#include "kit/core/Make.h"

// The search SDK's error domain and the codes the stand-in gives.
inline constexpr const char* kAMapSearchErrorDomain = "AMapSearchErrorDomain";
namespace amap_search_error {
inline constexpr int64_t kInvalidUserKey = 1002;
inline constexpr int64_t kUnknown = 1900;
}  // namespace amap_search_error

class AMapSearchDelegate {
 public:
  virtual ~AMapSearchDelegate() = default;
  virtual void onReGeocodeSearchDone(const AMapReGeocodeSearchRequest&, const AMapReGeocodeSearchResponse&) {}
  virtual void onGeocodeSearchDone(const AMapGeocodeSearchRequest&, const AMapGeocodeSearchResponse&) {}
  virtual void onPOISearchDone(const AMapPOIAroundSearchRequest&, const AMapPOISearchResponse&) {}
  virtual void onInputTipsSearchDone(const AMapInputTipsSearchRequest&, const AMapInputTipsSearchResponse&) {}
  // A request failed (key, network, service).
  virtual void AMapSearchRequest(const AMapSearchObject& request, const kit::Error& error) {
    (void)request, (void)error;
  }
};

// One scripted answer: a response of the request's kind, or an error.
struct AMapSearchAnswer {
  std::shared_ptr<const AMapSearchResponse> response;
  std::optional<kit::Error> error;
  static AMapSearchAnswer result(std::shared_ptr<const AMapSearchResponse> r) { return {std::move(r), std::nullopt}; }
  static AMapSearchAnswer failure(kit::Error e) { return {nullptr, std::move(e)}; }
};

// Stand-in for the search SDK. Every request is recorded (class "AMapSearchAPI") with its fields;
// answers come on the main loop, never inside the call, from what a test scripts per request
// kind, in turn. A request with nothing scripted is held until a test answers it. A search
// without a well-formed key on the search services fails with kInvalidUserKey and sends nothing.
class AMapSearchAPI : public kit::Object {
 public:
  std::shared_ptr<AMapSearchDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<AMapSearchDelegate> d) { delegate_ = std::move(d); }

  void AMapReGoecodeSearch(std::shared_ptr<const AMapReGeocodeSearchRequest> request);
  void AMapGeocodeSearch(std::shared_ptr<const AMapGeocodeSearchRequest> request);
  void AMapPOIAroundSearch(std::shared_ptr<const AMapPOIAroundSearchRequest> request);
  void AMapInputTipsSearch(std::shared_ptr<const AMapInputTipsSearchRequest> request);

  enum class Kind { ReGeocode, Geocode, POIAround, InputTips };
  static void scriptForTests(Kind kind, AMapSearchAnswer answer);
  // Requests sent, in order, and the ones held for an answer.
  static std::vector<std::shared_ptr<const AMapSearchObject>> sentForTests();
  static std::vector<std::shared_ptr<const AMapSearchObject>> heldForTests();
  // Answers a held request; the answer arrives on the main loop after those given before it.
  static void answerHeldForTests(const std::shared_ptr<const AMapSearchObject>& request, AMapSearchAnswer answer);
  // The desktop host: every search is answered from the places the desktop knows (the settings'
  // "location", the districts' centres of the resources and the places the desktop host lends),
  // as AMapDeskPlaces.h says.
  static void useDeskAnswers();

 private:
  void send(Kind kind, std::shared_ptr<const AMapSearchObject> request, std::vector<std::string> fields);
  void deliver(const AMapSearchObject& request, const AMapSearchAnswer& answer);

  std::weak_ptr<AMapSearchDelegate> delegate_;
};
