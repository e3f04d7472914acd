#pragma once

#include <string>

#include "core/f_scene_singleton.h"
#include "engine/ref.h"

namespace engine {
class Camera;
class Object;
class World;
}  // namespace engine

namespace quor {

// The lobby's character stage: a render camera ("CharRenderCamera") drawing the current character
// for the lobby screens, a holder "Back" below the stage object with its turntable "CharRot", and
// the one class model standing on it, made for the current character's base class and dressed
// by its SwitchEquipment. A scene singleton of the lobby scene; while one exists, the item
// screens' stage seam and the game-server dispatcher re-dress and remake its model.
class LobbyCharRT : public FSceneSingleton<LobbyCharRT> {
public:
    static constexpr const char* kClassName = "LobbyCharRT";
    static constexpr const char* kBundle = "character";
    static constexpr const char* kCameraName = "CharRenderCamera";
    static constexpr const char* kBackName = "Back";
    static constexpr const char* kRotName = "CharRot";
    static constexpr const char* kTargetTexture = "CharRenderTexture";

    engine::Ref<engine::Object> _chargo;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Object> _back;

    // The class model's template path for a base class ("character/class_character/<Class>").
    static std::string TemplatePath(int baseClass);
    // The stage of the lobby scene: it when it exists; never makes one.
    static LobbyCharRT* Current();
    // Makes the stage objects of the lobby scene below `parent`: the stage object with "Back" and
    // "CharRot", and the render camera in front of it. Returns the stage.
    static LobbyCharRT* BuildStage(engine::World& world, engine::Object* parent = nullptr);

    // Points the item screens' stage seam and the game-server dispatcher's stage hooks at the
    // stage of the lobby scene (each call does nothing while there is none). A stage does this
    // itself when it is made; the composition root may do it at start-up.
    static void Install();

    void InitLobbyCharRT();
    void SetDefaultEquipment();
    void SetEquipment();
    void EnableCamera(bool value);
    void SetCameraBGColor(float r, float g, float b, float a);

    void OnCreate() override;
    void OnBegin() override;
};

}  // namespace quor
