#pragma once

#include <string>

#include "core/config_types.h"

namespace quor {

// The texts of the title scene's popups in one edition, and the service-status file's path.
// Every text is empty for a nation other than KOREA and GLOBAL.
struct TitleTexts {
    std::string strConnectionTitle;
    std::string strConnectionText;
    std::string strNetworkErrorText;
    std::string strLodingErrorText;
    std::string strRetryText;
    std::string strPopupYesBtn;
    std::string strPopupNoBtn;
    std::string strDataCheckText;
    std::string strNoticeDataCheckText;
    std::string strFirstNoticeText;
    // "/server_KOR.json" or "/server_ENG.json"; empty for another nation.
    std::string serverJsonPath;

    static TitleTexts For(eNationType nation);
};

}  // namespace quor
