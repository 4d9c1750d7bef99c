#pragma once

#include "ui/card.h"

#include <QAbstractButton>
#include <QWidget>

class QGraphicsOpacityEffect;
class QVBoxLayout;

namespace hl {

class TextBlock;

/// One line of a settings card: a label on the left (15 px `ink`), optionally a hint 2 px below it (14 px
/// `inkDim`), and on the right a value (14 px `inkDim`), a "›" (16 px `inkFaint`, 6 px after the value) when
/// the row leads somewhere, or a control of its own. 14 px inner margins on every side and a 1 px `line`
/// border below, except on the card's last row. Label and value wrap when the row is narrow.
///
/// A row that leads somewhere is a button: the pointer and Enter or Space press it, Tab reaches it, and it
/// dims while held down. An information row does nothing when pressed; Tab still reaches it so that a screen
/// reader can read it out, and it is exposed as text (its label as name, its value as description). A row
/// that carries its own control (the switch) leaves the focus to that control. A choice row is one of a set
/// of radio buttons: its label at 16 px with 20 px margins at the sides, and a "✓" (16 px bold `gold`) on
/// the right while it is the one checked.
class SettingsRow final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsRow)

public:
    enum class Kind { Leads, Info, Control, Choice };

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
    /// Whether a choice row shows its "✓".
    bool isMarked() const { return isChecked(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    static constexpr int kPadding = 14;
    static constexpr double kPressedOpacity = 0.2;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    /// Arrows (and Home, End) move the focus between the choices of a set without choosing: a choice is
    /// made with Space or Enter, as a click makes it, so looking through a list changes nothing.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refreshAccessibleText();

    Kind m_kind;
    TextBlock* m_label = nullptr;
    TextBlock* m_hint = nullptr;
    TextBlock* m_value = nullptr;
    TextBlock* m_arrow = nullptr;
    QWidget* m_control = nullptr;
    QGraphicsOpacityEffect* m_pressFade = nullptr;
    bool m_last = false;
};

/// A card of rows: `bg2` with 14 px corners; the rows stack without gaps and only the last has no border.
class SettingsCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsCard)

public:
    explicit SettingsCard(QWidget* parent = nullptr);
    void addRow(SettingsRow* row);
    const QList<SettingsRow*>& rows() const { return m_list; }

    static constexpr int kCornerRadius = 14;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_rows = nullptr;
    QList<SettingsRow*> m_list;
};

/// Makes the nearest scroll area around `widget` bring it into view, as keyboard focus moves onto it.
void scrollIntoView(QWidget* widget);

} // namespace hl
