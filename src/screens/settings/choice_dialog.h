#pragma once

#include "ui/modal_overlay.h"

#include <QList>
#include <QString>

namespace hl {

class LanguageContext;
class SettingsRow;
class TextBlock;

/// One answer of a ChoiceDialog: the value it stands for and the catalogue keys of its label and of a hint
/// under the label (none when empty).
struct Choice {
    QString value;
    QString labelKey;
    QString hintKey = {};
};

/// A question with a few answers, one of them in force: a title over the answers as choice rows, in a card
/// 88 % of the window wide up to 520 px, scrolling without a scroll bar when the window is short. Pressing
/// an answer closes the dialog and emits `chosen`; the backdrop and Escape close it with nothing chosen.
/// The focus starts on the answer in force, as in any set of radio buttons. Its texts follow the language.
class ChoiceDialog final : public ModalOverlay {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChoiceDialog)

public:
    ChoiceDialog(const LanguageContext& language, QString titleKey, QList<Choice> choices, QWidget* owner);

    /// Marks the answer for `value`; none for a value that is not one of them.
    void setCurrent(const QString& value);
    QString current() const { return m_current; }
    /// The rows in dialog order.
    const QList<SettingsRow*>& rows() const { return m_rows; }
    SettingsRow* row(const QString& value) const;
    QString title() const;

    static constexpr int kMaxWidth = 520;

signals:
    void chosen(const QString& value);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retext();

    const LanguageContext& m_language;
    QString m_titleKey;
    QList<Choice> m_choices;
    QList<SettingsRow*> m_rows;
    TextBlock* m_title = nullptr;
    QString m_current;
};

} // namespace hl
