// Messages the messaging kit receives on its own thread are counted by the home screen's hook on
// the main thread only (this suite also runs under ThreadSanitizer).
#include <gtest/gtest.h>

#include <thread>

#include "home/VZHomeVC.h"
#include "kit/core/Notification.h"
#include "kit/stores/Settings.h"
#include "rongcloud/RCIM.h"
#include "service/session/GlobalDataModel.h"
#include "support/NotificationCounter.h"
#include "support/TestEnvironment.h"

namespace {

TEST(ChatReceiveThread, MessagesFromTheKitsThreadAreCountedOnTheMainThread) {
  kit::Settings::shared().setForTests("customer_service_im_id", "kefu1");
  auto session = GlobalDataModel::sharedInstance();
  session->setUnReadChatCount(0);
  session->setUnReadMesCount(0);
  auto home = kit::make<VZHomeVC>();
  home->init();
  home->setUpIMDelegates();

  lqtest::NotificationCounter changed("UnReadMesCountChanged");
  const std::thread::id main = std::this_thread::get_id();
  bool offMain = false;
  kit::NotificationCenter::defaultCenter().addObserver(
      &offMain, "UnReadMesCountChanged",
      [&](const kit::Notification&) { offMain = offMain || std::this_thread::get_id() != main; });
  struct Row {
    int type;
    const char* target;
    int count;
  };
  const Row rows[] = {{ConversationType_PRIVATE, "s12", 20},
                      {ConversationType_PRIVATE, "kefu1", 3},
                      {ConversationType_SYSTEM, "s7", 4}};
  size_t sent = 0;
  for (const auto& row : rows) {
    for (int i = 0; i < row.count; ++i, ++sent) {
      RCMessage message;
      message.conversationType = row.type;
      message.targetId = row.target;
      RCIM::sharedRCIM()->receiveMessageForTests(message);
    }
  }
  ASSERT_TRUE(lqtest::runUntil([&] { return RCIM::sharedRCIM()->deliveredCountForTests() == sent; }, 10));
  kit::RunLoop::main().runPending();
  EXPECT_EQ(session->unReadChatCount(), 20);
  EXPECT_EQ(session->unReadMesCount(), 3) << "the customer-service account's messages raise the home badge";
  EXPECT_EQ(changed.count, 20);
  EXPECT_FALSE(offMain);
  kit::NotificationCenter::defaultCenter().removeObserver(&offMain);
}

}  // namespace
