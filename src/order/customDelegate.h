#pragma once

// The order and group-deal blocks' delegate protocol, shared with the red-packet block.
#include "ui/controls/customDelegate.h"
