#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace lq {

// Asks the user, now and then, to rate the application in the store. Counts launches
// ("uses") and significant events in the user defaults, with the date of the first use of the
// current version; when the configured thresholds are met it shows an alert with three
// choices: rate now (opens the store page, never asks again for this version), remind me later
// (asks again after the reminding period) and no thanks (never asks again). Main thread only.
class RatingPrompt {
 public:
  static std::shared_ptr<RatingPrompt> sharedInstance();

  // The application's store identifier.
  const std::string& appId() const { return appId_; }
  void setAppId(const std::string& id) { appId_ = id; }
  // Days since the first use before asking (0: at once).
  void setDaysUntilPrompt(double days) { daysUntilPrompt_ = days; }
  // Launches before asking.
  void setUsesUntilPrompt(int64_t uses) { usesUntilPrompt_ = uses; }
  // Significant events before asking; negative: events are not counted as a condition.
  void setSignificantEventsUntilPrompt(int64_t events) { eventsUntilPrompt_ = events; }
  // Days after "remind me later" before asking again.
  void setTimeBeforeReminding(double days) { timeBeforeReminding_ = days; }
  // Debug: asks at every launch regardless of the counts.
  void setDebug(bool debug) { debug_ = debug; }

  // A launch: counts a use, then asks when allowed and the conditions are met.
  void appLaunched(bool canPromptForRating);
  // A significant event: counted, then asks when allowed and the conditions are met.
  void userDidSignificantEvent(bool canPromptForRating);
  // Whether the conditions for asking hold now.
  bool ratingConditionsHaveBeenMet() const;
  // The address of the application's page in the store.
  std::string reviewURL() const;

  // Store keys of the counters.
  static constexpr const char* kFirstUseDate = "lqRatingFirstUseDate";
  static constexpr const char* kUseCount = "lqRatingUseCount";
  static constexpr const char* kEventCount = "lqRatingSignificantEventCount";
  static constexpr const char* kCurrentVersion = "lqRatingCurrentVersion";
  static constexpr const char* kRatedCurrentVersion = "lqRatingRatedCurrentVersion";
  static constexpr const char* kDeclined = "lqRatingDeclinedToRate";
  static constexpr const char* kReminderRequestDate = "lqRatingReminderRequestDate";

 private:
  void incrementCounter(const char* key);
  void showRatingAlert();

  std::string appId_;
  double daysUntilPrompt_ = 30;
  int64_t usesUntilPrompt_ = 20;
  int64_t eventsUntilPrompt_ = -1;
  double timeBeforeReminding_ = 1;
  bool debug_ = false;
  bool showing_ = false;
};

}  // namespace lq
