#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/asset_data.h"
#include "engine/audio.h"
#include "engine/bytes.h"
#include "engine/expected.h"

namespace quor {

// One loaded asset, from a bundle or from the built-in resources, decoded by its kind. Shared
// read-only: whoever holds it keeps it alive, also after its bundle is unloaded.
class Asset {
public:
    // Decodes `bytes` as an asset of `kind`; `name` is the stored path (used in errors and as the
    // asset's name). A malformed data asset, template, clip, texture or mixer is an error.
    static engine::Expected<std::shared_ptr<const Asset>> FromBytes(std::string name, engine::AssetKind kind,
                                                                    engine::ByteView bytes);

    const std::string& name() const { return name_; }
    engine::AssetKind kind() const { return kind_; }

    // The file's text, for text, data and template assets; empty for the others.
    const std::string& text() const { return text_; }
    // The decoded content of each kind; nullptr for an asset of another kind.
    const nlohmann::json* data() const { return std::get_if<nlohmann::json>(&content_); }
    const engine::TemplateInfo* templateInfo() const { return std::get_if<engine::TemplateInfo>(&content_); }
    const engine::AudioClip* audioClip() const { return std::get_if<engine::AudioClip>(&content_); }
    const engine::TextureInfo* texture() const { return std::get_if<engine::TextureInfo>(&content_); }
    const engine::AudioMixer* mixer() const { return std::get_if<engine::AudioMixer>(&content_); }
    // The raw bytes of a binary asset; empty for the others.
    const engine::Bytes& bytes() const { return bytes_; }

private:
    Asset() = default;

    std::string name_;
    engine::AssetKind kind_ = engine::AssetKind::Binary;
    std::string text_;
    engine::Bytes bytes_;
    std::variant<std::monostate, nlohmann::json, engine::TemplateInfo, engine::AudioClip, engine::TextureInfo,
                 engine::AudioMixer>
        content_;
};

using AssetPtr = std::shared_ptr<const Asset>;

}  // namespace quor
