#include "goods/VZOrderGoodsDetailVC.h"
