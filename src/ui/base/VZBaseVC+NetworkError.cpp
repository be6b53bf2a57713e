// The base screen's handling of failed requests and location failures.
#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

#include "foundation/values/VZStringUtil.h"
#include "kit/controls/AlertView.h"
#include "kit/core/Guard.h"
#include "kit/screens/NavigationController.h"
#include "ui/base/VZBaseVC+Links.h"
#include "ui/base/VZBaseVC.h"
#include "ui/routes/VZAccountRoutes.h"

namespace {

// What a code leads to: a message alone, a message followed by the login screen, or one of the two
// account prompts, which bring their own text.
enum class Reaction { Tip, Login, Activity, BindPhone };

// The views point at string literals, which live as long as the program, so the table owns no
// text.
struct CodeEntry {
  std::string_view code;
  std::string_view message;  // empty for the prompts
  Reaction reaction;
};

// The table behind didNetworkError, tested from the top; the first equal code wins.
constexpr std::array<CodeEntry, 64> kCodeTable{{
    {"1000", "您还没有登录!", Reaction::Login},
    {"1001", "您还未登录,请您重新登录!", Reaction::Login},
    {"1002", "您还未登录,请您重新登录!", Reaction::Login},
    {"1003", "您当前使用的账号不存在!", Reaction::Tip},
    {"1004", "", Reaction::Activity},
    {"1005", "用户已激活,请不要重复激活!", Reaction::Tip},
    {"1006", "手机号已被注册!", Reaction::Tip},
    {"1007", "手机号与注册号不匹配!", Reaction::Tip},
    {"1008", "激活码已过期", Reaction::Tip},
    {"1009", "当前地区暂未开通手机注册", Reaction::Tip},
    {"1010", "密码错误", Reaction::Tip},
    {"1011", "您使用的账号已经被封禁,请联系工作人员!", Reaction::Tip},
    {"1012", "账号已存在,请更换账号再注册", Reaction::Tip},
    {"1013", "", Reaction::BindPhone},
    {"2002", "发帖失败!", Reaction::Tip},
    {"500", "系统繁忙,请稍侯再试!", Reaction::Tip},
    {"-1001", "网络请求超时,请检查您的网络", Reaction::Tip},
    {"-1004", "系统繁忙,请稍侯再试!", Reaction::Tip},
    {"2053", "甲漆坊号只能修改一次,请不要重复修改", Reaction::Tip},
    {"2052", "您修改的甲漆坊号已被占用,请重新修改", Reaction::Tip},
    {"5001", "您已经申请认领过该店了,请您耐心等待审核!~", Reaction::Tip},
    {"5002", "亲,店铺已经被认领了。", Reaction::Tip},
    {"5003", "亲,找不到该店铺哦", Reaction::Tip},
    {"5004", "亲,你已经是这个店铺的主人了。", Reaction::Tip},
    {"5005", "您已经申请了一个店铺了!~", Reaction::Tip},
    {"3001", "收藏已经存在了,换一个名称试试吧!~", Reaction::Tip},
    {"8001", "您已经认领过店铺了", Reaction::Tip},
    {"8002", "您已经创建过店铺了!~", Reaction::Tip},
    {"6001", "亲您申请的其它认证尚未处理！", Reaction::Tip},
    {"6003", "您正在认证的店铺不存在!~", Reaction::Tip},
    {"6004", "您已经在该店铺认证过了,不要重复认证哦!~", Reaction::Tip},
    {"6005", "亲您已经是店铺的美甲师喽！一个帐号只限于绑定一家店铺如要开店需要解绑哦！", Reaction::Tip},
    {"6006", "该店铺还没被认证呢!~", Reaction::Tip},
    {"6007", "您已是店主，不能认证成为美甲师。", Reaction::Tip},
    {"7005", "该订单已完成付款!~", Reaction::Tip},
    {"7004", "没有这个订单!~", Reaction::Tip},
    {"7003", "该物品不可购买!~", Reaction::Tip},
    {"7006", "获取付款信息失败", Reaction::Tip},
    {"7008", "您购买的物品已过交易时间!~", Reaction::Tip},
    {"7009", "订单正在付款确认中!~", Reaction::Tip},
    {"7010", "订单中的物品不可退款!~", Reaction::Tip},
    {"7013", "退款列表为空", Reaction::Tip},
    {"7014", "团购数据错误", Reaction::Tip},
    {"7016", "我是抢手货已下架，请重新选择哦！", Reaction::Tip},
    {"7017", "我太火了好像已被售空，请重新选择哦！", Reaction::Tip},
    {"7018", "女神~您的购买数超过购买限额啦~请重新确认购买数量。", Reaction::Tip},
    {"7019", "女神您的红包不支持本次购买，请重新选择红包哦！", Reaction::Tip},
    {"7020", "库存不足，亲请重新下单哦！", Reaction::Tip},
    {"7021", "亲的订单已被取消，请重新下单", Reaction::Tip},
    {"7022", "亲 订单数量要小于100请您重新确认数量", Reaction::Tip},
    {"7023", "亲 您的订单已完成，请不要再次支付", Reaction::Tip},
    {"7024", "亲 您的订单支付超时了，请重新下单", Reaction::Tip},
    {"200001", "该红包不可领取", Reaction::Tip},
    {"200003", "该红包已领完", Reaction::Tip},
    {"200002", "您已经领取了该红包", Reaction::Tip},
    {"200005", "该兑换码已过期或已失效", Reaction::Tip},
    {"200004", "该兑换码不可用", Reaction::Tip},
    {"200006", "亲，一个兑换码只能兑换一次哦！", Reaction::Tip},
    {"200007", "兑换码对应红包已过期", Reaction::Tip},
    {"7007", "红包不可用", Reaction::Tip},
    {"8003", "您已经认证为美甲师，不能创建店铺", Reaction::Tip},
    {"9508", "您已经评价过了", Reaction::Tip},
    {"9505", "参数错误", Reaction::Tip},
    {"600", "您的版本不是最新，请更新版本", Reaction::Tip},
}};

constexpr const char* kFallbackMessage = "当前网络信号不好,请检查您的网络连接!~";
constexpr const char* kNotLoggedIn = "您还没有登录!";
constexpr const char* kLoginAgain = "您还未登录,请您重新登录!";
constexpr const char* kNoNetwork = "您当前没有网络,请检查您的网络";
constexpr const char* kLocationFailed = "定位失败,请在设置-隐私-定位服务中打开甲漆坊";

}  // namespace

