/*
 * Builds the sheet host's content: createSheet wraps one request in a SheetView, which puts a live
 * TodaySheet or VerseSheet inside for those two kinds and a drawn-once sheet for the rest. When a
 * LanguageChange event reaches the view, it rebuilds a drawn-once sheet from the stored request,
 * reading the translator and calendar settings again. The live kinds handle that event themselves.
 * After a rebuild, the vertical scroll position of the nearest enclosing QScrollArea is put back
 * one event-loop turn later.
 */
#include "screens/sheets/sheets.h"

#include "i18n/language_context.h"
#include "settings/settings_store.h"
#include "screens/sheets/info_sheets.h"
#include "screens/sheets/today_sheet.h"
#include "screens/sheets/verse_sheet.h"

#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

namespace hl {

namespace {

// The host's content: one sheet. A sheet drawn once from its inputs is drawn again when the language
// changes; the today and verse sheets keep themselves current, and colours come from the theme in force.
class SheetView final : public QWidget {
public:
    SheetView(SheetRequest request, const ScreenServices& services,
              std::function<void(const Verse&)> onVersePress)
        : m_request(std::move(request))
        , m_services(services)
        , m_layout(new QVBoxLayout(this))
    {
        setObjectName(QStringLiteral("sheet"));
        m_layout->setContentsMargins(0, 0, 0, 0);
        switch (m_request.kind) {
        case SheetKind::Today:
            m_body = new TodaySheet(m_request.viewDate, m_request.face, services, std::move(onVersePress));
            break;
        case SheetKind::Verse:
            m_body = new VerseSheet(m_request.verse, services);
            break;
        // Feast, Season, Month, Days, Weekdays and PrayerHours are built once here, through
        // buildStatic.
        default:
            m_body = buildStatic();
            break;
        }
        m_layout->addWidget(m_body);
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() != QEvent::LanguageChange) return;
        if (m_request.kind == SheetKind::Today || m_request.kind == SheetKind::Verse) return;
        // The reader stays where they were: a drawn-once sheet has nothing to focus, but it may be scrolled.
        QPointer<QScrollBar> bar = scrollBar();
        const int scrolled = bar ? bar->value() : 0;
        // The old body is deleted before the new one is added, so the layout holds one body at a
        // time. The scroll value is set later, from a queued call, because a value set before the
        // new body's size settles may be clamped to the old range.
        delete m_body;
        m_body = buildStatic();
        m_layout->addWidget(m_body);
        // The QPointer lets the queued call do nothing if the scroll bar is destroyed before it
        // runs.
        if (bar)
            QMetaObject::invokeMethod(
                bar,
                [bar, scrolled] {
                    if (bar) bar->setValue(scrolled);
                },
                Qt::QueuedConnection);
    }

private:
    QWidget* buildStatic() const
    {
        const Translator& tr = m_services.language.translator();
        const SheetRequest& r = m_request;
        const CalendarChoices calendar = calendarChoices(m_services.store.settings());
        switch (r.kind) {
        case SheetKind::Feast:
            return buildFeastSheet(r.festKey, r.viewDate, tr, calendar);
        case SheetKind::Season:
            return buildSeasonSheet(r.season, r.viewDate, tr, calendar);
        case SheetKind::Month:
            return buildMonthSheet(r.viewDate, tr);
        case SheetKind::Days:
            return buildDaysSheet(r.viewDate, tr, calendar);
        case SheetKind::Weekdays:
            return buildWeekdaysSheet(tr);
        case SheetKind::PrayerHours:
        case SheetKind::Today:
        case SheetKind::Verse:
            break;
        }
        // PrayerHours falls through to here. Today and Verse never get here, because the
        // constructor builds them directly and changeEvent returns before rebuilding them. The
        // return after the switch gives every path a widget.
        return buildPrayerHoursSheet(tr);
    }

    QScrollBar* scrollBar() const
    {
        // Walks up from the parent, so the nearest enclosing scroll area is used. Returns null
        // when no ancestor is one, and then no position is kept.
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(w)) return area->verticalScrollBar();
        return nullptr;
    }

    SheetRequest m_request;
    ScreenServices m_services;
    QVBoxLayout* m_layout;
    QWidget* m_body = nullptr;
};

} // namespace

QWidget* createSheet(const SheetRequest& request, const ScreenServices& services,
                     std::function<void(const Verse&)> onVersePress)
{
    return new SheetView(request, services, std::move(onVersePress));
}

} // namespace hl
