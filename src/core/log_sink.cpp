/*
 * Keeps two bounded queues of log lines, admits lines by the configured switches and ages them as
 * the overlay draws. SetSwitches stores the switches under the mutex, where the pushes read them,
 * and also as atomics for the checks made without a lock. A push stores its line under the mutex
 * and calls the listeners after releasing it, while DrawPass lays out the rows and runs the lines'
 * time under that same mutex. Listeners have a separate lock and are called from a snapshot of
 * their list.
 */
#include "core/log_sink.h"

namespace quor {

namespace {

LogString MakeLine(std::string text, eLogLevel level) {
    LogString line;
    line.log = std::move(text);
    line.alpha = 1.0f;
    switch (level) {
        case eLogLevel::Level1:
            line.m_color = {1.0f, 0.0f, 0.0f, 1.0f};
            line.duration = 50.0f;
            break;
        case eLogLevel::Level2:
            line.m_color = {0.5f, 0.5f, 0.5f, 1.0f};
            line.duration = 50.0f;
            break;
        default:
            line.m_color = {1.0f, 1.0f, 1.0f, 1.0f};
            line.duration = 10.0f;
            break;
    }
    return line;
}

// Advances one line after it was drawn; false when it has faded out.
bool RunTime(LogString& line, float dt) {
    // The pass that uses up the duration still keeps full opacity; fading starts with the next
    // one. With dt 0.5, a duration of 0.2 becomes -0.3, then alpha goes from 1 to 0.5 and then to
    // 0, which returns false.
    if (line.duration > 0.0f) {
        line.duration -= dt;
        return true;
    }
    if (line.duration == -1.0f) return true;
    line.alpha -= dt;
    return line.alpha > 0.0f;
}

}  // namespace

LogSink& LogSink::Instance() {
    static LogSink sink;
    return sink;
}

// Bit 0 is configured, bit 1 pushLog, bits 2 to 9 the level and bits 10 to 17 the category. Both
// flags set with level 2 and category 1 give 1 + 2 + 8 + 1024 = 1035. A negative value becomes a
// huge unsigned one and so ends as kUnpacked too.
std::uint32_t LogSink::Packed(const Switches& s) {
    const auto level = static_cast<std::uint32_t>(s.logLevel);
    const auto special = static_cast<std::uint32_t>(s.specialLog);
    if (level > 0xFFu || special > 0xFFu) return kUnpacked;
    return (s.configured ? 1u : 0u) | (s.pushLog ? 2u : 0u) | level << 2 | special << 10;
}

void LogSink::SetSwitches(const Switches& s) {
    const std::uint32_t packed = Packed(s);
    // kUnpacked must not take this shortcut, since different switches can share it.
    if (packed != kUnpacked && packed_.load(std::memory_order_acquire) == packed) return;
    std::lock_guard lock(mutex_);
    switches_ = s;
    packed_.store(packed, std::memory_order_release);
    const bool on = s.configured && s.pushLog;
    // Relaxed order is enough because these two are only hints: the pushes test switches_ again
    // under the lock, so a stale value costs a line built in vain or one skipped.
    threshold_.store(on ? static_cast<int>(s.logLevel) : -1, std::memory_order_relaxed);
    special_on_.store(on ? static_cast<int>(s.specialLog) : -1, std::memory_order_relaxed);
}

LogSink::Switches LogSink::GetSwitches() const {
    std::lock_guard lock(mutex_);
    return switches_;
}

bool LogSink::Push(std::string text, eLogLevel level) {
    std::string copy;
    {
        std::lock_guard lock(mutex_);
        if (!switches_.configured || !switches_.pushLog) return false;
        if (static_cast<int>(switches_.logLevel) < static_cast<int>(level)) return false;
        while (lines_.size() >= kMaxLines) lines_.pop_front();
        LogString line = MakeLine(std::move(text), level);
        const size_t length = DisplayLength(line.log);
        lines_.push_back({std::move(line), length});
        // Copied under the lock, because once it is released another thread may evict the stored
        // line while the listeners still read the text.
        copy = lines_.back().line.log;
    }
    Notify(copy, level, eSpecialLog::None);
    return true;
}

bool LogSink::PushSpecial(std::string text, eSpecialLog category) {
    std::string copy;
    {
        std::lock_guard lock(mutex_);
        if (!switches_.configured || !switches_.pushLog) return false;
        // Categories match by equality, not by rank as levels do: just the configured one gets in.
        if (category != switches_.specialLog) return false;
        while (special_.size() >= kMaxSpecialLines) special_.pop_front();
        LogString line;
        line.log = std::move(text);
        line.m_color = {1.0f, 0.92156863f, 0.015686275f, 1.0f};
        line.duration = 10.0f;
        line.alpha = 1.0f;
        special_.push_back(std::move(line));
        copy = special_.back().log;
    }
    Notify(copy, eLogLevel::None, category);
    return true;
}

std::vector<LogString> LogSink::Lines() const {
    std::lock_guard lock(mutex_);
    std::vector<LogString> out;
    out.reserve(lines_.size());
    for (const StoredLine& s : lines_) out.push_back(s.line);
    return out;
}

std::vector<LogString> LogSink::SpecialLines() const {
    std::lock_guard lock(mutex_);
    return {special_.begin(), special_.end()};
}

void LogSink::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
    special_.clear();
}

