// The wallet's requests of the user service: each path and form on the secure base, the question
// list as records, and where the service's refusals arrive.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "service/users/VZUserService.h"
#include "support/ServiceFixture.h"
#include "wallet/security/VZSecurityIssueItem.h"

namespace {

using nlohmann::json;
using Fields = std::map<std::string, std::string>;
using Success = VZBaseNetService::Success;
using Failure = VZBaseNetService::Failure;
using Send = std::function<void(VZUserService&, const json&, Success, Failure)>;

// Wraps an operation that takes parameters as a Send, so operations with and without a form can
// stand in one table and go through one helper. A test scripts an answer, sends through a newly
// made user service, waits for a callback, and compares the recorded request and the outcome with
// what it expects. The question list hands over typed records instead of raw JSON, so its test
// calls the service directly.
Send with(void (VZUserService::*op)(const json&, Success, Failure)) {
  return [op](VZUserService& s, const json& p, Success ok, Failure fail) { (s.*op)(p, ok, fail); };
}
// The counterpart for operations without parameters: the JSON argument is accepted and ignored,
// just to keep the common signature.
Send without(void (VZUserService::*op)(Success, Failure)) {
  return [op](VZUserService& s, const json&, Success ok, Failure fail) { (s.*op)(ok, fail); };
}

class FinanceRequests : public svc::ServiceTest {
 protected:
  // A service is made and then initialised in two steps; each caller gets one of its own, so
  // nothing carries over between requests.
  std::shared_ptr<VZUserService> makeUserService() {
    auto s = kit::make<VZUserService>();
    s->init();
    return s;
  }
  // The one request an operation sends: its path and its own fields.
  std::pair<std::string, Fields> sent(const Send& send, const json& parameters, svc::Outcome& outcome) {
    // Earlier requests are dropped first, so the count of one below speaks for this operation
    // alone.
    service.clearRequests();
    auto users = makeUserService();
    send(*users, parameters, onSuccess(outcome), onFailure(outcome));
    // Waits inside the helper, while the local service object and the caller's outcome are both
    // still alive for the callback.
    wait(outcome);
    auto requests = service.requests();
    EXPECT_EQ(requests.size(), 1u);
    // The expectation above records a failure but does not stop, so this guard keeps requests[0]
    // from being read in an empty list.
    if (requests.empty()) return {};
    // Copied into a map so that forms compare by content, whatever order the fields were sent in.
    Fields own(requests[0].form.begin(), requests[0].form.end());
    // These fields are not among the operation's own parameters, so they are taken out before the
    // comparison. Erasing a key that is absent does nothing.
    for (const char* key : {"geoID", "api_ver", "lq_dt"}) own.erase(key);
    return {requests[0].path, own};
  }
};

TEST_F(FinanceRequests, EachOperationSendsItsPathAndItsFormOnTheSecureBase) {
  struct Row {
    const char* name;
    Send send;
    json parameters;
    const char* path;
    Fields form;
  };
  // The form holds text only: issue_no goes in as the number 3 and is sent as "3". The code and
  // reset operations appear twice because their fields vary with the case, and a field that was
  // not given must not be sent at all.
  const std::vector<Row> rows = {
      {"balance",
       without(&VZUserService::getUserBalanceSuccess),
       json::object(),
       "secure/api/finance/user/balance",
       {}},
      {"user's question",
       without(&VZUserService::getFinanceUserIssueSuccess),
       json::object(),
       "secure/api/finance/user/issue",
       {}},
      {"set question",
       with(&VZUserService::setFinanceUserIssueSetWith),
       {{"password", "123456"}, {"issue_no", 3}, {"issue_password", "小白"}},
       "secure/api/finance/password/issue/set",
       {{"password", "123456"}, {"issue_no", "3"}, {"issue_password", "小白"}}},
      {"verify question",
       with(&VZUserService::verifyFinancePasswordIssueWith),
       {{"issue_password", "小白"}},
       "secure/api/finance/password/issue",
       {{"issue_password", "小白"}}},
      {"SMS code",
       with(&VZUserService::getFinancePasswordVcodeWith),
       {{"media_type", "1"}},
       "secure/api/finance/password/vcode",
       {{"media_type", "1"}}},
      {"voice code with image code",
       with(&VZUserService::getFinancePasswordVcodeWith),
       {{"media_type", "2"}, {"image_vcode", "AB12"}},
       "secure/api/finance/password/vcode",
       {{"media_type", "2"}, {"image_vcode", "AB12"}}},
      {"set password",
       with(&VZUserService::setFinancePasswordWith),
       {{"password", "654321"}},
       "secure/api/finance/password/set",
       {{"password", "654321"}}},
      {"change password",
       with(&VZUserService::modifiFinancePasswordWith),
       {{"old_password", "111111"}, {"new_password", "222222"}, {"vcode", "9876"}},
       "secure/api/finance/password/edit",
       {{"old_password", "111111"}, {"new_password", "222222"}, {"vcode", "9876"}}},
      {"reset by code",
       with(&VZUserService::findFinancePasswordWith),
       {{"password", "333333"}, {"vcode", "9876"}},
       "secure/api/finance/password/reset",
       {{"password", "333333"}, {"vcode", "9876"}}},
      {"reset by question",
       with(&VZUserService::findFinancePasswordWith),
       {{"password", "333333"}, {"issue_password", "小白"}},
       "secure/api/finance/password/reset",
       {{"password", "333333"}, {"issue_password", "小白"}}},
  };
  for (const auto& row : rows) {
    // The smallest successful answer; its empty content is enough, as only the request and the
    // callback count here.
    service.on(row.path, {200, R"({"code":"1","msg":"ok","content":{}})"});
    svc::Outcome outcome;
    auto [path, form] = sent(row.send, row.parameters, outcome);
    // The recorded path starts with a slash, the scripted one does not.
    EXPECT_EQ(path, "/" + std::string(row.path)) << row.name;
    EXPECT_EQ(form, row.form) << row.name;
    EXPECT_EQ(outcome.successes, 1) << row.name;
    // The callback names the path without its base: for secure/api/finance/user/balance it gets
    // api/finance/user/balance.
    EXPECT_EQ(outcome.path, std::string(row.path).substr(std::string("secure/").size())) << row.name;
  }
}

TEST_F(FinanceRequests, TheQuestionListArrivesAsRecordsInOrder) {
  // One full record, one with a null text and one element that is a plain string, to show that a
  // bad element does not spoil the rest.
  service.on("secure/api/finance/issue/list",
             {200, R"({"code":"1","msg":"ok","content":[{"issue_no":2,"issue_content":"您的出生地是"},
                       {"issue_no":5,"issue_content":null},"stray"]})"});
  auto users = makeUserService();
  // Optional, so that an empty list that has arrived can be told from no answer yet.
  std::optional<VZUserService::IssueList> got;
  users->getFinanceIssueListSuccess([&](const std::string&, const VZUserService::IssueList& list) { got = list; },
                                    nullptr);
  ASSERT_TRUE(lqtest::runUntil([&] { return got.has_value(); }));
  ASSERT_EQ(got->size(), 2u) << "an element that is no object is skipped";
  EXPECT_EQ((*got)[0]->issue_no, 2);
  EXPECT_EQ((*got)[0]->issue_content, "您的出生地是");
  EXPECT_EQ((*got)[1]->issue_no, 5);
  EXPECT_FALSE((*got)[1]->issue_content) << "a JSON null leaves the text empty";

