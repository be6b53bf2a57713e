#include "order/VZOrderGoodsDetailShotVC.h"
