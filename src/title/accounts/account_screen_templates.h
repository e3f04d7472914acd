#pragma once

namespace engine {
class TemplateRegistry;
}

namespace quor {

// The object templates of the account screens, registered by their screen names. Each builds
// its named children (paths below the screen's object); every screen has the open clip
// "PopupOpen" and the close clip "PopupClose", and its own object's button is its back action.
//   "AccountListPopup"      BtnStart, kClearCharBtn, kSelectCharBtnBtn, TrialMode, List (rows
//                           named by index: kSel, kNameBG, kCharTex, kClassTex, kClass, kServer,
//                           kName, kAccountID, kAccountBtn, kSelectCharBtn, kClearCharBtn)
//   "AccountSignupPopup"    kIDInput, kPWDInput (each with a Label), BtnSignup, BtnClose
//   "TermPopup"             MobileServiceToggle, PrivacyToggle, SixteenToggle, DayPushToggle,
//                           BtnStart, BtnAllAgree, BtnBack, BtnMobileServiceView,
//                           BtnInformationView
//   "TermViewPopup"         TextList (a Label), BtnClose
//   "ConfirmPopup"          Text, BtnConfirm, BtnCancel
//   "ServerListPopup"       List (rows by index: kServerName, kRedSprite, kBlueSprite), BtnBack
//   "AccountCharListPopup"  List (rows by index: kSel, kCharTex, kClassTex, kClass, kLevel, kName,
//                           kAccountID, kKey), kCloseBtn, kSelectBtn
struct AccountScreenTemplates {
    static void Register(engine::TemplateRegistry& templates);
};

}  // namespace quor
