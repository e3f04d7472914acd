/*
 * Shows the notice pages of the configured game one after another. Activation loads the page list
 * and shows page 0, each tap moves on, and the tap after the last page closes the popup, which
 * opens the main panel. The stored day number is checked on activation, so a popup marked as read
 * today closes again at once.
 */
#include "lobby/ui_company_notice_popup.h"

#include "core/config.h"
#include "engine/date_time.h"
#include "engine/settings.h"
#include "engine/ui/texture.h"
#include "lobby/lobby_screen_support.h"
#include "lobby/lobby_ui_manager.h"

namespace quor {

using namespace lobbyscreens;

std::vector<std::string> UICompanyNoticePopup::Pages() {
    const Config& c = Cfg();
    if (c.GameType == eGameType::ZyrQira2) return {"notice01_bg.png", "notice02_bg.png"};
    if (c.GameType == eGameType::DivazudeDevud) {
        if (c.Nation == eNationType::KOREA) return {"notice03_bg.png"};
        if (c.Nation == eNationType::GLOBAL) return {"notice03_bg_gl.png"};
    }
    return {};
}

void UICompanyNoticePopup::OnActivated() {
    FComponent::OnActivated();
    kListBGName = Pages();
    bgIndex_ = 0;
    SetMainTexture(0);
    if (!CanRead()) OnClickClose();
}

void UICompanyNoticePopup::SetMainTexture(int index) {
    engine::ui::Texture* bg = kBG.Get();
    if (!bg || index < 0 || index >= static_cast<int>(kListBGName.size())) return;
    const std::string path = "Notice/" + kListBGName[static_cast<std::size_t>(index)];
    if (!TextureExists(kBundle, path)) {
        OnClickClose();
        return;
    }
    bg->SetTextureName(path);
}

void UICompanyNoticePopup::OnClick() {
    if (CanRead()) {
        // With two pages the first tap makes the index 1 and shows the second page; the next makes
        // it 2, past the end, and closes.
        ++bgIndex_;
        if (bgIndex_ < static_cast<int>(kListBGName.size())) {
            SetMainTexture(bgIndex_);
            return;
        }
    }
    OnClickClose();
}

void UICompanyNoticePopup::OnClickSetRead() {
    SetRead();
    OnClickClose();
}

int64_t UICompanyNoticePopup::TodayNumber() { return engine::LocalNow().DayNumber(); }

bool UICompanyNoticePopup::CanRead() const {
    // A mark stored on day 20000 hides the notice for that whole day and lets it show on day
    // 20001. With no stored value the default 0 counts as unread.
    return static_cast<int64_t>(engine::CurrentSettings().GetInt(kReadKey, 0)) < TodayNumber();
}

void UICompanyNoticePopup::SetRead() {
    engine::CurrentSettings().SetInt(kReadKey, static_cast<int>(TodayNumber()));
    engine::CurrentSettings().Save();
}

void UICompanyNoticePopup::ResetRead() {
    engine::CurrentSettings().SetInt(kReadKey, 0);
    engine::CurrentSettings().Save();
}

void UICompanyNoticePopup::OnClickClose() {
    FComponent::OnClickClose();
    if (LobbyUIManager* lobby = LobbyUIManager::Instance()) lobby->ShowUI("LobbyMainPanel", 0.0f);
}

}  // namespace quor
