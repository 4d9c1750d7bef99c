#pragma once

#include "calendar/tables.h"
#include "dial/dial_catalogue.h"
#include "ui/screen_services.h"

#include <QDateTime>
#include <QString>

#include <functional>

class QWidget;

namespace hl {

/// The short information sheets a tap on the dial opens.
enum class SheetKind { Feast, Season, Month, Days, Weekdays, PrayerHours, Today, Verse };

/// Which sheet to show, with the inputs of its kind.
struct SheetRequest {
    SheetKind kind = SheetKind::Today;
    QString festKey = {};    ///< Feast
    QString season = {};     ///< Season; may be empty
    QDateTime viewDate = {}; ///< Feast, Season, Month, Days, Today
    FaceStyle face = {};     ///< Today
    Verse verse = {};        ///< Verse
};

/// The content widget of the sheet host for `request`, in the current language and the theme in force,
/// which it follows while shown, keeping the focus and the place it is scrolled to. The today sheet's verse
/// card calls `onVersePress` with the verse it shows.
QWidget* createSheet(const SheetRequest& request, const ScreenServices& services,
                     std::function<void(const Verse&)> onVersePress);

} // namespace hl
