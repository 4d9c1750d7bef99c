#pragma once

#include "theme/themes.h"

#include <QAbstractButton>
#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class QVBoxLayout;

namespace hl {

class AnimatedValue;

/// One line of a settings card: a label on the left (15 px `ink`), optionally a hint 2 px below it (14 px
/// `inkDim`), and on the right a value (14 px `inkDim`), a "›" (16 px `inkFaint`, 6 px after the value) when
/// the row leads somewhere, or a control of its own. 14 px inner margins on every side and a 1 px `line`
/// border below, except on the card's last row.
///
/// A row that leads somewhere is a button: the pointer and Enter or Space press it, Tab reaches it, and it
/// dims while held down. An information row does nothing when pressed; Tab still reaches it so that a screen
/// reader can read it out, and it is exposed as text (its label as name, its value as description). A row
/// that carries its own control (the switch) leaves the focus to that control.
class SettingsRow final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsRow)

public:
    enum class Kind { Leads, Info, Control };

    explicit SettingsRow(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    void setLabel(const QString& label);
    QString label() const;
    void setHint(const QString& hint);
    QString hint() const;
    void setValue(const QString& value);
    QString value() const;
    /// The control shown at the right end of a `Control` row (the row takes it over).
    void setControl(QWidget* control);
    void setLast(bool last);
    void setThemePalette(const ThemePalette& palette);

    static constexpr int kPadding = 14;
    static constexpr int kLabelPx = 15;
    static constexpr int kValuePx = 14;
    static constexpr int kArrowPx = 16;
    static constexpr int kArrowGap = 6;
    static constexpr double kPressedOpacity = 0.2;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void refreshAccessibleText();

    Kind m_kind;
    QLabel* m_label = nullptr;
    QLabel* m_hint = nullptr;
    QLabel* m_value = nullptr;
    QLabel* m_arrow = nullptr;
    QWidget* m_control = nullptr;
    QGraphicsOpacityEffect* m_pressFade = nullptr;
    bool m_last = false;
    QColor m_line;
    QColor m_focus;
};

/// A card of rows: `bg2` with 14 px corners; the rows stack without gaps and only the last has no border.
class SettingsCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsCard)

public:
    explicit SettingsCard(QWidget* parent = nullptr);

    void addRow(SettingsRow* row);
    void setThemePalette(const ThemePalette& palette);

    static constexpr int kCornerRadius = 14;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_rows = nullptr;
    QList<SettingsRow*> m_list;
    QColor m_face;
};


/// Makes the nearest scroll area around `widget` bring it into view, as keyboard focus moves onto it.
void scrollIntoView(QWidget* widget);

} // namespace hl
