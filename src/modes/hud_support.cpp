/*
 * Null-tolerant helpers for HUD widgets: text is compared before it is written, and a texture path
 * is checked against the bundle before it replaces the current name.
 */
#include "modes/hud_support.h"

#include "engine/ui/label.h"
#include "engine/ui/texture.h"
#include "lobby/lobby_screen_support.h"

namespace quor::hud {

void SetText(engine::ui::Label* label, const std::string& text) {
    if (label && label->Text() != text) label->SetText(text);
}

void LoadUITexture(engine::ui::Texture* texture, const std::string& path) {
    if (!texture) return;
    texture->SetTextureName(lobbyscreens::TextureExists("ui", path) ? path : std::string());
}

}  // namespace quor::hud
