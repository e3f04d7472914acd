#pragma once

namespace engine {
class SceneManager;
class World;
}  // namespace engine

namespace quor {

// The title scene of our data set: the title controller with its clips, the labels, the start
// button and the loading bar, the permission panel and the three title popups. Object paths
// below "UI Root/Title":
//   BuildLabel, CopyrightLabel, TouchtoStart, BtnStart, LoadingBarBG, LoadingBar, DownLoadLabel,
//   AccessAuthorization (TitleSprite, DescSprite1..3, BtnAccess),
//   YesNoNoticePopup and NoticePopup (Title, Text, BtnOK/Label, BtnNo/Label),
//   ServerChoicePopup (Title, Text, BtnA..BtnF, BtnClose).
struct TitleScene {
    static constexpr const char* kName = "Title";
    static constexpr float kTitleAniSeconds = 1.5f;

    static void Build(engine::World& world);
    // Registers the scene under kName.
    static void Register(engine::SceneManager& scenes);
};

}  // namespace quor
