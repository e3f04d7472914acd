/*
 * Routes console lines to one replaceable sink, or to the standard error without one.
 */
#include "core/console_log.h"

#include <cstdio>

namespace quor {

namespace {
// Built on first use, so static initialisers elsewhere can already log.
std::function<void(const std::string&)>& Sink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}
}  // namespace

void ConsoleLog(const std::string& line) {
    if (Sink()) {
        Sink()(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void SetConsoleSink(std::function<void(const std::string&)> sink) { Sink() = std::move(sink); }

}  // namespace quor
