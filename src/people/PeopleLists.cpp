/*
 * Puts the network check before a list's request, so `send` never runs when that check fails.
 */
#include "people/PeopleLists.h"

#include "ui/base/VZTableBaseVC.h"

namespace peoplelists {

void sendWhenOnline(VZTableBaseVC& list, bool isHeader, const std::function<void()>& send) {
  if (!list.checkNetWork()) {
    list.showNoNetTip();
    list.loadDataFailWithHeader(isHeader);
    return;
  }
  send();
}

}  // namespace peoplelists
