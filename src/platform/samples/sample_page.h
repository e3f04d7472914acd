#pragma once

#include "engine/component.h"
#include "platform/samples/main_screen.h"

namespace quor {

// Base of the sample's pages: each finds the main page through the scene object "Main" and
// draws only while it is the current page.
class SamplePage : public engine::Component {
protected:
    MainScreen* Main() const { return MainScreen::Find(world()); }
    // Starts the page's drawing; the main page when `page` is the current one, else nullptr.
    MainScreen* Showing(MainScreen::SampleScreenStatus page) const;
};

}  // namespace quor
