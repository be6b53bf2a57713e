// The technician application against the development service: a new account uploads its
// identity-card photo and applies to a shop, and the service's checks answer with their codes.
#include "DevServiceFixture.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/ImageCV.h"
#include "post/service/VZPostService.h"
#include "service/VZAnswer.h"
#include "service/users/VZUserService.h"

#include <opencv2/core.hpp>

namespace devtest {
namespace {

// Takes a new account through sign-in, photo upload and the shop application, and compares the
// code the service answers at each stage. signInNewAccount() puts the user id and session into the
// shared GlobalDataModel, so it runs before the upload and the application. apply() turns the
// callbacks of VZUserService into one Outcome a test can compare. An accepted application changes
// the answer to the ones after it, so the order of the attempts is part of the test.
class DevServiceCertify : public DevServiceTest {
 protected:
  // Registers an e-mail account and signs it in.
  void signInNewAccount() {
    ASSERT_EQ(codeOf(send("mapi/register", {{"username", "nailer@lacquer.example"}, {"password1", "pw"}})), "1");
    auto o = send("mapi/login", {{"username", "nailer@lacquer.example"}, {"password", "pw"}, {"app_id", 1}});
    ASSERT_EQ(o.successes, 1) << o.response.dump();
    const json content = o.response.value("content", json::object());
    GlobalDataModel::sharedInstance()->setUserId(lq::convert::describe(content.value("user_id", json())));
    GlobalDataModel::sharedInstance()->setUserSession(content.value("session_id", ""));
  }
  // Waits for either callback before returning the outcome they fill. Both keep the response, so a
  // refusal's code can be read like a success's.
  svc::Outcome apply(const std::string& store, const std::string& fileId) {
    svc::Outcome o;
    auto users = kit::make<VZUserService>();
    users->init();
    users->nailArtistIdentify(
        {{"store_id", store},
         {"id_image", fileId},
         {"real_name", "林小雨"},
         {"mobilephone", "13800000008"},
         {"id_card", "310101199001011234"}},
        [&o](const std::string& p, const json& r) { ++o.successes, o.path = p, o.response = r; },
        [&o](const std::optional<kit::Error>& e, const json& r) { ++o.failures, o.error = e, o.response = r; });
    EXPECT_TRUE(lqtest::runUntil([&] { return o.done(); }, 10));
    return o;
  }
};

TEST_F(DevServiceCertify, ANewAccountUploadsItsCardAndAppliesOnceWithTheServicesCodes) {
  signInNewAccount();

  // The identity-card photo, as the photo step uploads it.
  auto upload = kit::make<VZPostService>();
  upload->init();
  // cv::Mat takes rows first: the card is 268 wide and 170 high, in one opaque colour.
  const auto card = kit::imageFromMat(cv::Mat(170, 268, CV_8UC4, cv::Scalar(200, 180, 160, 255)));
  upload->setImageDataForUpLoading(kit::jpegRepresentation(*card, 0.5).value_or(""));
  // No value means no answer yet, while an empty string means an answer without content. The wait
  // ends on both, and the second ASSERT tells them apart.
  std::optional<std::string> fileId;
  bool failed = false;
  upload->sendImageWithDictionary(
      nullptr,
      [&](const std::string&, const json& r) {
        const json* content = vzanswer::contentObject(r);
        fileId = content ? lq::convert::describe(vzanswer::member(*content, "file_id")) : "";
      },
      [&](const std::optional<kit::Error>&, const json&) { failed = true; });
  ASSERT_TRUE(lqtest::runUntil([&] { return fileId || failed; }, 10));
  ASSERT_TRUE(fileId && !fileId->empty());

  struct Row {
    const char* name;
    const char* store;
    const char* code;
  };
  // The rows share one account and run in order. The first two refusals leave nothing pending;
  // once shop 1 accepts, the same shop answers 6004 and shop 3 answers 6001.
  for (const Row& row :
       {Row{"no such shop", "999", "6003"}, Row{"an unverified shop", "2", "6006"}, Row{"applied", "1", "1"},
        Row{"again at the same shop", "1", "6004"}, Row{"another while one is pending", "3", "6001"}}) {
    EXPECT_EQ(codeOf(apply(row.store, *fileId)), row.code) << row.name;
  }

  auto status = send("mapi/check_manicurist_audit_status");
  // The refused attempt at shop 3 has not replaced the pending application to shop 1.
  EXPECT_EQ(status.response["content"]["store_id"], 1);
  EXPECT_EQ(status.response["content"]["audit_status"], 0);
  EXPECT_EQ(status.response["content"]["store_name"], "甲漆坊旗舰店");

  // The sample account owns a shop.
  login();
  EXPECT_EQ(codeOf(apply("3", *fileId)), "6007");
}

TEST_F(DevServiceCertify, StatusChecksNeedASessionAndShowTheSampleApplication) {
  // Has to come before login(), as it checks the answer without a session.
  EXPECT_NE(codeOf(send("mapi/check_user_audit_store")), "1") << "no session";
  login();
  auto own = send("mapi/check_user_audit_store");
  EXPECT_EQ(codeOf(own), "1");
  EXPECT_TRUE(own.response["content"].empty()) << "the sample account has applied nowhere";
}

}  // namespace
}  // namespace devtest
