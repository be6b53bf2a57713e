#pragma once

#include <memory>

#include "kit/Forward.h"

// The account screens other areas open (src/account/VZAccountRoutes.cpp).
namespace VZRoutes {
// The registration screen, presented, as the root of a navigation controller.
std::shared_ptr<kit::ViewController> registration();
// The account activation screen as the root of a navigation controller.
std::shared_ptr<kit::ViewController> activation();
// Binding a mobile number to the signed-in account (the activation screen with `isBinding`) as the
// root of a plain navigation controller.
std::shared_ptr<kit::ViewController> bindPhone();
// The account page "我的账号".
std::shared_ptr<kit::ViewController> accountPage();
}  // namespace VZRoutes
