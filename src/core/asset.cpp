/*
 * Turns raw bytes into a shared, read-only asset by branching on the declared kind: text and
 * binary content is copied as it is, while the other kinds go through an engine parser whose error
 * is handed back to the caller.
 */
#include "core/asset.h"

namespace quor {

engine::Expected<AssetPtr> Asset::FromBytes(std::string name, engine::AssetKind kind,
                                            engine::ByteView bytes) {
    using R = engine::Expected<AssetPtr>;
    using engine::AssetKind;
    // make_shared would not compile here, because the default constructor is private and open only
    // to members such as this one.
    std::shared_ptr<Asset> a(new Asset());
    a->kind_ = kind;
    switch (kind) {
        case AssetKind::Text:
            a->text_ = std::string(engine::AsText(bytes));
            break;
        case AssetKind::Data: {
            auto j = engine::ParseDataAsset(name, bytes);
            if (!j) return R::Fail(j.error());
            // The source text is kept beside the parsed value, so text() and data() both answer
            // for this kind.
            a->text_ = std::string(engine::AsText(bytes));
            a->content_ = std::move(*j);
            break;
        }
        case AssetKind::Template: {
            auto t = engine::ParseTemplate(name, bytes);
            if (!t) return R::Fail(t.error());
            a->text_ = std::string(engine::AsText(bytes));
            a->content_ = std::move(*t);
            break;
        }
        case AssetKind::AudioClip: {
            auto c = engine::ParseAudioClip(name, bytes);
            if (!c) return R::Fail(c.error());
            a->content_ = std::move(*c);
            break;
        }
        case AssetKind::Texture: {
            auto t = engine::ParseTexture(name, bytes);
            if (!t) return R::Fail(t.error());
            a->content_ = std::move(*t);
            break;
        }
        case AssetKind::Mixer: {
            auto m = engine::ParseMixer(name, bytes);
            if (!m) return R::Fail(m.error());
            a->content_ = std::move(*m);
            break;
        }
        case AssetKind::Binary:
            a->bytes_.assign(bytes.begin(), bytes.end());
            break;
    }
    // Moved only now, since the parsers above still need the name for their errors.
    a->name_ = std::move(name);
    return AssetPtr(std::move(a));
}

}  // namespace quor
