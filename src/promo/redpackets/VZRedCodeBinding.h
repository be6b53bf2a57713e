#pragma once

#include <memory>
#include <string>

class VZBaseVC;
class VZCustomTextFieldAlterViewDelegate;

// What the two red-packet pages do alike before they bind a red packet's exchange code.
namespace vzredcode {

// Without a network "当前没有网络,请检查您的网络"; without a signed-in user "您还没有登录呢,请您登录!~"
// and the login; otherwise the dialog "绑定红包兑换码", which reports the typed code to `delegate`.
void askForCode(VZBaseVC& screen, std::weak_ptr<VZCustomTextFieldAlterViewDelegate> delegate);

// Whether the typed code may be sent: a signed-in user (otherwise "亲，您还没有登录呢!" and the
// login) and a code (otherwise "请输入红包兑换码!~").
bool maySend(VZBaseVC& screen, const std::string& code);

}  // namespace vzredcode
