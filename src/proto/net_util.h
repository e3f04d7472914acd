#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "proto/msg_header.h"
#include "proto/wire_reader.h"
#include "proto/wire_writer.h"

namespace quor {

// Conversions between wire records and bytes.
class NetUtil {
public:
    // A message record with Header.Size set to its wire size and Code to its own code.
    template <class T>
    static T NewMessage() {
        T msg{};
        msg.Header.Size = static_cast<std::int32_t>(WireSize<T>);
        if constexpr (requires { T::kCode; }) msg.Code = static_cast<std::int32_t>(T::kCode);
        return msg;
    }

    // The record's packed image, exactly WireSize<T> bytes, its own Size field as it is. Fails
    // (nullopt, with the reason in *why) when a text field holds a text that did not fit.
    template <class T>
    static std::optional<std::vector<std::uint8_t>> StructureToPtr(const T& record,
                                                                   std::string* why = nullptr) {
        std::vector<std::uint8_t> out(WireSize<T>);
        WireWriter w(out);
        if (!w.Write(record)) return Failed<std::vector<std::uint8_t>>(w.error(), why);
        return out;
    }

    // Reads record T from the start of bytes; the bytes after it are ignored. Fails when bytes is
    // shorter than the record.
    template <class T>
    static std::optional<T> PtrToStructure(std::span<const std::uint8_t> bytes, std::string* why = nullptr) {
        T record{};
        WireReader r(bytes);
        if (!r.Read(record)) return Failed<T>(r.error(), why);
        return record;
    }

    // A whole plain frame: the record followed by its runs (each a sub-record, a fixed array, a
    // text, an integer or a std::vector of sub-records), with Size set to the frame's length.
    template <class T, class... Runs>
    static std::optional<std::vector<std::uint8_t>> BuildFrame(const T& record, const Runs&... runs) {
        return BuildFrameOr(nullptr, record, runs...);
    }
    template <class T, class... Runs>
    static std::optional<std::vector<std::uint8_t>> BuildFrameOr(std::string* why, const T& record,
                                                                 const Runs&... runs) {
        std::size_t total = WireSize<T>;
        bool overflow = false;
        ((overflow = overflow || __builtin_add_overflow(total, RunBytes(runs), &total)), ...);
        if (overflow) return Failed<std::vector<std::uint8_t>>("the frame's runs are too large to hold", why);
        std::vector<std::uint8_t> out(total);
        WireWriter w(out);
        w.Write(record);
        (WritePart(w, runs), ...);
        if (w.FinishFrame() == 0) return Failed<std::vector<std::uint8_t>>(w.error(), why);
        return out;
    }

    // The Size and Code that classify a plain frame; nullopt when it is shorter than 8 bytes.
    static std::optional<MSG_CODE> ReadCode(std::span<const std::uint8_t> frame) {
        return PtrToStructure<MSG_CODE>(frame);
    }

    // The whole byte array as UTF-16LE, trailing zero units kept (a 22-byte field always gives 11
    // units). A last odd byte becomes U+FFFD.
    static std::u16string StringConvert(std::span<const std::uint8_t> bytes);

    // XORs the first size bytes with a repeating 3-byte pattern (never past the end of bytes).
    static void BuxConvert(std::span<std::uint8_t> bytes, int size);

private:
    template <class R>
    static std::optional<R> Failed(const std::string& error, std::string* why) {
        if (why) *why = error;
        return std::nullopt;
    }
    template <class R>
    static constexpr std::size_t RunBytes(const R& run) {
        if constexpr (requires {
                          run.size();
                          typename R::allocator_type;
                      }) {
            // Saturates: a run too large to count can never be written, and is refused.
            std::size_t bytes = 0;
            if (__builtin_mul_overflow(run.size(), WireSize<typename R::value_type>, &bytes))
                return static_cast<std::size_t>(-1);
            return bytes;
        } else {
            return WireSize<R>;
        }
    }
    template <class R>
    static void WritePart(WireWriter& w, const R& run) {
        if constexpr (requires { typename R::allocator_type; }) {
            w.WriteRun(run);
        } else {
            w.Write(run);
        }
    }
};

}  // namespace quor
