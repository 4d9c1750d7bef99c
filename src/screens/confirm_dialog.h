#pragma once

#include "ui/modal_overlay.h"

class QAbstractButton;
class QLabel;

namespace hl {

class LanguageContext;
class TextButton;

/// The small centred notice card: a title, a message and one button ("OK" unless `setConfirmText` names
/// another) that closes it; a card up to 340 px wide, 40 px clear of the window's sides.
///
/// Made confirmable, it asks instead: "Cancel" closes it and the confirm button emits `confirmed` (the caller
/// decides whether to close it then); destructive, the confirm button is filled `red` with white text. A
/// click on the backdrop and Escape close it in either form. Button texts follow the language at once; the
/// title and message are the caller's to set again.
class ConfirmDialog final : public ModalOverlay {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConfirmDialog)

public:
    ConfirmDialog(QWidget* owner, LanguageContext& language);

    void setTitle(const QString& title);
    void setMessage(const QString& message);
    /// The confirm (or only) button's text; empty for `common.ok`.
    void setConfirmText(const QString& text);
    /// Two buttons, "Cancel" and the confirm button, instead of one.
    void setConfirmable(bool confirmable);
    void setDestructive(bool destructive);
    /// Colours the card and its texts; the overlay's own palette follows.
    void applyPalette(const ThemePalette& palette);

    QString title() const;
    QString message() const;
    QAbstractButton* confirmButton() const;
    /// Hidden unless confirmable.
    QAbstractButton* cancelButton() const;

    static constexpr int kMaxWidth = 340;

signals:
    void confirmed();

private:
    void retranslate();
    void restyle();

    LanguageContext& m_language;
    QString m_confirmText;
    bool m_confirmable = false;
    bool m_destructive = false;
    QLabel* m_title = nullptr;
    QLabel* m_message = nullptr;
    TextButton* m_cancel = nullptr;
    TextButton* m_confirm = nullptr;
};

} // namespace hl
