#pragma once

// Always-on checks for programmer errors: a failed check names its file and line and stops.
namespace kit::detail {
[[noreturn]] void expectsFailed(const char* expr, const char* file, int line);
}

#define LQ_EXPECTS(cond) ((cond) ? static_cast<void>(0) : ::kit::detail::expectsFailed(#cond, __FILE__, __LINE__))
