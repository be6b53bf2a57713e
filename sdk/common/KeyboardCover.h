#pragma once

#include <functional>
#include <memory>

#include "kit/Forward.h"

namespace keyboardcover {

// Follows the keyboard for a screen whose own bar rides on it: as the keyboard is about to show,
// `changed` runs with the height of `view` that it will cover, and with 0 as it is about to hide.
// The observations are made on the default notification centre under `observer`, so that
// removeObserver(observer) ends them; a view that is gone is not followed.
void follow(const void* observer, std::weak_ptr<kit::View> view, std::function<void(double covered)> changed);

}  // namespace keyboardcover