// Picks one reaction to a failed request. The codes named below come first, whatever the response
// says; then the response's own message; and last the table in didNetworkError. Code 7005 with a
// message in the response shows that message, and without one the table's text.
void VZBaseVC::showNetWrokError(const std::optional<kit::Error>& error, const nlohmann::json& response) {
  // Done before any of the returns below, so that the loading view goes away on each path.
  hidLoadingView(*this);
  std::optional<std::string> code;
  if (error) code = std::to_string(error->code);
  bool isDictionary = response.is_object();
  if (!code && !isDictionary) {
    // Nothing arrived and nothing is stored (offline): tell the user the network is missing.
    showNoNetTip();
    return;
  }
  std::optional<std::string> message;
  if (isDictionary && response.contains("message") && response["message"].is_string()) {
    message = response["message"].get<std::string>();
  }
  // A blank message is treated as none, so that the table's text is used in place of an empty tip.
  if (!VZStringUtil::shareInstance()->isNONil(message)) message.reset();
  // A dictionary without an error can still carry a message. If it has none, nothing is shown.
  if (!code) {
    if (message) showErrorTip(*this, *message);
    return;
  }
  if (*code == "-1001") {
    showErrorTip(*this, "网络请求超时,请检查您的网络");
  } else if (*code == "-1004") {
    showErrorTip(*this, "系统繁忙,请稍侯再试!");
  } else if (*code == "1000") {
    showErrorTip(*this, kNotLoggedIn);
    // Signs out without the log-out notice, unlike the branch for 1001 and 1002, whose
    // showLoginVC() posts it.
    showLoginVC(false);
  } else if (*code == "1001" || *code == "1002") {
    showErrorTip(*this, kLoginAgain);
    showLoginVC();
  } else if (*code == "1004") {
    showActivity();
  } else if (*code == "1013") {
    showBindPhone();
  } else if (message) {
    showErrorTip(*this, *message);
  } else {
    // The code is present here, since the case without one has returned above.
    didNetworkError(code);
  }
}

