// The follow feed's requests of the user service.
#include <nlohmann/json.hpp>

#include "feed/VZFeedConverter.h"
#include "feed/VZFeedItem.h"
#include "lq/Convert.h"
#include "service/VZAnswer.h"
#include "service/users/VZUserService.h"

using json = nlohmann::json;

namespace {

constexpr const char* kFeedsPath = "mapi/get_feeds";

// The text without its last character when that is `first`, or else when it is `second`.
std::string dropSuffix(const std::string& text, const std::string& first, const std::string& second) {
  // Compares and cuts by the suffix's byte length, since a Chinese character takes several bytes
  // in UTF-8. At most one suffix is removed, and `first` is tried before `second`.
  for (const std::string* suffix : {&first, &second})
    if (text.size() >= suffix->size() && text.compare(text.size() - suffix->size(), suffix->size(), *suffix) == 0)
      return text.substr(0, text.size() - suffix->size());
  return text;
}

// A coordinate as its whole part.
int64_t wholePart(const json& value) {
  return lq::convert::integerValue(lq::convert::textOf(value).value_or(""));
}

}  // namespace

VZUserService::FeedList VZUserService::converToFeedItem(const json& content) {
  return vzfeed::convertFeed(content, vzfeed::FeedForm::Service);
}

// Sends whatever the query holds at that moment, so callers fill in their parameters first. The
// content of the answer goes through converToFeedItem before it reaches success.
void VZUserService::sendFeeds(FeedsSuccess success, Failure failure) {
  query()["requestMethod"] = kFeedsPath;
  sendToSeriviceWithSuccess(readingContent(std::move(success), &converToFeedItem), std::move(failure));
}

void VZUserService::sendFeedsListWithParameters(const json& parameters, FeedsSuccess success, Failure failure) {
  auto& form = queryDictionary();
  // The place is added only when a city is given.
  if (parameters.is_object() && parameters.contains("city")) {
    const std::string city = lq::convert::textOf(parameters["city"]).value_or("");
    const std::string province = lq::convert::textOf(vzanswer::member(parameters, "province")).value_or("");
    // "广东省" and "广州市" become "广东-广州"; "北京市" given for both becomes "北京-北京". A missing province
    // leaves the part before the dash empty.
    form["city"] = dropSuffix(province, "省", "市") + "-" + dropSuffix(city, "市", "省");
    form["latitude"] = wholePart(vzanswer::member(parameters, "latitude"));
    form["longitude"] = wholePart(vzanswer::member(parameters, "longitude"));
  }
  form["num"] = 15;
  // Any other orientation adds no need_news here.
  if (followOrientation_ == 1) form["need_news"] = 1;
  if (followOrientation_ == 2) form["need_news"] = 0;
  form["time_stamp"] = vzanswer::member(parameters, "time_stamp");
  sendFeeds(std::move(success), std::move(failure));
}

// Asks for a single entry with need_news 1, enough to tell whether there is one.
void VZUserService::checkUserFollowListStatus(const json& parameters, FeedsSuccess success, Failure failure) {
  queryDictionary()["num"] = 1;
  queryDictionary()["need_news"] = 1;
  queryDictionary()["time_stamp"] = vzanswer::member(parameters, "time_stamp");
  sendFeeds(std::move(success), std::move(failure));
}

// The same one-entry request, but with need_news 0.
void VZUserService::checUserExitFeedList(const json& parameters, FeedsSuccess success, Failure failure) {
  queryDictionary()["num"] = 1;
  queryDictionary()["need_news"] = 0;
  queryDictionary()["time_stamp"] = vzanswer::member(parameters, "time_stamp");
  sendFeeds(std::move(success), std::move(failure));
}
