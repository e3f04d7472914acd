#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/audio.h"
#include "engine/bytes.h"
#include "engine/expected.h"

namespace engine {

// What an asset entry holds, decided by its file extension (case-insensitive):
//   .asset            data asset, JSON
//   .txt .json .bytes .csv .xml   text asset
//   .tpl              object template (JSON: {"builder": name, "params": any}, both optional)
//   .wav .ogg .mp3 .clip          audio clip metadata (JSON, see AudioClip::FromJson)
//   .png .jpg .jpeg .tga .tex     texture (a PNG file, or JSON {"width": w, "height": h})
//   .mixer            audio mixer (JSON, see AudioMixer::FromJson)
//   anything else     raw bytes
enum class AssetKind { Binary, Data, Text, Template, AudioClip, Texture, Mixer };

// The file extension of object templates.
inline constexpr std::string_view kTemplateExtension = ".tpl";

AssetKind AssetKindOf(std::string_view name);
const char* AssetKindName(AssetKind kind);
// The name under which an asset is looked up: the last "/" component, lower-cased.
std::string AssetKeyOf(std::string_view path);
// The last "/" component without its extension, case kept ("UI/Click.wav" -> "Click").
std::string AssetStemOf(std::string_view path);

struct TemplateInfo {
    std::string name;       // the entry's stem
    std::string builder;    // the registered builder to run; the stem when not given
    nlohmann::json params;  // null when not given
};

struct TextureInfo {
    std::string name;
    int width = 0;
    int height = 0;
};

// Parsers shared by bundles and built-in resources; `name` is the entry's path, used for the
// object's name and in errors.
Expected<nlohmann::json> ParseDataAsset(std::string_view name, ByteView bytes);
Expected<TemplateInfo> ParseTemplate(std::string_view name, ByteView bytes);
Expected<AudioClip> ParseAudioClip(std::string_view name, ByteView bytes);
Expected<TextureInfo> ParseTexture(std::string_view name, ByteView bytes);
Expected<AudioMixer> ParseMixer(std::string_view name, ByteView bytes);

}  // namespace engine
