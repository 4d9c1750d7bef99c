#pragma once

#include "calendar/tables.h"
#include "dial/dial_catalogue.h"
#include "platform/second_ticker.h"
#include "ui/screen_services.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

namespace hl {

class GlyphTile;
class PressableCard;
class TextBlock;

/// The sheet of the dial's centre: a live clock (only when `viewDate` is today and the dial's centre shows
/// no digital time of its own), the date and weekday with the season, the verse of the day as a pressable
/// card, and the next feast with the days until it.
///
/// While shown it follows the clock on the shared whole-second tick, in step with the dial: each second
/// changes the live clock alone, a new day everything; hiding it (the host closing) stops that until it is
/// shown again, and deleting it (the host showing another sheet) ends it. A new language shows at once.
class TodaySheet final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TodaySheet)

public:
    TodaySheet(const QDateTime& viewDate, const FaceStyle& face, const ScreenServices& services,
               std::function<void(const Verse&)> onVersePress, QWidget* parent = nullptr);
    ~TodaySheet() override;

    /// Whether it follows the second tick (it does only while shown).
    bool isRefreshing() const { return m_tick.isActive(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    /// Sets every text and the tile from `viewDate` and the clock's present moment.
    void refresh();
    /// The live clock alone: what a second changes.
    void showTime(const QDateTime& now);
    void tick();
    void pressVerse();

    QDateTime m_viewDate;
    FaceStyle m_face;
    ScreenServices m_services;
    std::function<void(const Verse&)> m_onVersePress;
    TickSubscription m_tick;
    QDate m_refreshedOn; ///< the local day of the clock when everything was last set
    Verse m_verse;

    TextBlock* m_clock = nullptr;
    TextBlock* m_dateLine = nullptr;
    TextBlock* m_weekdayLine = nullptr;
    PressableCard* m_verseCard = nullptr;
    TextBlock* m_verseLabel = nullptr;
    TextBlock* m_verseText = nullptr;
    TextBlock* m_verseRef = nullptr;
    GlyphTile* m_feastTile = nullptr;
    TextBlock* m_feastLabel = nullptr;
    TextBlock* m_feastName = nullptr;
    TextBlock* m_feastDays = nullptr;
};

} // namespace hl
