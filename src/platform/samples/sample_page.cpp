/*
 * Restarts the widget layout, then yields the main page only if it exists and shows the given
 * page.
 */
#include "platform/samples/sample_page.h"

#include "platform/samples/ui_utils.h"

namespace quor {

MainScreen* SamplePage::Showing(MainScreen::SampleScreenStatus page) const {
    UIUtils::SetScreenDefaultResoulution();
    MainScreen* m = Main();
    return m && m->CurrentScreen == page ? m : nullptr;
}

}  // namespace quor
