/*
 * Takes a link share, remembers its content and reports the outcome to the delegate later. The
 * outcome comes from the desk's sheet when nothing is scripted and a host exists, otherwise from
 * the scripted value through a block posted on the main loop. The scripted outcome and the list of
 * shared contents sit in one state behind a mutex, which is released before a sheet is shown or a
 * delegate is called.
 */
#include "facebook/FBSDKShareKit.h"

#include <mutex>

#include "common/DevChannel.h"
#include "common/SDKCallLog.h"
#include "kit/core/RunLoop.h"
#include "kit/core/Singleton.h"

namespace {

struct ShareState {
  std::mutex mu;
  FBSDKShareAPI::Outcome outcome = FBSDKShareAPI::Outcome::None;
  std::vector<std::shared_ptr<FBSDKShareLinkContent>> shared;
};

ShareState& state() {
  return *kit::Singleton<ShareState>::get();
}

}  // namespace

// The return value tells whether there was content to share, not how the share ended. Null content
// is logged, but is neither remembered nor reported to the delegate.
bool FBSDKShareAPI::shareWithContent(const std::shared_ptr<FBSDKShareLinkContent>& content,
                                     std::weak_ptr<FBSDKSharingDelegate> delegate) {
  SDKCallLog::shared().record("FBSDKShareAPI", "shareWithContent",
                              content ? std::vector<std::string>{content->contentURL, content->contentTitle,
                                                                 content->contentDescription, content->imageURL}
                                      : std::vector<std::string>{"(null)"});
  Outcome outcome;
  {
    std::lock_guard lock(state().mu);
    // Contents are remembered before the outcome is known, so failed and cancelled shares are in
    // the list too.
    if (content) state().shared.push_back(content);
    outcome = state().outcome;
  }
  if (!content) return false;
  if (outcome == Outcome::None && devchannel::host()) {
    // The desktop's sheet: the link's picture, its title and description and the link.
    std::string message = "分享到Facebook";
    // Empty parts are left out so that they make no blank lines: a content with just a title and a
    // link gives three lines, heading included.
    for (const auto* part : {&content->contentTitle, &content->contentDescription, &content->contentURL})
      if (!part->empty()) message += "\n" + *part;
    devchannel::showShareSheet(kDeskChannel, message, {"", content->imageURL}, [delegate](devchannel::Outcome chosen) {
      // The delegate is held weakly, so an open sheet does not keep it alive. If it is gone by the
      // time a button is chosen, the outcome is dropped.
      auto d = delegate.lock();
      if (!d) return;
      if (chosen == devchannel::Outcome::Success) d->sharerDidCompleteWithResults("devfb-post");
      if (chosen == devchannel::Outcome::Failure)
        d->sharerDidFailWithError(kit::Error{"FBSDKShareErrorDomain", 2, "share failed"});
      if (chosen == devchannel::Outcome::Cancel) d->sharerDidCancel();
    });
    return true;
  }
  // Reached without a host and without a scripted outcome: the share counts as accepted, but the
  // delegate hears nothing.
  if (outcome == Outcome::None) return true;
  kit::RunLoop::main().post([delegate, outcome] {
    auto d = delegate.lock();
    if (!d) return;
    if (outcome == Outcome::Completed) d->sharerDidCompleteWithResults("fb-post-id");
    if (outcome == Outcome::Failed) d->sharerDidFailWithError(kit::Error{"FBSDKShareErrorDomain", 2, "share failed"});
    if (outcome == Outcome::Cancelled) d->sharerDidCancel();
  });
  return true;
}

void FBSDKShareAPI::setOutcomeForTests(Outcome outcome) {
  std::lock_guard lock(state().mu);
  state().outcome = outcome;
}

std::vector<std::shared_ptr<FBSDKShareLinkContent>> FBSDKShareAPI::sharedContentsForTests() {
  std::lock_guard lock(state().mu);
  return state().shared;
}
