#include "amap/AMapSearchAPI.h"

#include <cstdio>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>

#include "amap/AMapServices.h"
#include "common/SDKCallLog.h"
#include "kit/core/Expects.h"
#include "kit/core/RunLoop.h"
#include "kit/core/Singleton.h"
#include "kit/stores/Settings.h"

namespace {

struct Held {
  std::shared_ptr<const AMapSearchObject> request;
  std::function<void(const AMapSearchAnswer&)> reply;
};

struct SearchState {
  std::map<AMapSearchAPI::Kind, std::deque<AMapSearchAnswer>> scripts;
  std::vector<std::shared_ptr<const AMapSearchObject>> sent;
  std::vector<Held> held;
  bool settingsAnswers = false;
};

SearchState& state() {
  return *kit::Singleton<SearchState>::get();
}

std::string point(const AMapGeoPoint& p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%f,%f", p.latitude, p.longitude);
  return buf;
}

std::string yesNo(bool v) {
  return v ? "YES" : "NO";
}

// The desktop host's answer to a request of the kind.
AMapSearchAnswer settingsAnswer(AMapSearchAPI::Kind kind, const AMapSearchObject& request) {
  const nlohmann::json where = kit::Settings::shared().value("location");
  auto text = [&](const char* key) {
    return where.is_object() && where.contains(key) && where[key].is_string() ? where[key].get<std::string>()
                                                                              : std::string();
  };
  switch (kind) {
    case AMapSearchAPI::Kind::ReGeocode: {
      auto response = std::make_shared<AMapReGeocodeSearchResponse>();
      response->regeocode = std::make_shared<AMapReGeocode>(
          AMapReGeocode{text("formattedAddress"), {text("province"), text("city"), text("district")}});
      return AMapSearchAnswer::result(response);
    }
    case AMapSearchAPI::Kind::Geocode:
      return AMapSearchAnswer::result(std::make_shared<AMapGeocodeSearchResponse>());
    case AMapSearchAPI::Kind::POIAround: {
      // One place where the search was asked: the settings' "name" (else its address) there.
      auto response = std::make_shared<AMapPOISearchResponse>();
      const std::string address = text("formattedAddress"), name = text("name");
      const auto* around = dynamic_cast<const AMapPOIAroundSearchRequest*>(&request);
      if (around && !address.empty())
        response->pois.push_back({name.empty() ? address : name, address, around->location});
      return AMapSearchAnswer::result(response);
    }
    case AMapSearchAPI::Kind::InputTips:
      return AMapSearchAnswer::result(std::make_shared<AMapInputTipsSearchResponse>());
  }
  return {};
}

}  // namespace

void AMapSearchAPI::AMapReGoecodeSearch(std::shared_ptr<const AMapReGeocodeSearchRequest> request) {
  LQ_EXPECTS(request != nullptr);
  send(Kind::ReGeocode, request,
       {"location=" + point(request->location), "radius=" + std::to_string(request->radius),
        "requireExtension=" + yesNo(request->requireExtension)});
}

void AMapSearchAPI::AMapGeocodeSearch(std::shared_ptr<const AMapGeocodeSearchRequest> request) {
  LQ_EXPECTS(request != nullptr);
  send(Kind::Geocode, request, {"address=" + request->address, "city=" + request->city});
}

void AMapSearchAPI::AMapPOIAroundSearch(std::shared_ptr<const AMapPOIAroundSearchRequest> request) {
  LQ_EXPECTS(request != nullptr);
  send(Kind::POIAround, request,
       {"location=" + point(request->location), "types=" + request->types, "radius=" + std::to_string(request->radius),
        "sortrule=" + std::to_string(request->sortrule), "requireExtension=" + yesNo(request->requireExtension)});
}

void AMapSearchAPI::AMapInputTipsSearch(std::shared_ptr<const AMapInputTipsSearchRequest> request) {
  LQ_EXPECTS(request != nullptr);
  send(Kind::InputTips, request, {"keywords=" + request->keywords, "city=" + request->city});
}

