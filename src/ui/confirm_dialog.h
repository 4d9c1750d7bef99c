#pragma once

#include "ui/modal_overlay.h"

class QAbstractButton;

namespace hl {

class Button;
class LanguageContext;
class TextBlock;

/// The small centred card that tells or asks: a title, a message and its buttons, up to 340 px wide and
/// 40 px clear of the window's sides. Any of its forms closes on a click on the backdrop or Escape.
///
/// As a notice it has one button, "OK" unless `setConfirmText` names another, that closes it. Made
/// confirmable it asks: the cancel button ("Cancel" unless `setCancelText` names another) closes it and
/// the confirm button emits `confirmed` (the caller decides whether to close it then); destructive, the
/// confirm button is filled `red` with white text. Its button texts follow the language at once; the title
/// and message are the caller's to set again. A screen reader hears a notice as an alert and a question as
/// a dialog, named by the title and described by the message.
class ConfirmDialog final : public ModalOverlay {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConfirmDialog)

public:
    ConfirmDialog(QWidget* owner, const LanguageContext& language);

    void setTitle(const QString& title);
    void setMessage(const QString& message);
    /// The confirm (or only) button's text; empty for `common.ok`.
    void setConfirmText(const QString& text);
    /// The cancel button's text; empty for `common.cancel`.
    void setCancelText(const QString& text);
    /// Two buttons, the cancel button and the confirm button, instead of one.
    void setConfirmable(bool confirmable);
    void setDestructive(bool destructive);

    QString title() const;
    QString message() const;
    QAbstractButton* confirmButton() const;
    /// Hidden unless confirmable.
    QAbstractButton* cancelButton() const;

    static constexpr int kMaxWidth = 340;

signals:
    void confirmed();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void restyle();

    const LanguageContext& m_language;
    QString m_confirmText;
    QString m_cancelText;
    bool m_confirmable = false;
    bool m_destructive = false;
    TextBlock* m_title = nullptr;
    TextBlock* m_message = nullptr;
    Button* m_cancel = nullptr;
    Button* m_confirm = nullptr;
};

} // namespace hl
