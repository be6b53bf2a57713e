#pragma once

#include "ui/VZTableBaseVC.h"

// The Find tab screen, a list with pull-to-refresh and load-more. The picture feeds complete
// it; the shell creates it with initWithShowBackButton(false, true, true).
class VZFindVC : public VZTableBaseVC {};
