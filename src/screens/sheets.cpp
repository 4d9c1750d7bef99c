/*
 * Turns a sheet request into a widget that stays current while it is shown. createSheet wraps the
 * request in a SheetView, which asks buildSheet for a body when it is constructed and again
 * whenever the language changes or the store reports a theme change. buildSheet picks the builder
 * by the request's kind and hands it the translator and calendar choices read from the services at
 * that moment, so a rebuilt body also reflects the calendar settings then in force. When the old
 * body held keyboard focus, focus moves to the first Tab-focusable widget of the new body.
 */
#include "screens/sheets.h"

#include "i18n/language_context.h"
#include "screens/sheets/info_sheets.h"
#include "screens/sheets/today_sheet.h"
#include "screens/sheets/verse_sheet.h"
#include "settings/settings_store.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

namespace hl {

namespace {

QWidget* buildSheet(const SheetRequest& r, const ScreenServices& services, const ThemePalette& tc,
                    const std::function<void(const Verse&)>& onVersePress)
{
    const Translator& tr = services.language.translator();
    const CalendarChoices calendar = calendarChoices(services.store.settings());
    switch (r.kind) {
    case SheetKind::Feast:
        return buildFeastSheet(r.festKey, r.viewDate, tr, tc, calendar);
    case SheetKind::Season:
        return buildSeasonSheet(r.season, r.viewDate, tr, tc, calendar);
    case SheetKind::Month:
        return buildMonthSheet(r.viewDate, tr, tc);
    case SheetKind::Days:
        return buildDaysSheet(r.viewDate, tr, tc, calendar);
    case SheetKind::Weekdays:
        return buildWeekdaysSheet(tr, tc);
    case SheetKind::PrayerHours:
        return buildPrayerHoursSheet(tr, tc);
    case SheetKind::Today:
        return new TodaySheet(r.viewDate, r.face, services, tc, onVersePress);
    case SheetKind::Verse:
        return new VerseSheet(r.verse, services, tc);
    }
    // Reached only for a kind value that matches none of the cases above, which each return; the
    // caller then gets an empty widget rather than null.
    return new QWidget;
}

// The host's content: one sheet, built again in place when the language or the theme changes while it is
// shown, so that it always speaks and looks as the rest of the window does.
class SheetView final : public QWidget {
    Q_DISABLE_COPY_MOVE(SheetView)

public:
    SheetView(SheetRequest request, const ScreenServices& services, const ThemePalette& palette,
              std::function<void(const Verse&)> onVersePress)
        : m_request(std::move(request))
        , m_services(services)
        , m_onVersePress(std::move(onVersePress))
        , m_layout(new QVBoxLayout(this))
    {
        setObjectName(QStringLiteral("sheet"));
        m_layout->setContentsMargins(0, 0, 0, 0);
        // The first body uses the palette the caller passed in, while later rebuilds look the
        // palette up again from the stored theme key.
        rebuild(palette);
        connect(&services.language, &LanguageContext::languageChanged, this,
                [this] { rebuild(getThemePalette(m_services.store.settings().themeKey)); });
        // Store changes that do not carry the Theme flag leave the sheet as it is.
        connect(&services.store, &SettingsStore::changed, this, [this](SettingsFields fields) {
            if (fields.testFlag(SettingsField::Theme))
                rebuild(getThemePalette(m_services.store.settings().themeKey));
        });
    }

private:
    void rebuild(const ThemePalette& palette)
    {
        // This has to be asked before the old body is deleted, because once it is gone the focused
        // widget inside it can no longer be traced to the sheet.
        const bool hadFocus = m_body && m_body->isAncestorOf(QApplication::focusWidget());
        delete m_body;
        m_body = buildSheet(m_request, m_services, palette, m_onVersePress);
        m_layout->addWidget(m_body);
        if (!hadFocus) return;
        // Walks the focus chain from the new body until it comes back round to it and focuses the
        // first descendant that accepts Tab, so a keyboard user keeps focus inside the rebuilt
        // sheet.
        for (QWidget* w = m_body->nextInFocusChain(); w && w != m_body; w = w->nextInFocusChain())
            if (m_body->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::OtherFocusReason);
                break;
            }
    }

    SheetRequest m_request;
    ScreenServices m_services;
    std::function<void(const Verse&)> m_onVersePress;
    QVBoxLayout* m_layout;
    // Null until the constructor's first rebuild; the delete on that first call then has nothing
    // to free.
    QWidget* m_body = nullptr;
};

} // namespace

QWidget* createSheet(const SheetRequest& request, const ScreenServices& services, const ThemePalette& palette,
                     std::function<void(const Verse&)> onVersePress)
{
    return new SheetView(request, services, palette, std::move(onVersePress));
}

} // namespace hl
