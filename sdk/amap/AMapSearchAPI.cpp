/*
 * Sends map searches to one of several sources of answers and hands the outcome to the delegate.
 * The four search methods turn their request into log fields and meet in send, which refuses a
 * malformed key, asks the desk, takes the next scripted answer or holds the request. Whatever the
 * source, the reply is posted to the main loop, where deliver matches the answer's type to the
 * request's. Scripts, sent and held requests and the desk switch live in one state shared by all
 * instances.
 */
#include "amap/AMapSearchAPI.h"

#include <cstdio>
#include <deque>
#include <map>

#include "amap/AMapDeskPlaces.h"
#include "amap/AMapServices.h"
#include "common/SDKCallLog.h"
#include "kit/core/Expects.h"
#include "kit/core/RunLoop.h"
#include "kit/core/Singleton.h"

namespace {

// A request waiting for its answer, with the function that delivers it.
struct Held {
  std::shared_ptr<const AMapSearchObject> request;
  std::function<void(const AMapSearchAnswer&)> reply;
};

struct SearchState {
  // Scripted answers wait in a queue for each kind and are used up in the order they were added.
  std::map<AMapSearchAPI::Kind, std::deque<AMapSearchAnswer>> scripts;
  // Holds the requests that passed the key check, however they are answered afterwards.
  std::vector<std::shared_ptr<const AMapSearchObject>> sent;
  std::vector<Held> held;
  bool deskAnswers = false;
};

SearchState& state() {
  return *kit::Singleton<SearchState>::get();
}

std::string point(const AMapGeoPoint& p) {
  char buf[64];
  // Latitude comes first, with six decimals: 39.9 and 116.4 give "39.900000,116.400000".
  std::snprintf(buf, sizeof buf, "%f,%f", p.latitude, p.longitude);
  return buf;
}

std::string yesNo(bool v) {
  return v ? "YES" : "NO";
}

// The desktop's answer: from its own places and those its host lends; when the host cannot say,
// from its own places alone.
void answerAtDesk(AMapSearchAPI::Kind kind, const std::shared_ptr<const AMapSearchObject>& request,
                  const std::function<void(const AMapSearchAnswer&)>& reply) {
  auto places = amapdesk::localPlaces();
  auto host = devchannel::host();
  if (!host) return reply(amapdesk::answer(kind, *request, places));
  // The handler owns a copy of the local places and is mutable so that it can append the lent
  // ones, which count as ordinary places, not districts. When the host has nothing to say, nothing
  // is appended.
  host->knownPlaces([kind, request, reply, places](std::optional<std::vector<devchannel::Place>> lent) mutable {
    for (auto& p : lent.value_or(std::vector<devchannel::Place>{})) places.push_back({std::move(p), false});
    reply(amapdesk::answer(kind, *request, places));
  });
}

}  // namespace

void AMapSearchAPI::AMapReGoecodeSearch(std::shared_ptr<const AMapReGeocodeSearchRequest> request) {
  // This must precede the call of send, whose arguments already read the request's fields; the
  // other searches keep the same order.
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
  // Indexed by the number of the kind, so the names must stay in the order of the Kind values.
  static const char* const kOperations[] = {"AMapReGoecodeSearch", "AMapGeocodeSearch", "AMapPOIAroundSearch",
                                            "AMapInputTipsSearch"};
  // Logged before the key is checked, so a refused search shows in the call log but not among the
  // sent requests.
  SDKCallLog::shared().record("AMapSearchAPI", kOperations[static_cast<int>(kind)], std::move(fields));
  // A weak reference lets the search object go while an answer is pending; the answer is then
  // dropped.
  auto weak = weakSelf<AMapSearchAPI>();
  auto reply = [weak, request](const AMapSearchAnswer& answer) {
    // The posted step holds the request and a copy of the answer, so both are still there when the
    // main loop gets to it.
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
  // The desk goes before the scripts, whose queues stay untouched while it answers.
  if (s.deskAnswers) {
    answerAtDesk(kind, request, reply);
  } else if (auto& queue = s.scripts[kind]; !queue.empty()) {
    auto answer = std::move(queue.front());
    queue.pop_front();
    reply(answer);
  } else {
    // With no script for its kind, the request stays unanswered until answerHeldForTests names it.
    s.held.push_back({request, reply});
  }
}

void AMapSearchAPI::deliver(const AMapSearchObject& request, const AMapSearchAnswer& answer) {
  // The delegate is looked up on delivery, not on sending; without one the answer is dropped.
  auto d = delegate();
  if (!d) return;
  // An error wins over a response given with it, and an answer with neither is reported as the
  // unknown error.
  if (answer.error || !answer.response) {
    d->AMapSearchRequest(request,
                         answer.error.value_or(kit::Error{kAMapSearchErrorDomain, amap_search_error::kUnknown}));
    return;
  }
  // An answer of another kind than the request is a fault of the script: reported as an error.
  const AMapSearchResponse& r = *answer.response;
  // The request's class picks the branch and the response's class must fit it. A tips request
  // answered with a geocode response enters the last branch, fails the inner cast and falls
  // through to the unknown error at the end.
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
    // Compares the pointers, not the contents: the caller must pass the very object it got from
    // heldForTests or sent itself.
    if (it->request == request) {
      // The reply is moved out before the entry is erased, since erasing destroys it; each held
      // request is thus answered once.
      auto reply = std::move(it->reply);
      held.erase(it);
      reply(answer);
      return;
    }
  }
  // The negated text is always false, so arriving here breaks the precondition.
  LQ_EXPECTS(!"the request is not held");
}

void AMapSearchAPI::useDeskAnswers() {
  // Applies to later searches of every instance; requests already held stay held.
  state().deskAnswers = true;
}
