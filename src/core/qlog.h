#pragma once

#include <fmt/format.h>

#include "core/log_sink.h"

// QLOG(Level2, "lost {}", host): formats with fmt and writes the line to the debug log from any
// thread. The first argument is an eLogLevel member name. A line the log would not store (its
// level above the configured one, the log off) is not formatted at all.
#define QLOG(level, ...)                                                           \
    do {                                                                           \
        if (::quor::LogSink::Instance().Accepts(::quor::eLogLevel::level))         \
            ::quor::PushLog(::fmt::format(__VA_ARGS__), ::quor::eLogLevel::level); \
    } while (0)
// QLOG_SPECIAL(DamageInfo, "..."): a line of one special category (formatted only when stored).
#define QLOG_SPECIAL(category, ...)                                                            \
    do {                                                                                       \
        if (::quor::LogSink::Instance().AcceptsSpecial(::quor::eSpecialLog::category))         \
            ::quor::PushSpecialLog(::fmt::format(__VA_ARGS__), ::quor::eSpecialLog::category); \
    } while (0)
