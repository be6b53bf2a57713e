#pragma once

#include "ui/base/VZBaseVC.h"

// The message list (chat, comments, likes, system messages); it needs a signed-in user.
class VZUserMessageListVC : public VZBaseVC {};
