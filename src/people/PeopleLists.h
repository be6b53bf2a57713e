#pragma once

#include <functional>

class VZTableBaseVC;

// What the people lists share.
namespace peoplelists {

// Sends a page through `send` when the network can be reached; otherwise shows the no-network tip
// and ends the refresh that started (the rows and the page counter stay).
void sendWhenOnline(VZTableBaseVC& list, bool isHeader, const std::function<void()>& send);

}  // namespace peoplelists
