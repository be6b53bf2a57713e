/*
 * Shows the sheets on which a person picks an outcome, and keeps one process-wide host behind a
 * mutex. The sheets get their buttons from addChoices, which makes the callback one-shot. A share
 * that has only an address goes through the host's loader first, so its sheet appears on a later
 * turn of the main loop; the others are shown within the call.
 */
#include "common/DevChannel.h"

#include <mutex>

#include "common/ShareSheet.h"
#include "kit/controls/AlertView.h"
#include "kit/core/Make.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/Image.h"
#include "kit/system/Application.h"

namespace devchannel {

namespace {
std::mutex hostMu;
// Touched only with hostMu held.
std::shared_ptr<Host>& hostSlot() {
  static std::shared_ptr<Host> slot;
  return slot;
}

void addChoices(kit::AlertView& sheet, const std::vector<Choice>& choices, std::function<void(Outcome)> done) {
  auto once = std::make_shared<std::function<void(Outcome)>>(std::move(done));
  for (const auto& [title, outcome] : choices) {
    const auto style = outcome == Outcome::Cancel ? kit::AlertActionStyle::Cancel : kit::AlertActionStyle::Default;
    sheet.addButtonWithTitle(title, style, [once, outcome = outcome] {
      // The buttons share one callback, so the first press uses it up for all. The slot is nulled
      // because a moved-from std::function has no guaranteed state; a second press, even during
      // the callback, finds nothing to run.
      auto run = std::move(*once);
      *once = nullptr;
      if (run) run(outcome);
    });
  }
}

void showShareSheetWith(const std::string& channel, const std::string& message, kit::ImagePtr picture,
                        std::function<void(Outcome)> done) {
  auto sheet = kit::make<ShareSheet>();
  sheet->initWithTitle(sheetTitle(channel), message, {}, std::nullopt, {});
  sheet->setPicture(std::move(picture));
  addChoices(*sheet, {{"发送", Outcome::Success}, {"发送失败", Outcome::Failure}, {"取消", Outcome::Cancel}},
             std::move(done));
  sheet->show();
}

}  // namespace

// The caller shares ownership, so a concurrent setHost cannot destroy the host during use.
std::shared_ptr<Host> host() {
  std::lock_guard lock(hostMu);
  return hostSlot();
}

void setHost(std::shared_ptr<Host> h) {
  std::lock_guard lock(hostMu);
  hostSlot() = std::move(h);
}

std::string sheetTitle(const std::string& channel) {
  return channel + "（开发环境）";
}

void showSheet(const std::string& channel, const std::string& message, const std::vector<Choice>& choices,
               std::function<void(Outcome)> done) {
  auto sheet = kit::make<kit::AlertView>();
  sheet->initWithTitle(sheetTitle(channel), message, {}, std::nullopt, {});
  addChoices(*sheet, choices, std::move(done));
  sheet->show();
}

void returnToApp(const std::string& link, const std::string& sourceApplication) {
  kit::RunLoop::main().post(
      [link, sourceApplication] { kit::Application::sharedApplication().injectOpenURL(link, sourceApplication); });
}

void showShareSheet(const std::string& channel, const std::string& message, const SharedPicture& picture,
                    std::function<void(Outcome)> done) {
  auto lender = host();
  // Bytes win over the address, which is then not loaded. An address without a host still gets its
  // sheet, without a picture.
  if (!picture.data.empty() || picture.address.empty() || !lender) {
    showShareSheetWith(channel, message, picture.data.empty() ? nullptr : kit::Image::imageWithData(picture.data),
                       std::move(done));
    return;
  }
  lender->picture(picture.address, [channel, message, done = std::move(done)](kit::ImagePtr loaded) mutable {
    // However the host loads it, the sheet is shown on the main thread.
    kit::RunLoop::main().post([channel, message, loaded, done = std::move(done)]() mutable {
      showShareSheetWith(channel, message, loaded, std::move(done));
    });
  });
}

}  // namespace devchannel
