#pragma once

#include <string_view>

// The instant that many seconds after 1970 UTC that the text's leading number gives (leading
// blanks skipped; 0 when the text holds no number). Read as a double: whole seconds stay exact.
double date(std::string_view text);
