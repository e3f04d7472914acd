/*
 * Scans label text from left to right and either splits it into styled runs or drops the tags.
 * ParseMarkup and StripMarkup both ask ReadTag at each '[', so they agree on what counts as a tag.
 * ReadTag leaves the colour forms to ParseHexColor, and a bracket it rejects is kept as ordinary
 * text.
 */
#include "engine/ui/markup.h"

#include <cstdint>
#include <optional>

namespace engine::ui {
namespace {

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// Reads two digits per channel. With six digits the alpha keeps its preset 255, so "ff8000" gives
// 255, 128, 0, 255. One bad digit rejects the whole string.
std::optional<Color> ParseHexColor(std::string_view hex) {
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        auto hi = HexDigit(hex[i]);
        auto lo = HexDigit(hex[i + 1]);
        if (!hi || !lo) return std::nullopt;
        bytes[i / 2] = static_cast<std::uint8_t>(*hi * 16 + *lo);
    }
    return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

enum class TagKind { ColorPush, ColorPop, BoldOn, BoldOff };

struct Tag {
    TagKind kind;
    Color color;
    std::size_t length;  // bytes including the brackets
};

// Reads a tag starting at text[pos] == '['.
std::optional<Tag> ReadTag(std::string_view text, std::size_t pos) {
    // The first ']' ends the candidate. In "[[b]" the body read at the first '[' is "[b", which is
    // no tag, so that bracket stays text and the scan finds "[b]" one character later.
    std::size_t close = text.find(']', pos + 1);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view body = text.substr(pos + 1, close - pos - 1);
    std::size_t len = close - pos + 1;
    if (body == "-") return Tag{TagKind::ColorPop, {}, len};
    if (body == "b") return Tag{TagKind::BoldOn, {}, len};
    if (body == "/b") return Tag{TagKind::BoldOff, {}, len};
    if (auto c = ParseHexColor(body)) return Tag{TagKind::ColorPush, *c, len};
    return std::nullopt;
}

}  // namespace

std::vector<TextRun> ParseMarkup(std::string_view text, Color base) {
    std::vector<TextRun> runs;
    // The base colour sits at the bottom of the stack and is never popped, so colors.back() is
    // valid throughout.
    std::vector<Color> colors{base};
    bool bold = false;
    std::string pending;

    // Moves the collected text into a run with the current look. Comparing with the last run
    // merges text around tags that changed nothing: "a[b][/b]b" gives one run, "ab".
    auto flush = [&] {
        if (pending.empty()) return;
        if (!runs.empty() && runs.back().color == colors.back() && runs.back().bold == bold) {
            runs.back().text += pending;
        } else {
            runs.push_back({pending, colors.back(), bold});
        }
        pending.clear();
    };

    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '[') {
            if (auto tag = ReadTag(text, i)) {
                // The collected text belongs to the look before this tag, so it must be flushed
                // before the switch changes colour or bold.
                flush();
                switch (tag->kind) {
                    case TagKind::ColorPush:
                        colors.push_back(tag->color);
                        break;
                    case TagKind::ColorPop:
                        if (colors.size() > 1) colors.pop_back();
                        break;
                    case TagKind::BoldOn:
                        // Bold is a flag, not a depth: after "[b][b]" a single "[/b]" turns it
                        // off.
                        bold = true;
                        break;
                    case TagKind::BoldOff:
                        bold = false;
                        break;
                }
                i += tag->length;
                continue;
            }
        }
        pending += text[i];
        ++i;
    }
    flush();
    return runs;
}

std::string StripMarkup(std::string_view text) {
    // The runs' texts joined: every character that is not part of a tag, in order.
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '[')
            if (auto tag = ReadTag(text, i)) {
                i += tag->length;
                continue;
            }
        out += text[i];
        ++i;
    }
    return out;
}

}  // namespace engine::ui
