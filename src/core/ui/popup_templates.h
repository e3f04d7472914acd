#pragma once

namespace engine {
class TemplateRegistry;
}

namespace quor {

// The object templates of the generic popups, registered by their screen names. Each builds its
// named children (paths below the popup's object):
//   "YesNoPopup", "GameYesNoPopup"              Title, Text, BtnOK (Label), BtnCancel (Label;
//                                                the back key's button)
//   "InformationPopup", "GameInformationPopup"  Text, BtnOK (Label; the back key's button)
//   "InfoNotButtonPopup", "GameInfoNotButtonPopup"  Text
//   "MessagePopup"                              Title, Text, BtnOK, BtnYes, BtnNo (each with a
//                                                Label; OK and No are the back key's buttons)
//   "NetPopup"                                  BG (the whole screen, a button)
//   "LoadingPopup"                              BG (texture), Bar (filled sprite)
// Every popup but the loading popup has an open clip "PopupOpen" and a close clip "PopupClose".
struct PopupTemplates {
    static constexpr float kOpenClipLength = 0.25f;
    static constexpr float kCloseClipLength = 0.2f;
    static void Register(engine::TemplateRegistry& templates);
};

}  // namespace quor
