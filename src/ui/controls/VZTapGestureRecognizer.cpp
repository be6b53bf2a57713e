#include "ui/controls/VZTapGestureRecognizer.h"
