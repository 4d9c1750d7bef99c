#pragma once

#include "ui/modal_overlay.h"

#include <QAbstractButton>
#include <QList>
#include <QString>

namespace hl {

class LanguageContext;

/// The label of a language preference: "system" as `settings.langSystem` in the current language, a language
/// code as that language's own name (the same in every interface language), anything else as it is.
QString languagePreferenceLabel(const QString& pref, const LanguageContext& language);

/// One choice of the language dialog: its label (16 px `ink`) on the left and, when it is the preference in
/// force, a "✓" (16 px bold `gold`) on the right; 20 px inner margins left and right, 14 px top and bottom
/// and a 1 px `line` border below except on the last. Exposed as a radio button named by its label.
class LanguageChoiceRow final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LanguageChoiceRow)

public:
    LanguageChoiceRow(QString value, QWidget* parent = nullptr);

    const QString& value() const { return m_value; }
    void setLabel(const QString& label);
    QString label() const;
    /// Whether the "✓" shows.
    bool isMarked() const { return isChecked(); }
    void setLast(bool last);
    void setThemePalette(const ThemePalette& palette);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kSidePadding = 20;
    static constexpr int kVerticalPadding = 14;
    static constexpr int kTextPx = 16;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QString m_value;
    bool m_last = false;
    QColor m_ink;
    QColor m_gold;
    QColor m_line;
};

/// The language dialog: the ten preferences ("system" and the nine languages, in that order) in a card 88 %
/// of the window wide (at most 600 px, the settings column) and at most 76 % of its height, scrolling without
/// a scroll bar. Pressing a choice makes it the preference and closes the dialog; every text of the window
/// follows at once through the language context. The backdrop, Escape or leaving the screen close it too.
class LanguageDialog final : public ModalOverlay {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LanguageDialog)

public:
    LanguageDialog(LanguageContext& language, QWidget* owner);

    /// The overlay's palette and the rows' colours.
    void setTheme(const ThemePalette& palette);

    /// The rows in dialog order.
    const QList<LanguageChoiceRow*>& choices() const { return m_rows; }
    LanguageChoiceRow* choice(const QString& value) const;

    static constexpr int kMaxWidth = 600;

private:
    void refresh();

    LanguageContext& m_language;
    QList<LanguageChoiceRow*> m_rows;
};

} // namespace hl
