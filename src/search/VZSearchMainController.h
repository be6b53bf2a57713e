#pragma once

#include "ui/base/VZBaseSearchCtl.h"

// The main search page.
class VZSearchMainController : public VZBaseSearchCtl {};
