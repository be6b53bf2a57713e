#include "common/DevChannel.h"

#include <cstdio>
#include <mutex>

#include "kit/controls/AlertView.h"
#include "kit/core/Make.h"
#include "kit/core/RunLoop.h"
#include "kit/system/Application.h"

namespace devchannel {

namespace {
std::mutex hostMu;
std::shared_ptr<Host>& hostSlot() {
  static std::shared_ptr<Host> slot;
  return slot;
}
}  // namespace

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
  auto once = std::make_shared<std::function<void(Outcome)>>(std::move(done));
  for (const auto& [title, outcome] : choices) {
    const auto style = outcome == Outcome::Cancel ? kit::AlertActionStyle::Cancel : kit::AlertActionStyle::Default;
    sheet->addButtonWithTitle(title, style, [once, outcome = outcome] {
      auto run = std::move(*once);
      *once = nullptr;
      if (run) run(outcome);
    });
  }
  sheet->show();
}

void returnToApp(const std::string& link, const std::string& sourceApplication) {
  kit::RunLoop::main().post(
      [link, sourceApplication] { kit::Application::sharedApplication().injectOpenURL(link, sourceApplication); });
}

void showShareSheet(const std::string& channel, const std::string& message, std::function<void(Outcome)> done) {
  showSheet(channel, message, {{"发送", Outcome::Success}, {"发送失败", Outcome::Failure}, {"取消", Outcome::Cancel}},
            std::move(done));
}

std::optional<int64_t> fenOfYuan(const std::string& text) {
  int64_t yuan = 0, cents = 0;
  size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (yuan > 100000000) return std::nullopt;
    yuan = yuan * 10 + (text[i] - '0');
  }
  if (i == 0) return std::nullopt;
  if (i < text.size()) {
    if (text[i] != '.') return std::nullopt;
    size_t decimals = 0;
    for (++i; i < text.size(); ++i, ++decimals) {
      if (text[i] < '0' || text[i] > '9' || decimals == 2) return std::nullopt;
      cents = cents * 10 + (text[i] - '0');
    }
    if (decimals == 0) return std::nullopt;
    if (decimals == 1) cents *= 10;
  }
  return yuan * 100 + cents;
}

std::string yuanOfFen(int64_t fen) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%lld.%02lld", fen < 0 ? "-" : "",
                static_cast<long long>((fen < 0 ? -fen : fen) / 100),
                static_cast<long long>((fen < 0 ? -fen : fen) % 100));
  return text;
}

}  // namespace devchannel
