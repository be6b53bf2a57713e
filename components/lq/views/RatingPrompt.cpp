/*
 * Counts launches and significant events in the user defaults and shows a rating alert once the
 * thresholds are met. Both entry points count first through incrementCounter(), which resets the
 * stored state when the version changes, and then test the conditions. The alert's buttons write
 * flags or a date back to the same defaults, and ratingConditionsHaveBeenMet() reads them at the
 * next launch or event. The thresholds live in memory, so they must be set before the entry points
 * are called.
 */
#include "lq/views/RatingPrompt.h"

#include <nlohmann/json.hpp>

#include "kit/controls/AlertView.h"
#include "kit/core/Clock.h"
#include "kit/core/Singleton.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/UserDefaults.h"
#include "kit/system/Application.h"
#include "lq/Convert.h"

namespace lq {

namespace {

constexpr double kSecondsPerDay = 86400;

// A missing or non-numeric value reads as 0, which the callers take to mean that no date is
// stored.
double readDouble(const char* key) {
  auto v = kit::UserDefaults::standard().objectForKey(key);
  return v.is_number() ? v.get<double>() : 0;
}

int64_t readInt(const char* key) {
  auto v = kit::UserDefaults::standard().objectForKey(key);
  return v.is_number() ? convert::integerOf(v).value_or(0) : 0;
}

bool readBool(const char* key) {
  auto v = kit::UserDefaults::standard().objectForKey(key);
  return v.is_boolean() && v.get<bool>();
}

// The build version comes first, so a new build with the same short version also restarts the
// counts.
std::string currentVersion() {
  std::string v = kit::Bundle::main().buildVersion();
  return v.empty() ? kit::Bundle::main().shortVersion() : v;
}

}  // namespace

std::shared_ptr<RatingPrompt> RatingPrompt::sharedInstance() {
  return kit::Singleton<RatingPrompt>::get();
}

void RatingPrompt::incrementCounter(const char* key) {
  auto& d = kit::UserDefaults::standard();
  // A new version starts the counts afresh.
  std::string version = currentVersion();
  auto stored = d.objectForKey(kCurrentVersion);
  // A first run has no stored version and takes this path too. The declined flag is cleared with
  // the rest, so a "no thanks" lasts until the version string changes.
  if (!stored.is_string() || stored.get<std::string>() != version) {
    d.setString(kCurrentVersion, version);
    d.setDouble(kFirstUseDate, kit::Clock::current().date());
    d.setInteger(kUseCount, 0);
    d.setInteger(kEventCount, 0);
    d.setBool(kRatedCurrentVersion, false);
    d.setBool(kDeclined, false);
    d.setDouble(kReminderRequestDate, 0);
  }
  if (readDouble(kFirstUseDate) == 0) d.setDouble(kFirstUseDate, kit::Clock::current().date());
  // Runs after the reset, so the launch that brings a new version is itself counted as use 1.
  d.setInteger(key, readInt(key) + 1);
}

bool RatingPrompt::ratingConditionsHaveBeenMet() const {
  if (debug_) return true;
  if (readBool(kDeclined) || readBool(kRatedCurrentVersion)) return false;
  double now = kit::Clock::current().date();
  // Dates are compared in seconds: the default 30 days means 2,592,000 seconds since the first
  // use.
  if (now - readDouble(kFirstUseDate) < daysUntilPrompt_ * kSecondsPerDay) return false;
  if (readInt(kUseCount) < usesUntilPrompt_) return false;
  // With the default of -1 the event count is not tested, yet an event can still bring up the
  // alert when the other conditions hold.
  if (eventsUntilPrompt_ >= 0 && readInt(kEventCount) < eventsUntilPrompt_) return false;
  double reminder = readDouble(kReminderRequestDate);
  // A stored date of 0 means no reminder was requested. Otherwise the default of 1 day blocks the
  // alert for 86,400 seconds.
  if (reminder > 0 && now - reminder < timeBeforeReminding_ * kSecondsPerDay) return false;
  return true;
}

void RatingPrompt::appLaunched(bool canPromptForRating) {
  // Counting comes before the test, so with a threshold of 20 the 20th launch already qualifies.
  incrementCounter(kUseCount);
  if (canPromptForRating && ratingConditionsHaveBeenMet()) showRatingAlert();
}

void RatingPrompt::userDidSignificantEvent(bool canPromptForRating) {
  incrementCounter(kEventCount);
  if (canPromptForRating && ratingConditionsHaveBeenMet()) showRatingAlert();
}

std::string RatingPrompt::reviewURL() const {
  return "itms-apps://itunes.apple.com/app/id" + appId_ + "?action=write-review";
}

void RatingPrompt::showRatingAlert() {
  // Launches and events can both get here while an alert is up; the flag keeps a second one away
  // until a button's handler clears it.
  if (showing_) return;
  showing_ = true;
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle("给我们评分", "如果您喜欢这个应用，请花一点时间给它评分，谢谢您的支持！", {}, std::nullopt, {});
  auto done = [this] { showing_ = false; };
  alert->addButtonWithTitle("不，谢谢", kit::AlertActionStyle::Cancel, [done] {
    kit::UserDefaults::standard().setBool(kDeclined, true);
    done();
  });
  alert->addButtonWithTitle("现在去评分", kit::AlertActionStyle::Default, [this, done] {
    // Recorded on the tap, before the store opens, whether or not the user then writes a rating.
    kit::UserDefaults::standard().setBool(kRatedCurrentVersion, true);
    kit::Application::sharedApplication().openURL(reviewURL());
    done();
  });
  alert->addButtonWithTitle("稍后提醒我", kit::AlertActionStyle::Default, [done] {
    // The counts stay as they are, so once the reminding period is over the next launch or event
    // can ask again.
    kit::UserDefaults::standard().setDouble(kReminderRequestDate, kit::Clock::current().date());
    done();
  });
  alert->show();
}

}  // namespace lq
