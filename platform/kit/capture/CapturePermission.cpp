// The camera permission of CaptureDevice: asked once, remembered, answered on the main loop.
#include <atomic>

#include "kit/capture/CaptureDevice.h"
#include "kit/core/RunLoop.h"
#include "kit/core/Singleton.h"

namespace kit {
namespace {

std::atomic<int> gStatus{int(AuthorizationStatus::Authorized)};
std::atomic<bool> gAnswer{true};
std::atomic<int> gPrompts{0};

void resetPermission() {
  gStatus = int(AuthorizationStatus::Authorized);
  gAnswer = true;
  gPrompts = 0;
}

}  // namespace

AuthorizationStatus CaptureDevice::authorizationStatusForMediaType(const std::string&) {
  return AuthorizationStatus(gStatus.load());
}

// Only an undetermined status prompts: it counts one prompt and turns gAnswer into the new status.
// With gAnswer false, the first request moves gPrompts from 0 to 1 and answers false; a second
// finds Denied, answers false again and leaves the count at 1.
void CaptureDevice::requestAccessForMediaType(const std::string&, std::function<void(bool)> completion) {
  if (gStatus == int(AuthorizationStatus::NotDetermined)) {
    ++gPrompts;
    gStatus = int(gAnswer ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied);
  }
  const bool granted = gStatus == int(AuthorizationStatus::Authorized);
  // Posted even when the answer is already known, so the completion does not run inside this call;
  // granted is fixed now, whatever the status becomes later.
  if (completion) RunLoop::main().post([completion = std::move(completion), granted] { completion(granted); });
}

void CaptureDevice::setAuthorizationStatusForTests(AuthorizationStatus status) {
  registerSingletonReset(&resetPermission);
  gStatus = int(status);
}

void CaptureDevice::setAccessAnswerForTests(bool granted) {
  registerSingletonReset(&resetPermission);
  gAnswer = granted;
}

int CaptureDevice::accessPromptsForTests() {
  return gPrompts;
}

}  // namespace kit
