#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QMargins>
#include <QWidget>

class QLabel;

namespace hl {

/// The interface font at `px` logical pixels, weight 100–900 and extra advance per character.
QFont pixelFont(const QFont& base, int px, int weight = 400, double letterSpacing = 0);
/// Sets a label's size, weight and letter spacing.
void setLabelFont(QLabel* label, int px, int weight = 400, double letterSpacing = 0);
/// Sets the colour a label's text is drawn in.
void setTextColor(QWidget* widget, const QColor& color);

/// A button of text in a rounded box, painted the way the calendar's links, buttons and chips look. A
/// checkable one shows its checked look while checked. Works with Space, Enter and Return; keyboard focus
/// draws a 2 px ring inside its box.
class TextButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextButton)

public:
    struct Look {
        int textPx = 15;
        int weight = 400;
        QColor text = {};
        QColor fill = {};      ///< invalid for none
        QColor border = {};    ///< a 1 px line; invalid for none
        double radius = 0;     ///< corner radius; beyond half the height the ends are fully round
        QMargins padding = {}; ///< around the text
        Qt::Alignment align = Qt::AlignCenter;
        QColor checkedText = {}; ///< the look while checked, for chips
        QColor checkedFill = {};
        QColor checkedBorder = {};
        double pressedOpacity = 0.7;
    };

    explicit TextButton(const QString& text = {}, QWidget* parent = nullptr);

    void setLook(const Look& look);
    const Look& look() const { return m_look; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Look m_look;
};

/// A plain container painted as a rounded box: the verse card, the title field's face, the notice card.
class RoundedPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RoundedPanel)

public:
    explicit RoundedPanel(QWidget* parent = nullptr);
    /// `border` invalid for none.
    void setLook(const QColor& fill, const QColor& border, double radius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    QColor m_border;
    double m_radius = 0;
};


} // namespace hl
