#include "ui/VZTapGestureRecognizer.h"
