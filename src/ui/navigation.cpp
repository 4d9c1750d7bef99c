/*
 * Maps each Screen to its navigator name, its header's title key and its back arrow's target, each
 * by a plain switch or comparison.
 */
#include "ui/navigation.h"

namespace hl {

QString screenName(Screen screen)
{
    switch (screen) {
    case Screen::Main:
        return QStringLiteral("Main");
    case Screen::Settings:
        return QStringLiteral("Settings");
    case Screen::Guide:
        return QStringLiteral("Guide");
    }
    // Reached only by a value outside the enum, which is named "Main".
    return QStringLiteral("Main");
}

QString screenTitleKey(Screen screen)
{
    switch (screen) {
    case Screen::Main:
        break;
    case Screen::Settings:
        return QStringLiteral("settings.title");
    case Screen::Guide:
        return QStringLiteral("guide.title");
    }
    return {};
}

Screen backTarget(Screen screen)
{
    return screen == Screen::Guide ? Screen::Settings : Screen::Main;
}

} // namespace hl