// Reacts by the table alone, with no response to consult. Here 1001 and 1002 open the login screen
// without the log-out notice, which differs from showNetWrokError. No code, or one the table
// lacks, ends in the fallback message.
void VZBaseVC::didNetworkError(const std::optional<std::string>& code) {
  if (code) {
    for (const auto& entry : kCodeTable) {
      // The comparison is of text, so a code must be written exactly as std::to_string writes it:
      // "-1001", with no padding or plus sign.
      if (entry.code != *code) continue;
      switch (entry.reaction) {
        case Reaction::Tip:
          showErrorTip(*this, std::string(entry.message));
          break;
        case Reaction::Login:
          showErrorTip(*this, std::string(entry.message));
          showLoginVC(false);
          break;
        case Reaction::Activity:
          showActivity();
          break;
        case Reaction::BindPhone:
          showBindPhone();
          break;
      }
      // Leaves after the first match; without it the loop would go on and the fallback tip would
      // follow the right one.
      return;
    }
  }
  showErrorTip(*this, kFallbackMessage);
}

// Turns the number into text for the table, so -1004 is looked up as "-1004". The explicit
// optional selects the overload above.
void VZBaseVC::didNetworkError(const kit::Error& error) {
  didNetworkError(std::optional<std::string>(std::to_string(error.code)));
}

void VZBaseVC::showActivity() {
  showAccountPrompt("进行此操作时，请先激活您的账号哦~");
}

// Differs from showActivity in the wording of the message only; both lead to the same prompt and
// the same activation screen.
void VZBaseVC::showBindPhone() {
  showAccountPrompt("进行此操作时，请先激活您的账号哦!~");
}

// Offers to put the matter off or to bind a phone. The first button carries no action; the second
// presents the activation screen from this screen's navigation controller, and without such a
// controller nothing is presented.
void VZBaseVC::showAccountPrompt(const std::string& message) {
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle("您的账号还没有激活", message, {}, std::nullopt, {});
  alert->addButtonWithTitle("稍侯再说", kit::AlertActionStyle::Cancel);
  // The alert can outlast the screen, so the action is tied to a weak reference and not to a bare
  // pointer.
  alert->addButtonWithTitle("绑定手机", kit::AlertActionStyle::Default, kit::guard(weakSelf<VZBaseVC>(), [this] {
                              auto nav = VZRoutes::activation();
                              if (auto own = navigationController()) own->presentViewController(nav, true);
                            }));
  alert->show();
}

void VZBaseVC::showNoNetTip() {
  showErrorTip(*this, kNoNetwork);
}

// Sorts location errors into two tips: codes 0 and 2 are reported as a missing network, 1 and 3 to
// 17 as a failed location that the settings can cure. Other codes, such as 18 or -1, and a missing
// error show nothing.
void VZBaseVC::showLocationError(const std::optional<kit::Error>& error) {
  if (!error) return;
  auto code = error->code;
  if (code == 0 || code == 2) {
    showNoNetTip();
  } else if (code == 1 || (code >= 3 && code <= 17)) {
    showErrorTip(*this, kLocationFailed);
  }
}
