/*
 * Builds the small parts that the game-mode screens share. Each part is a named child object under
 * a given parent with a component on it, and the component is returned so that the caller can
 * adjust it or store it in a panel's field. The names form the paths listed with the templates, so
 * renaming a child changes those paths.
 */
#include "modes/mode_screen_builder.h"

#include <utility>

#include "engine/object.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"
#include "engine/world.h"

namespace quor::modebuild {

using engine::Object;
using engine::World;
namespace ui = engine::ui;

ui::Sprite* AddSprite(World& w, Object* parent, const std::string& name, const std::string& sprite, float x,
                      float y) {
    auto* s = Child(w, parent, name, x, y)->AddComponent<ui::Sprite>();
    // Size, depth and atlas are starting values; a caller may change them on the returned sprite,
    // as the raid gauges do with the type.
    s->SetSize(100.0f, 100.0f);
    s->SetDepth(2);
    s->SetAtlasName("Lobby");
    s->SetSpriteName(sprite);
    return s;
}

ui::Texture* AddTexture(World& w, Object* parent, const std::string& name, float x, float y) {
    auto* t = Child(w, parent, name, x, y)->AddComponent<ui::Texture>();
    t->SetSize(80.0f, 80.0f);
    t->SetDepth(3);
    // No texture name is set here, so choosing the picture is left to the caller.
    return t;
}

TopMenuLabels AddTopMenu(World& w, Object* root) {
    Object* top = Child(w, Child(w, root, "Top", 0.0f, 330.0f), "Root");
    // The braces fill TopMenuLabels by position, so this order must follow the order of its
    // fields.
    return {AddLabel(w, top, "KeyTime", -200.0f), AddLabel(w, top, "RaidTicket", -50.0f),
            AddLabel(w, top, "StageCoin", 100.0f), AddLabel(w, top, "RaidCoin", 250.0f)};
}

void AddCornerButtons(World& w, Object* root, std::function<void()> back, std::function<void()> option,
                      std::function<void()> inven) {
    AddButton(w, Child(w, Child(w, root, "LT", -560.0f, 300.0f), "Root"), "BackBtn", std::move(back));
    Object* rt = Child(w, Child(w, root, "RT", 560.0f, 300.0f), "Root");
    AddButton(w, rt, "OptionBtn", std::move(option));
    AddButton(w, rt, "InvenBtn", std::move(inven), -120.0f);
}

std::string RowName(int index) {
    // Pads to two digits: 7 gives "Row07" and 12 gives "Row12". From 100 on the name simply grows
    // longer.
    return std::string("Row") + (index < 10 ? "0" : "") + std::to_string(index);
}

}  // namespace quor::modebuild
