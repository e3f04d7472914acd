/*
 * Picks which of two localized texts the text list loads; without a list nothing happens.
 */
#include "title/accounts/ui_term_view_popup.h"

#include "title/accounts/ui_text_list.h"

namespace quor {

void UITermViewPopup::TERM_VIEW(eTermView view) {
    UITextList* list = uiTextList_.Get();
    if (!list) return;
    list->LOCAL_KEY(view == eTermView::Information ? informationLocalKey_ : mobileServiceLocalKey_);
}

}  // namespace quor
