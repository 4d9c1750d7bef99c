#pragma once

#include "ui/glyph_tile.h"

#include "scene/scene.h"
#include "theme/themes.h"

#include <QAbstractButton>
#include <QColor>
#include <QDate>
#include <QLabel>
#include <QList>
#include <QString>
#include <QWidget>

#include <initializer_list>

class QGraphicsOpacityEffect;
class QTextLayout;
class QVBoxLayout;

namespace hl {

// The pieces every sheet and the prayer timer are made of: wrapped text in exact sizes, glyph tiles, framed
// rows and cards, and framed buttons. Sizes are logical px; colours come from the palette of the caller.

/// How a run of text looks. `lineHeight` 0 keeps the font's own; above 0, every line of the block is that
/// tall with the text centred in it, as CSS lays out a line box.
struct TextStyle {
    double px = 14;
    int weight = 400; ///< 100–900
    QColor color;
    double letterSpacing = 0; ///< extra px after every character
    double lineHeight = 0;
    bool monospace = false; ///< the platform's fixed-pitch family, for clock-like figures
    bool tabular = false;   ///< every digit as wide as the widest, so a counting time does not wobble
};

/// A stretch of text in one style. A spacer is blank room of a given width that a line may break at.
struct TextRun {
    QString text;
    TextStyle style;
    double spacerPx = 0; ///< above 0: the run is a spacer this wide, drawn in nothing

    static TextRun spacer(double px) { return {.text = QStringLiteral(" "), .style = {}, .spacerPx = px}; }
};

/// Text of one or more runs on a shared baseline, wrapped to the widget's width (between words, and between
/// any two characters where a word is wider than the line, as CJK text needs). It is a QLabel so that screen
/// readers read it as static text; its own layout replaces QLabel's, which knows neither line heights nor
/// per-run spacing. `text()` is the runs' text joined, spacers as a space.
class TextBlock final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextBlock)

public:
    explicit TextBlock(QList<TextRun> runs = {}, Qt::Alignment align = Qt::AlignLeft,
                       QWidget* parent = nullptr);
    ~TextBlock() override;

    void setRuns(QList<TextRun> runs);
    /// One run in `style` in place of all runs.
    void setPlain(const QString& text, const TextStyle& style);
    const QList<TextRun>& runs() const { return m_runs; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    /// Lays the runs out in lines of `width` px (unbounded when below 1) into `layout`; returns the height.
    double layOut(QTextLayout& layout, double width) const;

    QList<TextRun> m_runs;
    Qt::Alignment m_align;
};


/// How a framed area is painted: a rounded face and a 1 px border, or (for list rows) only a 1 px rule
/// along its top. Invalid colours paint nothing.
struct FrameLook {
    QColor fill;
    QColor border;
    double radius = 0;
    bool topRuleOnly = false;
};

/// A static framed area that holds a layout.
class FrameBox final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrameBox)

public:
    explicit FrameBox(const FrameLook& look, QWidget* parent = nullptr);
    const FrameLook& look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FrameLook m_look;
};

/// A framed area that acts as one button: its content is only shown (it takes no input), the whole area
/// answers the pointer, Space, Enter and Return, and it fades to `pressedOpacity` while held down. Focus
/// draws a 2 px ring in `focusRing` inside its edge. It has no text of its own, so it must be given an
/// accessible name.
class PressableFrame final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PressableFrame)

public:
    PressableFrame(const FrameLook& look, const QColor& focusRing, double pressedOpacity = 0.7,
                   QWidget* parent = nullptr);

    /// Makes everything already inside transparent to the pointer; call after filling the layout.
    void freezeContent();
    const FrameLook& look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showPressed(bool down);

    FrameLook m_look;
    QColor m_focusRing;
    double m_pressedOpacity;
    QGraphicsOpacityEffect* m_pressedFade = nullptr;
};

/// Child widgets in rows that wrap: each `share` of the width wide, `gap` px apart both ways, every row
/// centred. Children are added with `add` and keep the order they were added in.
class FlowRow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FlowRow)

public:
    FlowRow(double share, int gap, QWidget* parent = nullptr);
    void add(QWidget* child);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Places the children for `width` (when `apply`) and returns the height they take.
    int arrange(int width, bool apply) const;

    double m_share;
    int m_gap;
    QList<QWidget*> m_children;
};

// Building blocks.

TextStyle textStyle(double px, const QString& color, int weight = 400, double lineHeight = 0,
                    double letterSpacing = 0);
TextBlock* textBlock(const QString& text, const TextStyle& style, Qt::Alignment align = Qt::AlignLeft);

/// Room to keep free at the right of a sheet's first line, so that it never runs under the host's "✕".
inline constexpr int kCloseButtonRoom = 32;

/// The title (20 px, 600, `ink`) and, 10 px after it on the same baseline, the English caption in capitals
/// (12 px, `gold`, spacing 1.5); the caption wraps under the title when the line is full.
TextBlock* sheetHeader(const QString& title, const QString& captionEn, const ThemePalette& tc);

/// A column with nothing between its items unless asked: `add` puts `above` px of room before a widget.
class SheetColumn {
public:
    explicit SheetColumn(QWidget* owner);
    QWidget* add(QWidget* widget, int above = 0);
    /// Room of `px` after the last item.
    void space(int px);

private:
    QVBoxLayout* m_layout;
};

/// A list row: a rule in `line` on top, 10 px above and below, the tile at the top left and `column` taking
/// the rest 12 px after it.
QWidget* listRow(GlyphTile* tile, QWidget* column, const ThemePalette& tc);
/// A card: a 1 px `line` border, corner radius 12, 12 px inside, items centred 12 px apart.
QWidget* infoCard(GlyphTile* tile, QWidget* column, const ThemePalette& tc);
/// Widgets stacked with `gaps[i]` px above item i (0 for the first).
QWidget* stack(std::initializer_list<QWidget*> items, std::initializer_list<int> gaps = {});

/// A full-width framed button with one centred label: `fill` and `labelStyle` give its look, `border` an
/// outline (invalid for none). The label is also its accessible name.
PressableFrame* textButton(const QString& label, const TextStyle& labelStyle, const QColor& fill,
                           const QColor& border, int padY, const QColor& focusRing);

/// Month and day without leading zeros, "4/20".
QString shortDate(QDate date);
/// At least two digits: 7 -> "07".
QString twoDigits(int n);

} // namespace hl
