/*
 * Puts the process-wide platform state back to one known start by resetting the shared objects in
 * turn, with the time zone and locale pinned to fixed values.
 */
#include "support/PlatformReset.h"

#include "kit/core/Locale.h"
#include "kit/core/Notification.h"
#include "kit/core/Queue.h"
#include "kit/core/RunLoop.h"
#include "kit/core/Singleton.h"
#include "kit/stores/Keychain.h"
#include "kit/stores/Settings.h"
#include "kit/stores/UserDefaults.h"
#include "kit/system/Device.h"
#include "kit/system/Reachability.h"
#include "kit/web/WebLoader.h"

namespace lqtest {

void resetPlatform() {
  // Comes first so that work still queued runs against the old singletons and observers instead of
  // touching the state that is reset below.
  kit::Queue::drainAll(10);
  kit::RunLoop::main().resetForTests();
  kit::resetSingletonsForTests();
  kit::NotificationCenter::defaultCenter().resetForTests();
  kit::Reachability::shared().resetForTests();
  kit::Device::current().resetForTests();
  kit::Screen::main().resetForTests();
  kit::TimeZone::set("Asia/Shanghai");
  kit::Locale::set("zh_CN");
  kit::UserDefaults::standard().reloadForTests();
  kit::Keychain::shared().reloadForTests();
  kit::Settings::shared().reload();
  kit::WebLoader::setShared(nullptr);
}

}  // namespace lqtest
