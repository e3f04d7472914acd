#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/ui/color.h"

namespace quor {

// The settings of the screen-building tool of the editor. The running client never reads them;
// they are kept as plain records with their defaults so that tool data can be carried along.

// The look of new widgets.
struct FGUICreate {
    enum class Type : int {
        None = -1,
        Object = 0,
        Page = 1,
        Label = 2,
        Sprite = 3,
        Texture = 4,
        Button = 5,
        Toggle = 6,
        TabButton = 7,
        List = 8,
        Slot = 9,
    };
    enum class Effect : int { None = 0, Shadow = 1, Outline = 2 };

    Type type = Type::None;
    // Labels.
    int labelWidth = 100;
    int labelHeight = 20;
    int fontSize = 16;
    std::string font;
    engine::ui::Color color = engine::ui::Color::White();
    Effect effectStyle = Effect::None;
    engine::ui::Color effectColor = engine::ui::Color::Black();
    glm::vec2 effectDistance{1.0f, 1.0f};
    bool gradient = false;
    engine::ui::Color gradientTop = engine::ui::Color::White();
    engine::ui::Color gradientBottom{0.7f, 0.7f, 0.7f, 1.0f};
    bool encoding = true;
    // Sprites and textures.
    std::string spriteAtlas;
    std::string spriteName;
    std::string texture;
    // Buttons: a new button's label gets a member marker when buttonLabelMember.
    std::string buttonAtlas;
    std::string buttonSprite;
    bool buttonLabelMember = true;
    // Toggles and tab buttons.
    std::string toggleAtlas;
    std::string toggleOnSprite;
    std::string toggleOffSprite;
    std::string tabAtlas;
    std::string tabOnSprite;
    std::string tabOffSprite;
};

// Where the tool writes what it makes.
struct FGUISetting {
    enum class Collider : int { BoxCollider = 0, BoxCollider2D = 1 };

    std::string templatePath;  // the made screen templates
    std::string codePath;      // their code
    Collider collider = Collider::BoxCollider;
    std::string font;
};

}  // namespace quor
