#pragma once

#include "ui/screen_services.h"

#include <QList>
#include <QWidget>

namespace hl {

class PageColumn;

/// The user guide under the header: how to read the dial, the major feasts of the current year (each with
/// its glyph tile in its colour, "M / D", the English name and the rule, and a description) and the four
/// hours of prayer, and the keys of the program, in a column at most 600 px wide, centred, on the theme's
/// `bg`.
///
/// It only shows. It is drawn anew when the language changes, keeping the reader's place, and reads the
/// current year from the clock each time; a new year that begins while it is on screen shows at the next
/// repaint. The date the dial previews plays no part.
class GuideScreen final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GuideScreen)

public:
    explicit GuideScreen(const ScreenServices& services, QWidget* parent = nullptr);
    ~GuideScreen() override;

    /// The year whose feasts are listed.
    int year() const { return m_year; }
    /// The feast rows in date order (object names "feast_<key>"), then the prayer cards in table order
    /// ("prayer_<Latin name>"); each holds texts named "line1", "line2" and, for feasts, "line3".
    const QList<QWidget*>& feastRows() const { return m_feastRows; }
    const QList<QWidget*>& prayerCards() const { return m_prayerCards; }
    /// The keyboard section's lines, one per key or set of keys.
    const QList<QWidget*>& keyRows() const { return m_keyRows; }
    /// The column that holds the guide.
    QWidget* column() const;

    static constexpr int kTilePx = 30;
    static constexpr int kGlyphPx = 24;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    /// Up, Down, Page Up, Page Down, Home and End scroll the guide.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Builds the whole content for the current language and year.
    void rebuild();

    ScreenServices m_services;
    PageColumn* m_page = nullptr;
    QWidget* m_content = nullptr;
    QList<QWidget*> m_feastRows;
    QList<QWidget*> m_prayerCards;
    QList<QWidget*> m_keyRows;
    int m_year = 0;
    bool m_rebuildPending = false;
};

} // namespace hl
