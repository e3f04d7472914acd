/*
 * Builds the title scene in code, as a tree of objects under "UI Root/Title", when the scene
 * manager runs the registered builder. Small helpers make a child object with a label, sprite or
 * button, and AddPopup puts them together into the three popups. Build stores the parts in the
 * public fields of the Title controller and the popups, which find them there and not by path.
 * Clicks and clip messages reach their targets through weak-style handlers that look the target up
 * when they run. The controller's object stays inactive until its clips, children and fields are
 * in place, so its activation has to remain the last step.
 */
#include "title/title_scene.h"

#include <functional>
#include <string>

#include "core/ui/ui_ex_time_fill_amount.h"
#include "engine/clip_player.h"
#include "engine/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "engine/world.h"
#include "title/access_authorization.h"
#include "title/title.h"
#include "title/title_notice_popup.h"

namespace quor {

namespace {

using engine::Object;
using engine::World;
namespace ui = engine::ui;

constexpr const char* kAtlas = "Title";

// The position is relative to the parent, with z at 0.
Object* Child(World& w, Object* parent, const std::string& name, float x = 0.0f, float y = 0.0f) {
    Object* o = w.CreateObject(name, parent);
    o->SetLocalPosition({x, y, 0.0f});
    return o;
}

// Depth 3 puts labels above plain sprites at 1 and the loading bar at 2. The 800 by 40 size is a
// default that callers may change, as AddButton does.
ui::Label* AddLabel(World& w, Object* parent, const std::string& name, float x, float y,
                    const std::string& text = {}) {
    auto* l = Child(w, parent, name, x, y)->AddComponent<ui::Label>();
    l->SetSize(800.0f, 40.0f);
    l->SetDepth(3);
    l->SetText(text);
    return l;
}

// Depth 1 is the default layer; the background goes down to 0 and the loading bar up to 2 after
// the call.
ui::Sprite* AddSprite(World& w, Object* parent, const std::string& name, const std::string& sprite, float x,
                      float y, float width, float height) {
    auto* s = Child(w, parent, name, x, y)->AddComponent<ui::Sprite>();
    s->SetAtlasName(kAtlas);
    s->SetSpriteName(sprite);
    s->SetSize(width, height);
    s->SetDepth(1);
    return s;
}

// The button sits on its sprite's own object, and the caption is a child named "Label", which
// gives paths such as BtnOK/Label. The sprite name comes from the object name: "BtnOK" uses
// "btn_BtnOK".
ui::Button* AddButton(World& w, Object* parent, const std::string& name, float x, float y,
                      std::function<void()> click, const std::string& caption = {}) {
    ui::Sprite* s = AddSprite(w, parent, name, "btn_" + name, x, y, 200.0f, 60.0f);
    auto* b = s->object().AddComponent<ui::Button>();
    b->AddClickHandler(std::move(click));
    AddLabel(w, &s->object(), "Label", 0.0f, 0.0f, caption)->SetSize(180.0f, 40.0f);
    return b;
}

// Binds a method to a Ref instead of a raw pointer. The target is looked up at the click, and the
// click does nothing once the object is gone.
template <class T>
std::function<void()> Call(const engine::Ref<T>& ref, void (T::*method)()) {
    return [ref, method] {
        if (T* t = ref.Get()) (t->*method)();
    };
}

// A popup of the title, built inactive: it is made when first shown.
TitleNoticePopup* AddPopup(World& w, Object* parent, const std::string& name, int depth, bool chooser) {
    Object* root = Child(w, parent, name);
    // Set before the components are added, so that none of them starts up half filled.
    root->SetActive(false);
    root->AddComponent<ui::Panel>()->SetDepth(depth);
    root->AddComponent<ui::Widget>()->SetSize(1280.0f, 720.0f);
    auto* ani = root->AddComponent<engine::ClipPlayer>();
    // The name, length and wrap mode of a clip, with an empty list of events.
    ani->AddClip({"PopupOpen", 0.25f, engine::AnimationClip::Wrap::Once, {}});
    ani->AddClip({"PopupClose", 0.2f, engine::AnimationClip::Wrap::Once, {}});
    AddSprite(w, root, "BG", "popup_bg", 0.0f, 0.0f, 700.0f, 400.0f);
    auto* popup = root->AddComponent<TitleNoticePopup>();
    engine::Ref<TitleNoticePopup> ref = popup;
    popup->Title = AddLabel(w, root, "Title", 0.0f, 150.0f);
    popup->Text = AddLabel(w, root, "Text", 0.0f, 30.0f);
    // A plain popup gets the OK and no buttons without captions, since InitNoticePopup supplies
    // them. A chooser skips this branch, so its Btn and NoBtn stay unset.
    if (!chooser) {
        popup->Btn = AddButton(w, root, "BtnOK", -150.0f, -130.0f, Call(ref, &TitleNoticePopup::OnClickOK));
        popup->NoBtn =
            AddButton(w, root, "BtnNo", 150.0f, -130.0f, Call(ref, &TitleNoticePopup::OnClickClose));
        return popup;
    }
    using M = void (TitleNoticePopup::*)();
    // Goes by index together with captions: entry 0 makes BtnA, labelled "Socket", which calls
    // OnClickA. Reordering one array alone would put a caption on the wrong action.
    const std::pair<const char*, M> buttons[] = {
        {"A", &TitleNoticePopup::OnClickA}, {"B", &TitleNoticePopup::OnClickB},
        {"C", &TitleNoticePopup::OnClickC}, {"D", &TitleNoticePopup::OnClickD},
        {"E", &TitleNoticePopup::OnClickE}, {"F", &TitleNoticePopup::OnClickF},
    };
    const char* captions[] = {"Socket", "Alpha", "Live", "PushLog", "NoneServer", "CheatButton"};
    // Two rows of three. Index 4 gives column 1 and the second row, so BtnE lands at x 0, y -120.
    for (int i = 0; i < 6; ++i) {
        const float x = -220.0f + 220.0f * static_cast<float>(i % 3);
        const float y = i < 3 ? -40.0f : -120.0f;
        AddButton(w, root, std::string("Btn") + buttons[i].first, x, y, Call(ref, buttons[i].second),
                  captions[i]);
    }
    AddButton(w, root, "BtnClose", 300.0f, 170.0f, Call(ref, &TitleNoticePopup::OnClickClose), "X");
    return popup;
}

}  // namespace

void TitleScene::Build(World& w) {
    Object* uiRoot = w.CreateObject("UI Root");
    uiRoot->AddComponent<ui::Root>();
    uiRoot->AddComponent<ui::Panel>();

    // The controller is made inactive so that it sees its clips and every child when it is created.
    Object* o = Child(w, uiRoot, "Title");
    // Everything down to the SetActive(true) at the end relies on this: the controller must not
    // start before its fields are set.
    o->SetActive(false);
    auto* clips = o->AddComponent<engine::ClipPlayer>();
    clips->AddClip({"TitleBundle", 0.5f, engine::AnimationClip::Wrap::Once, {}});
    clips->AddClip({"TitleNotice", 0.5f, engine::AnimationClip::Wrap::Once, {}});
    // The clip sends its message at time 0.0, its very start. The name must match the one given to
    // OnMessage below, or the permission panel would not appear.
    clips->AddClip(
        {"TitleAccess", 0.5f, engine::AnimationClip::Wrap::Once, {{0.0f, "ShowAccessAuthorization", {}}}});
    auto* title = o->AddComponent<Title>();
    engine::Ref<Title> ref = title;

    auto* logo = Child(w, o, "TitleAni")->AddComponent<engine::ClipPlayer>();
    logo->AddClip({"TitleLogo", kTitleAniSeconds, engine::AnimationClip::Wrap::Once, {}});
    title->TitleAni = logo;
    // Depth 0 keeps the background behind the sprites that stay at 1.
    AddSprite(w, o, "BG", "bg", 0.0f, 0.0f, 1280.0f, 720.0f)->SetDepth(0);

    title->BuildLabel = AddLabel(w, o, "BuildLabel", -300.0f, 330.0f);
    ui::Label* copyright = AddLabel(w, o, "CopyrightLabel", 0.0f, -340.0f, "(c) Quor");
    copyright->SetAlpha(0.5f);
    title->CopyrightLabel = copyright;
    title->TouchtoStart = &AddLabel(w, o, "TouchtoStart", 0.0f, -200.0f, "Touch to Start")->object();

    // The start button has a widget and no sprite: an area of 1280 by 720, the size of the
    // background, that takes a touch anywhere on it.
    Object* start = Child(w, o, "BtnStart");
    start->AddComponent<ui::Widget>()->SetSize(1280.0f, 720.0f);
    auto* startButton = start->AddComponent<ui::Button>();
    startButton->AddClickHandler(Call(ref, &Title::OnClickStart));
    title->BtnStart = startButton;

    title->LoadingBarBG = AddSprite(w, o, "LoadingBarBG", "loading_bg", 0.0f, -300.0f, 1000.0f, 24.0f);
    ui::Sprite* bar = AddSprite(w, o, "LoadingBar", "loading_bar", 0.0f, -300.0f, 1000.0f, 20.0f);
    // Depth 2 lies between the bar's background at 1 and the labels at 3. The Filled type with a
    // horizontal direction lets the bar grow by its fill amount while its size stays the same.
    bar->SetDepth(2);
    bar->SetType(ui::BasicSprite::Type::Filled);
    bar->SetFillDirection(ui::BasicSprite::FillDirection::Horizontal);
    bar->object().AddComponent<UIExTimeFillAmount>();
    title->LoadingBar = bar;
    title->DownLoadLabel = AddLabel(w, o, "DownLoadLabel", 0.0f, -260.0f);

    // The permission notice, shown by the title's permission clip.
    Object* access = Child(w, o, "AccessAuthorization");
    // Inactive until the message handler below turns it on. Its panel depth of 20 is lower than
    // the popups' 50 to 70.
    access->SetActive(false);
    access->AddComponent<ui::Panel>()->SetDepth(20);
    auto* look = access->AddComponent<AccessAuthorization>();
    look->TitleSprite = &AddSprite(w, access, "TitleSprite", "bg", 0.0f, 0.0f, 900.0f, 600.0f)->object();
    look->DescSprite1 = &AddSprite(w, access, "DescSprite1", "07", 0.0f, 120.0f, 800.0f, 80.0f)->object();
    look->DescSprite2 = &AddSprite(w, access, "DescSprite2", "19", 0.0f, 20.0f, 800.0f, 80.0f)->object();
    look->DescSprite3 = &AddSprite(w, access, "DescSprite3", "20", 0.0f, -80.0f, 800.0f, 80.0f)->object();
    ui::Button* accessButton =
        AddButton(w, access, "BtnAccess", 0.0f, -220.0f, Call(ref, &Title::OnClickAccessAuthorization));
    // Replaces the "btn_BtnAccess" that AddButton derived from the object name, since this
    // button's sprite is one of the names listed in atlasSprites.
    accessButton->object().GetComponent<ui::Sprite>()->SetSpriteName("bt");
    look->ButtonSprite = &accessButton->object();
    // The five names used above, then the same five with "_gl". A sprite added to the panel needs
    // both forms here.
    look->atlasSprites = {"bg", "07", "19", "20", "bt", "bg_gl", "07_gl", "19_gl", "20_gl", "bt_gl"};
    title->AccessAuthorizationSpr = access;
    engine::Ref<engine::Object> accessRef = access;
    // The handler holds a Ref, so a message that arrives after the panel is gone has no effect.
    title->OnMessage("ShowAccessAuthorization", [accessRef](engine::Component&, const engine::MessageArg&) {
        if (engine::Object* a = accessRef.Get()) a->SetActive(true);
    });

    // The rising panel depths order the popups: a notice lies over the question, and the chooser
    // over both.
    title->YesNoNoticePopup = AddPopup(w, o, "YesNoNoticePopup", 50, false);
    title->NoticePopup = AddPopup(w, o, "NoticePopup", 60, false);
    title->ServerChoicePopup = AddPopup(w, o, "ServerChoicePopup", 70, true);

    // Starts the controller, which from here on finds its clips, children, popups and message
    // handler ready.
    o->SetActive(true);
}

void TitleScene::Register(engine::SceneManager& scenes) {
    // Only stores the builder; the objects are made when the manager calls it with a world.
    scenes.Register(kName, [](World& w) { Build(w); });
}

}  // namespace quor