std::vector<LogSink::Row> LogSink::DrawPass(float dt, float rowWidth, float rowHeight, float fontSize) {
    std::vector<Row> rows;
    DrawPass(dt, rowWidth, rowHeight, fontSize, rows);
    return rows;
}

void LogSink::DrawPass(float dt, float rowWidth, float rowHeight, float fontSize, std::vector<Row>& rows) {
    // The rows are written over the previous pass's, whose texts keep their room.
    std::size_t n = 0;
    const auto put = [&](float y, const LogString& line, bool special) {
        if (n == rows.size()) rows.emplace_back();
        Row& r = rows[n++];
        r.x = 30.0f;
        r.y = y;
        r.width = rowWidth;
        r.height = rowHeight;
        r.color = {line.m_color.r, line.m_color.g, line.m_color.b, line.alpha};
        // Saves the copy when the same text stands in the same row as in the last pass.
        if (r.text != line.log) r.text = line.log;
        r.special = special;
    };
    std::lock_guard lock(mutex_);
    if (!switches_.configured || !switches_.pushLog) {
        rows.clear();
        return;
    }

    // Walked by iterator: a deque's index costs a division and two loads.
    int row = 0;
    for (auto it = lines_.begin(); it != lines_.end(); ++it) {
        LogString& line = it->line;
        put(60.0f + 20.0f * static_cast<float>(row), line, false);
        const float textWidth = static_cast<float>(it->length) * fontSize;
        // With a row 800 wide and font size 20, a line of 60 units measures 1200 and takes two
        // rows; one of 59 measures 1180 and takes one.
        row += textWidth >= rowWidth + 400.0f ? 2 : 1;
        if (!RunTime(line, dt)) {
            // Erasing invalidates the deque's iterators, so the walk stops here; the lines behind
            // this one are picked up by the next pass.
            lines_.erase(it);
            break;
        }
    }
    int specialRow = 0;
    for (auto it = special_.begin(); it != special_.end(); ++it, ++specialRow) {
        LogString& line = *it;
        put(200.0f + 20.0f * static_cast<float>(specialRow), line, true);
        if (!RunTime(line, dt)) {
            special_.erase(it);
            break;
        }
    }
    // Cuts off rows left from a previous pass that drew more.
    rows.resize(n);
}

int LogSink::AddListener(Listener listener) {
    std::lock_guard lock(listenerMutex_);
    // A published list is not modified; a changed copy replaces it, so a Notify walking its
    // snapshot is undisturbed by listeners coming and going.
    auto next = std::make_shared<std::vector<ListenerEntry>>(*listeners_);
    const int id = nextListenerId_++;
    next->push_back({id, std::move(listener)});
    listeners_ = std::move(next);
    return id;
}

// A Notify that took its snapshot earlier can still call the listener after this returns, so
// whatever the listener captured has to outlive that call.
void LogSink::RemoveListener(int id) {
    std::lock_guard lock(listenerMutex_);
    auto next = std::make_shared<std::vector<ListenerEntry>>();
    for (const auto& e : *listeners_)
        if (e.id != id) next->push_back(e);
    listeners_ = std::move(next);
}

void LogSink::Notify(std::string_view text, eLogLevel level, eSpecialLog special) {
    std::shared_ptr<const std::vector<ListenerEntry>> snapshot;
    {
        std::lock_guard lock(listenerMutex_);
        snapshot = listeners_;
    }
    for (const auto& e : *snapshot)
        if (e.fn) e.fn(text, level, special);
}

// An "a", a three-byte Hangul syllable and a four-byte emoji are 8 bytes and count 1 + 1 + 2 = 4.
size_t LogSink::DisplayLength(std::string_view utf8) {
    size_t units = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        units += c >= 0xF0 ? 2 : 1;        // a four-byte sequence is a surrogate pair
    }
    return units;
}

void PushLog(std::string text, eLogLevel level) { LogSink::Instance().Push(std::move(text), level); }

void PushSpecialLog(std::string text, eSpecialLog category) {
    LogSink::Instance().PushSpecial(std::move(text), category);
}

}  // namespace quor
