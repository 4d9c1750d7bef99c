#pragma once

#include <QString>

#include <functional>

namespace hl {

enum class Screen { Main, Settings, Guide };

/// The screen's name as the navigator knows it: "Main", "Settings", "Guide".
QString screenName(Screen screen);

/// The message key of the screen's header title; empty for "Main", which has no header.
QString screenTitleKey(Screen screen);

/// The screen the header's back arrow leads to: Guide -> Settings, Settings -> Main, Main -> Main.
Screen backTarget(Screen screen);

/// Handed to the main and settings screens: `navigate` shows a screen, `goBack` returns to "Main".
struct Navigation {
    std::function<void(Screen)> navigate;
    std::function<void()> goBack;
};

} // namespace hl
