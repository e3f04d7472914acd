#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/config_types.h"
#include "core/log_string.h"

namespace quor {

// The store of the debug log: one per process, safe to push to from any thread. It never
// creates scene objects; the on-screen log object (CharacterStatusGui) only draws from it.
class LogSink {
public:
    static constexpr size_t kMaxLines = 20;
    static constexpr size_t kMaxSpecialLines = 15;

    // The configuration switches that decide what is stored. Until the app manager has a
    // configuration (configured false) nothing is stored.
    struct Switches {
        bool configured = false;
        bool pushLog = false;
        eLogLevel logLevel = eLogLevel::Level1;
        eSpecialLog specialLog = eSpecialLog::None;
    };

    // One drawn row of an overlay pass.
    struct Row {
        float x = 0, y = 0, width = 0, height = 0;
        LogString::Color color;  // colour of the line with its current alpha
        std::string text;
        bool special = false;
    };

    // Called, on the pushing thread and outside the store's lock, for every stored line;
    // special is None for a normal line. A listener must not push to the log itself.
    using Listener = std::function<void(std::string_view text, eLogLevel level, eSpecialLog special)>;

    static LogSink& Instance();

    LogSink() = default;
    LogSink(const LogSink&) = delete;
    LogSink& operator=(const LogSink&) = delete;

    void SetSwitches(const Switches& s);
    Switches GetSwitches() const;

    // Whether a line of that level (of that special category) would be stored now: a cheap check
    // without the lock, so callers can skip building a line that would be dropped.
    bool Accepts(eLogLevel level) const {
        return static_cast<int>(level) <= threshold_.load(std::memory_order_relaxed);
    }
    bool AcceptsSpecial(eSpecialLog category) const {
        return static_cast<int>(category) == special_on_.load(std::memory_order_relaxed);
    }

    // Stores a line when the switches allow it; returns whether it was stored.
    bool Push(std::string text, eLogLevel level);
    bool PushSpecial(std::string text, eSpecialLog category);

    std::vector<LogString> Lines() const;
    std::vector<LogString> SpecialLines() const;
    void Clear();

    // One drawing pass: lays the lines out (normal lines from y 60, special lines from y 200,
    // x 30, 20 pixels a row, a long line taking two rows) and runs their time by dt: a line
    // counts down its duration, then fades; a line faded out is removed and ends that list's
    // walk. Nothing is drawn or aged while PushLog is off.
    std::vector<Row> DrawPass(float dt, float rowWidth, float rowHeight, float fontSize);
    // The same pass written into `rows` (what it held is replaced; its texts' room is reused).
    void DrawPass(float dt, float rowWidth, float rowHeight, float fontSize, std::vector<Row>& rows);

    int AddListener(Listener listener);
    void RemoveListener(int id);

    // The length of a text as the overlay counts it (UTF-16 code units).
    static size_t DisplayLength(std::string_view utf8);

private:
    void Notify(std::string_view text, eLogLevel level, eSpecialLog special);

    mutable std::mutex mutex_;
    Switches switches_;
    // The switches as the lock-free checks read them: the highest level stored (-1: nothing) and
    // the special category stored (-1: none).
    std::atomic<int> threshold_{-1};
    std::atomic<int> special_on_{-1};
    // The stored switches packed into one word (kUnpacked for values that do not fit), so that
    // setting the switches they already are (the app manager and the overlay do, every frame)
    // takes no lock.
    static constexpr std::uint32_t kUnpacked = 0xFFFFFFFFu;
    static std::uint32_t Packed(const Switches& s);
    std::atomic<std::uint32_t> packed_{Packed(Switches{})};
    // A normal line with its display length, counted once when stored.
    struct StoredLine {
        LogString line;
        size_t length = 0;
    };
    std::deque<StoredLine> lines_;
    std::deque<LogString> special_;

    struct ListenerEntry {
        int id;
        Listener fn;
    };
    mutable std::mutex listenerMutex_;
    std::shared_ptr<const std::vector<ListenerEntry>> listeners_ =
        std::make_shared<std::vector<ListenerEntry>>();
    int nextListenerId_ = 1;
};

// Writes a line to the debug log from any thread (stored when the configuration allows it).
void PushLog(std::string text, eLogLevel level);
void PushSpecialLog(std::string text, eSpecialLog category);

}  // namespace quor
