/*
 * Plays numbered textures on a widget. OnBegin finds the widget and shows the start frame, and
 * OnFrame adds up clock time until the next frame is due. Both draw through Show, which clears the
 * texture when the loader does not find the path.
 */
#include "core/ui/f_texture_animation.h"

#include "core/resource_mgr.h"
#include "engine/format.h"
#include "engine/object.h"
#include "engine/ui/texture.h"
#include "engine/world.h"

namespace quor {
namespace {

FTextureAnimation::TextureLoader& Loader() {
    static FTextureAnimation::TextureLoader loader;
    return loader;
}

bool LoadTexture(const std::string& bundle, const std::string& path) {
    if (Loader()) return Loader()(bundle, path);
    ResourceMgr* mgr = ResourceMgr::Instance();
    AssetPtr asset = mgr ? mgr->LoadFromAssetBundle(bundle, path) : nullptr;
    return asset && asset->texture();
}

}  // namespace

void FTextureAnimation::SetTextureLoader(TextureLoader loader) { Loader() = std::move(loader); }

std::string FTextureAnimation::FramePath(int index) const {
    // With kPath "a/" and kExt "png", index 7 gives "a/07.png".
    return kPath + engine::Format("{0:00}.", index) + kExt;
}

void FTextureAnimation::Show() {
    engine::ui::Texture* tex = texture_.Get();
    if (!tex) return;
    const std::string path = FramePath(_index);
    tex->SetTextureName(LoadTexture(kBundle, path) ? path : std::string());
}

void FTextureAnimation::OnBegin() {
    texture_ = GetComponent<engine::ui::Texture>();
    _index = kStartNum;
    _time = 0.0f;
    Show();
}

void FTextureAnimation::OnFrame() {
    _time += world().clock().DeltaSeconds();
    if (_time < kTime) return;
    // With kTextureNum 4 and a start at 0 the order is 0, 1, 2, 3, 1, 2, 3.
    _index = _index + 1 >= kTextureNum ? 1 : _index + 1;
    // Surplus time is dropped, so a long frame still advances one texture.
    _time = 0.0f;
    Show();
}

}  // namespace quor
