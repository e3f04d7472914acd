#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ui/f_component.h"
#include "engine/ref.h"

namespace engine::ui {
class Texture;
}

namespace quor {

// The lobby popup "CompanyNoticePopup": one or two full-screen notice pages shown once per run,
// paged by taps, with a button that hides it for the rest of the local day (persisted as the day
// number in "ReadNoticeDays"). Closing it brings the lobby main panel to the front.
class UICompanyNoticePopup : public FComponent {
public:
    static constexpr const char* kReadKey = "ReadNoticeDays";
    static constexpr const char* kBundle = "notice";

    UICompanyNoticePopup() : FComponent(TYPE::Popup) {}

    engine::Ref<engine::ui::Texture> kBG;
    std::vector<std::string> kListBGName;
    int bgIndex_ = 0;

    void OnActivated() override;
    void OnClickClose() override;

    void OnClick();
    void OnClickSetRead();
    // True when the stored day number is below today's.
    bool CanRead() const;
    void SetRead();
    void ResetRead();
    void SetMainTexture(int index);

    // Whole days from 1 January 1970 to now, both in local time.
    static int64_t TodayNumber();
    // The pages of the configuration's game type and nation.
    static std::vector<std::string> Pages();
};

}  // namespace quor