void AMapSearchAPI::send(Kind kind, std::shared_ptr<const AMapSearchObject> request, std::vector<std::string> fields) {
  static const char* const kOperations[] = {"AMapReGoecodeSearch", "AMapGeocodeSearch", "AMapPOIAroundSearch",
                                            "AMapInputTipsSearch"};
  SDKCallLog::shared().record("AMapSearchAPI", kOperations[static_cast<int>(kind)], std::move(fields));
  auto weak = weakSelf<AMapSearchAPI>();
  auto reply = [weak, request](const AMapSearchAnswer& answer) {
    kit::RunLoop::main().post([weak, request, answer] {
      if (auto api = weak.lock()) api->deliver(*request, answer);
    });
  };
  if (!AMapIsWellFormedKey(AMapSearchServices::sharedServices()->apiKey())) {
    reply(AMapSearchAnswer::failure({kAMapSearchErrorDomain, amap_search_error::kInvalidUserKey, "INVALID_USER_KEY"}));
    return;
  }
  auto& s = state();
  s.sent.push_back(request);
  if (s.settingsAnswers) {
    reply(settingsAnswer(kind, *request));
  } else if (auto& queue = s.scripts[kind]; !queue.empty()) {
    auto answer = std::move(queue.front());
    queue.pop_front();
    reply(answer);
  } else {
    s.held.push_back({request, reply});
  }
}

void AMapSearchAPI::deliver(const AMapSearchObject& request, const AMapSearchAnswer& answer) {
  auto d = delegate();
  if (!d) return;
  if (answer.error || !answer.response) {
    d->AMapSearchRequest(request,
                         answer.error.value_or(kit::Error{kAMapSearchErrorDomain, amap_search_error::kUnknown}));
    return;
  }
  // An answer of another kind than the request is a fault of the script: reported as an error.
  const AMapSearchResponse& r = *answer.response;
  if (auto* q = dynamic_cast<const AMapReGeocodeSearchRequest*>(&request)) {
    if (auto* a = dynamic_cast<const AMapReGeocodeSearchResponse*>(&r)) return d->onReGeocodeSearchDone(*q, *a);
  } else if (auto* q = dynamic_cast<const AMapGeocodeSearchRequest*>(&request)) {
    if (auto* a = dynamic_cast<const AMapGeocodeSearchResponse*>(&r)) return d->onGeocodeSearchDone(*q, *a);
  } else if (auto* q = dynamic_cast<const AMapPOIAroundSearchRequest*>(&request)) {
    if (auto* a = dynamic_cast<const AMapPOISearchResponse*>(&r)) return d->onPOISearchDone(*q, *a);
  } else if (auto* q = dynamic_cast<const AMapInputTipsSearchRequest*>(&request)) {
    if (auto* a = dynamic_cast<const AMapInputTipsSearchResponse*>(&r)) return d->onInputTipsSearchDone(*q, *a);
  }
  d->AMapSearchRequest(request, kit::Error{kAMapSearchErrorDomain, amap_search_error::kUnknown});
}

void AMapSearchAPI::scriptForTests(Kind kind, AMapSearchAnswer answer) {
  state().scripts[kind].push_back(std::move(answer));
}

std::vector<std::shared_ptr<const AMapSearchObject>> AMapSearchAPI::sentForTests() {
  return state().sent;
}

std::vector<std::shared_ptr<const AMapSearchObject>> AMapSearchAPI::heldForTests() {
  std::vector<std::shared_ptr<const AMapSearchObject>> out;
  for (const auto& h : state().held) out.push_back(h.request);
  return out;
}

void AMapSearchAPI::answerHeldForTests(const std::shared_ptr<const AMapSearchObject>& request,
                                       AMapSearchAnswer answer) {
  auto& held = state().held;
  for (auto it = held.begin(); it != held.end(); ++it) {
    if (it->request == request) {
      auto reply = std::move(it->reply);
      held.erase(it);
      reply(answer);
      return;
    }
  }
  LQ_EXPECTS(!"the request is not held");
}

void AMapSearchAPI::useSettingsAnswers() {
  state().settingsAnswers = true;
}
