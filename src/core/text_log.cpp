/*
 * Holds the process-wide switch and file name of the trace; the flag is atomic and the name is
 * copied in and out under a mutex, so threads can share both.
 */
#include "core/text_log.h"

#include <atomic>
#include <mutex>

namespace quor {

namespace {
std::atomic<bool> g_enable{false};
std::mutex g_nameMutex;
std::string g_fileName;
}  // namespace

bool TextLog::Enable() { return g_enable.load(); }
void TextLog::SetEnable(bool on) { g_enable.store(on); }

std::string TextLog::FileName() {
    std::lock_guard lock(g_nameMutex);
    return g_fileName;
}

void TextLog::SetFileName(std::string name) {
    std::lock_guard lock(g_nameMutex);
    g_fileName = std::move(name);
}

void TextLog::TextFileOut(std::string_view, bool) {}

}  // namespace quor
