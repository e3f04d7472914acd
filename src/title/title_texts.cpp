/*
 * Supplies the wording of the title popups and the path of the service-status file for one
 * edition, chosen by nation. Texts with {0} are templates that the popup fills with a number when
 * it opens.
 */
#include "title/title_texts.h"

namespace quor {

TitleTexts TitleTexts::For(eNationType nation) {
    // Starts with empty strings, and the switch has no default, so an unlisted nation returns them
    // unchanged.
    TitleTexts t;
    switch (nation) {
        case eNationType::KOREA:
            t.strConnectionTitle = "알림";
            t.strConnectionText = "서버 연결 실패";
            t.strNetworkErrorText = "네트워크 에러 입니다.";
            t.strLodingErrorText = "로딩 에러 입니다.";
            t.strRetryText = "재시도 하겠습니까?";
            t.strPopupYesBtn = "예";
            t.strPopupNoBtn = "아니오";
            // The title passes whole megabytes for {0}, so 5.5 shows as 5. The text quotes the
            // caption in strPopupYesBtn; change the two together.
            t.strDataCheckText =
                "{0}MB를 다운로드 합니다. 3G / 4G 환경에서는 데이터 요금이 발생할 수 있습니다.Wifi를 통해 "
                "다운로드 하는 것을 추천합니다. '예'를 누르면 다운로드를 시작합니다.";
            t.strNoticeDataCheckText =
                "새로운 공지를 위한 {0}MB를 다운로드 합니다.(WI-FI가 연결되지 않은 경우 데이타 사용료가 "
                "발생할 수 있습니다.)";
            t.strFirstNoticeText =
                "ZYR Qira는 ZYR온라인 PC 계정(레드/블루)이 있어야 정상 플레이가 가능합니다. 계정이 없을 "
                "경우 체험모드 진행이 가능합니다. 진행하시겠습니까?";
            t.serverJsonPath = "/server_KOR.json";
            break;
        case eNationType::GLOBAL:
            t.strConnectionTitle = "Notice";
            t.strConnectionText = "Connection Failure.";
            t.strNetworkErrorText = "Network Error";
            t.strLodingErrorText = "Loading Error";
            t.strRetryText = "Would you like to try again?";
            t.strPopupYesBtn = "Yes";
            t.strPopupNoBtn = "No";
            // Adjacent literals are joined without a separator, so the space at the end of a piece
            // has to stay.
            t.strDataCheckText =
                "{0}MB New game data is now ready to download. Data charges might occur in 3G/4G "
                "environment. Downloading through WI-FI connection is recommended. Touch 'Yes' to start "
                "download.";
            t.strNoticeDataCheckText =
                "It is for New Notice {0}MB ready to download.(Downloading through WI-FI connection is "
                "recommended)";
            t.strFirstNoticeText =
                "ZYR Qira is a PC online game, and it is only when you have a Zyr Online account that you "
                "can play it. If you do not have an account, you cannot play ZYR Qira. Will you proceed "
                "with the game?";
            // Differs from the Korean path, so the two editions read separate status files.
            t.serverJsonPath = "/server_ENG.json";
            break;
    }
    return t;
}

}  // namespace quor
