#pragma once

#include "search/VZBaseSearchCtl.h"

// The main search page.
class VZSearchMainController : public VZBaseSearchCtl {};
