#pragma once

#include "ui/metrics.h"
#include "ui/theme.h"

#include <QFont>
#include <QGlyphRun>
#include <QLabel>
#include <QRawFont>
#include <QList>
#include <QString>

#include <memory>
#include <utility>

class QTextLayout;

namespace hl {

/// How a run of text looks: a size of the type scale (metrics.h), a weight, a colour of the theme by name.
/// `lineHeight` 0 keeps the font's own; above 0, every line of the block is that tall with the text centred
/// in it, as CSS lays out a line box.
struct TextStyle {
    double px = metrics::kTextBody;
    int weight = metrics::kRegular; ///< 100–900
    ThemeColor color = ThemeColor::Ink;
    double letterSpacing = 0; ///< extra px after every character
    double lineHeight = 0;
    bool monospace = false; ///< the platform's fixed-pitch family, for clock-like figures
    bool tabular = false;   ///< every digit as wide as the widest, so a counting time does not wobble

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

/// A style in one line: size, colour, weight, line height, letter spacing.
TextStyle textStyle(double px, ThemeColor color, int weight = metrics::kRegular, double lineHeight = 0,
                    double letterSpacing = 0);

/// `base` (for its family) at the style's size, weight and spacing.
QFont styledFont(const TextStyle& style, const QFont& base);

/// A stretch of text in one style. A spacer is blank room of a given width that a line may break at.
struct TextRun {
    QString text;
    TextStyle style;
    double spacerPx = 0; ///< above 0: the run is a spacer this wide, drawn in nothing

    static TextRun spacer(double px) { return {.text = QStringLiteral(" "), .style = {}, .spacerPx = px}; }

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// The one text widget of the interface: runs of styled text on shared baselines, wrapped to the width it
/// is given inside its contents margins (between words, and between any two characters where a word is
/// wider than the line, as CJK text needs), in the colours of the theme in force.
///
/// It is a QLabel so that screen readers read it as static text; `text()` is the runs joined, spacers as a
/// space. Its own layout replaces QLabel's, which knows neither line heights nor per-run spacing, and it
/// asks a layout for the height its width needs, so it is never cut off in a column. The laid-out lines are
/// kept while it is shown and its text, font, theme and width stay the same, so a repaint only draws them.
/// Given the runs it already shows, it does nothing.
class TextBlock final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextBlock)

public:
    explicit TextBlock(QList<TextRun> runs = {}, Qt::Alignment align = Qt::AlignLeft,
                       QWidget* parent = nullptr);
    TextBlock(const QString& text, const TextStyle& style, Qt::Alignment align = Qt::AlignLeft,
              QWidget* parent = nullptr);
    ~TextBlock() override;

    void setRuns(QList<TextRun> runs);
    /// One run in `style` in place of all runs.
    void setPlain(const QString& text, const TextStyle& style);
    /// New text in the style of the first run.
    void setPlain(const QString& text);
    const QList<TextRun>& runs() const { return m_runs; }
    /// The style of the first run.
    TextStyle style() const;
    /// Off: one line, as wide as its text (a figure, a label beside a control).
    void setWrapping(bool wrap);
    /// On: the last run is a time that counts (tabular figures, as "12:34"). Laid out on one line, its
    /// characters keep their places whatever the digits, so a new time that changes only digits is drawn
    /// from glyphs looked up once into the places kept, without laying the text out or shaping it again.
    void setCounting(bool counting);

    /// Whether its text needs more room than it has now: more lines than fit its height, or a line wider
    /// than its width.
    bool isCut() const;

    /// How many times its text has been laid out (for tests and measurements).
    int layoutsBuilt() const { return m_layoutsBuilt; }

    bool hasHeightForWidth() const override { return m_wrap; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    /// Lays the runs out in lines of `width` px (unbounded when below 1) into `layout`; returns the height.
    double layOut(QTextLayout& layout, double width) const;
    /// The runs laid out at `width` as layOut does, kept until the text, its look or the width changes.
    const QTextLayout& laidOut(int width) const;
    /// The unwrapped size of the text.
    QSizeF naturalSize() const;
    void textChanged();
    /// The area the kept lines are drawn in, with a margin for their antialiased edges.
    QRect drawnRect() const;
    /// Whether `runs` differ from those shown only in digits of a counting last run.
    bool onlyCounted(const QList<TextRun>& runs) const;
    /// Where the kept layout puts each character of the counting run, and the glyphs to draw there; false
    /// when it cannot (more than one line, a character its font lacks): the layout then draws the run.
    bool placeCounted() const;
    void forgetCounted() const;

    QList<TextRun> m_runs;
    Qt::Alignment m_align;
    bool m_wrap = true;
    mutable int m_cachedWidth = -1;
    mutable int m_cachedHeight = 0;
    mutable QSizeF m_natural{-1, -1};
    mutable std::unique_ptr<QTextLayout> m_layout;
    mutable int m_layoutWidth = 0;
    mutable double m_layoutHeight = 0;
    mutable int m_layoutsBuilt = 0;
    bool m_counting = false;
    /// For a counting text: the pen position of each character of its last run in the kept layout, and
    /// that run's font; empty until placeCounted().
    mutable QList<QPointF> m_countedAt;
    mutable QRawFont m_countedFont;
    /// The glyphs of the runs before it, as laid out, with their colours.
    mutable QList<std::pair<QGlyphRun, QColor>> m_leadGlyphs;
};

/// A section's title, one of two kinds. The small spaced label over a card or a list: `inkFaint`, at `px`
/// with `letterSpacing` px after each character.
TextBlock* overline(const QString& text, double px, double letterSpacing, QWidget* parent = nullptr);
/// A bold heading in `ink` at `px`.
TextBlock* heading(const QString& text, double px, QWidget* parent = nullptr);

} // namespace hl