  // An empty array and an object in place of the array both end in the success callback with an
  // empty list.
  for (const char* content : {"[]", R"({"issue_no":1})"}) {
    service.on("secure/api/finance/issue/list",
               {200, std::string(R"({"code":"1","msg":"ok","content":)") + content + "}"});
    // Without the reset the wait below would pass at once on the list from before.
    got.reset();
    users->getFinanceIssueListSuccess([&](const std::string&, const VZUserService::IssueList& list) { got = list; },
                                      nullptr);
    ASSERT_TRUE(lqtest::runUntil([&] { return got.has_value(); })) << content;
    EXPECT_TRUE(got->empty()) << content;
  }
}

TEST_F(FinanceRequests, AWrongAnswerArrivesAsSuccessAndAWrongPayPasswordAsFailure) {
  // The outer code is "1", so the call succeeds although the content carries an err_code. The
  // caller has to read err_code and chance from the response itself.
  service.on("secure/api/finance/password/issue",
             {200, R"({"code":"1","msg":"ok","content":{"err_code":91005,"chance":2}})"});
  svc::Outcome verify;
  sent(with(&VZUserService::verifyFinancePasswordIssueWith), {{"issue_password", "x"}}, verify);
  EXPECT_EQ(verify.successes, 1);
  EXPECT_EQ(verify.failures, 0);
  EXPECT_EQ(verify.response["content"]["err_code"], 91005);

  // Here the outer code is the error, which sends the answer to the failure callback.
  service.on("secure/api/finance/password/issue/set",
             {200, R"({"code":"91000","msg":"支付密码错误","message":"支付密码错误"})"});
  svc::Outcome set;
  sent(with(&VZUserService::setFinanceUserIssueSetWith), {{"password", "000000"}}, set);
  EXPECT_EQ(set.successes, 0);
  ASSERT_EQ(set.failures, 1);
  // Stops the test before the error is dereferenced.
  ASSERT_TRUE(set.error);
  // The code comes as the text "91000" and is delivered as a number.
  EXPECT_EQ(set.error->code, 91000);
}

}  // namespace
