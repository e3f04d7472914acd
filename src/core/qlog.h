#pragma once

#include <fmt/format.h>

#include "core/log_sink.h"

// QLOG(Level2, "lost {}", host): formats with fmt and writes the line to the debug log from any
// thread. The first argument is an eLogLevel member name.
#define QLOG(level, ...) ::quor::PushLog(::fmt::format(__VA_ARGS__), ::quor::eLogLevel::level)
// QLOG_SPECIAL(DamageInfo, "..."): a line of one special category.
#define QLOG_SPECIAL(category, ...) \
    ::quor::PushSpecialLog(::fmt::format(__VA_ARGS__), ::quor::eSpecialLog::category)
