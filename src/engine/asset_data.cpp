/*
 * Sorts assets by file extension, derives their lookup and display names, and turns raw bytes into
 * typed descriptions. The functions keep no state: each works only from the name and bytes it is
 * given. The parsers share one JSON step that reports bad input as a failed Expected instead of
 * throwing, then check the fields themselves or hand the document to the target type's FromJson.
 * Textures can also be described by a PNG header, and templates by a blank file.
 */
#include "engine/asset_data.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Only '/' separates components. The result is a view into `path`, and is empty when the path ends
// in a slash.
std::string_view LastComponent(std::string_view path) {
    auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Cutting to the last component first keeps a dot in a directory name out of it: "UI/Icon.PNG"
// gives ".png", and "v1.2/readme" gives an empty string.
std::string Extension(std::string_view path) {
    auto last = LastComponent(path);
    auto dot = last.find_last_of('.');
    return dot == std::string_view::npos ? std::string() : Lower(last.substr(dot));
}

Expected<nlohmann::json> ParseJson(std::string_view what, std::string_view name, ByteView bytes) {
    // The last argument turns exceptions off, so malformed text yields a discarded value, tested
    // below.
    auto j = nlohmann::json::parse(AsText(bytes), nullptr, false);
    if (j.is_discarded())
        return Expected<nlohmann::json>::Fail(std::string(what) + " " + std::string(name) + ": invalid JSON");
    return j;
}

}  // namespace

// The extension is already lower-cased, so the constants compared with it must be lower case and
// include the dot. An unknown or absent extension falls through to Binary.
AssetKind AssetKindOf(std::string_view name) {
    const std::string ext = Extension(name);
    if (ext == ".asset") return AssetKind::Data;
    if (ext == ".txt" || ext == ".json" || ext == ".bytes" || ext == ".csv" || ext == ".xml")
        return AssetKind::Text;
    if (ext == kTemplateExtension) return AssetKind::Template;
    if (ext == ".wav" || ext == ".ogg" || ext == ".mp3" || ext == ".clip") return AssetKind::AudioClip;
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".tga" || ext == ".tex")
        return AssetKind::Texture;
    if (ext == ".mixer") return AssetKind::Mixer;
    return AssetKind::Binary;
}

const char* AssetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Binary:
            return "binary";
        case AssetKind::Data:
            return "data";
        case AssetKind::Text:
            return "text";
        case AssetKind::Template:
            return "template";
        case AssetKind::AudioClip:
            return "audio clip";
        case AssetKind::Texture:
            return "texture";
        case AssetKind::Mixer:
            return "mixer";
    }
    // Reached only by a value outside the enumerators. Having no default case lets compilers warn
    // when a new kind lacks a name.
    return "binary";
}

// AssetBundle uses this both to build its index and to search it, so a change here affects both
// sides alike.
std::string AssetKeyOf(std::string_view path) { return Lower(LastComponent(path)); }

// Unlike the key, the stem keeps its case and loses only the last extension: "UI/Main.Menu.PNG"
// gives "Main.Menu".
std::string AssetStemOf(std::string_view path) {
    auto last = LastComponent(path);
    auto dot = last.find_last_of('.');
    return std::string(dot == std::string_view::npos ? last : last.substr(0, dot));
}

Expected<nlohmann::json> ParseDataAsset(std::string_view name, ByteView bytes) {
    return ParseJson("data asset", name, bytes);
}

Expected<TemplateInfo> ParseTemplate(std::string_view name, ByteView bytes) {
    TemplateInfo info;
    info.name = AssetStemOf(name);
    info.builder = info.name;
    // all_of is true for an empty range, so a zero-length file counts as blank too. Such a
    // template is valid and uses its stem as both name and builder.
    bool blank = std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t c) { return std::isspace(c); });
    if (blank) return info;
    auto j = ParseJson("template", name, bytes);
    if (!j) return Expected<TemplateInfo>::Fail(j.error());
    if (!j->is_object())
        return Expected<TemplateInfo>::Fail("template " + std::string(name) + ": not a JSON object");
    // A missing "builder" keeps the stem, but one that is present must be a non-empty string; null
    // is an error.
    if (auto b = j->find("builder"); b != j->end()) {
        if (!b->is_string() || b->get<std::string>().empty())
            return Expected<TemplateInfo>::Fail("template " + std::string(name) + ": bad \"builder\"");
        info.builder = b->get<std::string>();
    }
    // Copied as it is, whatever its JSON type, so a consumer can't assume an object.
    if (auto p = j->find("params"); p != j->end()) info.params = *p;
    return info;
}

Expected<AudioClip> ParseAudioClip(std::string_view name, ByteView bytes) {
    auto j = ParseJson("audio clip", name, bytes);
    if (!j) return Expected<AudioClip>::Fail(j.error());
    return AudioClip::FromJson(AssetStemOf(name), *j);
}

// The content, not the extension, picks the format: a PNG signature leads to the header, and
// anything else is read as JSON. Only name and dimensions are taken; no pixels are decoded.
Expected<TextureInfo> ParseTexture(std::string_view name, ByteView bytes) {
    using R = Expected<TextureInfo>;
    TextureInfo info;
    info.name = AssetStemOf(name);
    static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= 8 && std::equal(kPng, kPng + 8, bytes.begin())) {
        // Signature, then the IHDR chunk: length(4) "IHDR"(4) width(4) height(4), big-endian.
        if (bytes.size() < 24 || AsText(bytes.subspan(12, 4)) != "IHDR")
            return R::Fail("texture " + std::string(name) + ": truncated PNG header");
        auto be32 = [&](size_t at) {
            return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
                   (std::uint32_t(bytes[at + 2]) << 8) | std::uint32_t(bytes[at + 3]);
        };
        std::uint32_t w = be32(16), h = be32(20);
        // Each side must be 1 to 65,536, which also makes the casts to int lossless. The shifts
        // bind tighter than the comparisons.
        if (w == 0 || h == 0 || w > 1u << 16 || h > 1u << 16)
            return R::Fail("texture " + std::string(name) + ": bad PNG size");
        info.width = static_cast<int>(w);
        info.height = static_cast<int>(h);
        return info;
    }
    auto j = ParseJson("texture", name, bytes);
    if (!j) return R::Fail(j.error());
    // Returns 0 for a missing, non-integer or out-of-range value, which the caller takes as
    // failure. 512 is accepted, but 512.0 is not, being a floating-point number in JSON.
    auto dim = [&](const char* key) -> int {
        auto it = j->find(key);
        if (it == j->end() || !it->is_number_integer()) return 0;
        auto v = it->get<long long>();
        return v > 0 && v <= (1 << 16) ? static_cast<int>(v) : 0;
    };
    // The order matters: the object test guards the lookups, and each assignment stores its
    // dimension while testing it for 0.
    if (!j->is_object() || !(info.width = dim("width")) || !(info.height = dim("height")))
        return R::Fail("texture " + std::string(name) + ": needs positive \"width\" and \"height\"");
    return info;
}

// Only the JSON syntax is checked here; the meaning of the fields is left to AudioMixer::FromJson,
// whose error is passed on.
Expected<AudioMixer> ParseMixer(std::string_view name, ByteView bytes) {
    auto j = ParseJson("mixer", name, bytes);
    if (!j) return Expected<AudioMixer>::Fail(j.error());
    return AudioMixer::FromJson(AssetStemOf(name), *j);
}

}  // namespace engine
