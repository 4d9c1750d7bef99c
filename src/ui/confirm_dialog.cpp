/*
 * Builds the small notice-or-question card on a ModalOverlay: a centred title, an optional message
 * and a row of two equal-width buttons. setConfirmable switches between a one-button notice, where
 * the confirm button just closes, and a question, where it emits confirmed and cancel shows. Each
 * setter reruns retranslate for the button texts and restyle for their looks. Button texts fall
 * back to the language's common.ok and common.cancel when no custom text is set, and are refreshed
 * on a language change.
 */
#include "ui/confirm_dialog.h"

#include "i18n/language_context.h"
#include "ui/accessible_parts.h"
#include "ui/button.h"
#include "ui/column.h"
#include "ui/text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace hl {

namespace {

// Full width up to 340 px with 40 px clear at the sides, 22 px inside; it never needs to scroll.
CardShape noticeShape()
{
    return {.widthShare = 1.0,
            .maxWidth = ConfirmDialog::kMaxWidth,
            .maxHeightShare = 0.86,
            .margins = QMargins(22, 22, 22, 22),
            .scrollShare = 0.86,
            .sideMargin = 40};
}

} // namespace

ConfirmDialog::ConfirmDialog(QWidget* owner, const LanguageContext& language)
    : ModalOverlay(owner, noticeShape())
    , m_language(language)
{
    auto* content = new QWidget;
    ColumnLayout column(content);
    m_title = new TextBlock(QString(), textStyle(metrics::kTextHeader, ThemeColor::Ink, metrics::kBold),
                            Qt::AlignHCenter);
    m_title->setObjectName(QStringLiteral("noticeTitle"));
    markDialogTitle(m_title);
    column.add(m_title);
    m_message =
        new TextBlock(QString(), textStyle(metrics::kTextBody, ThemeColor::InkDim, metrics::kRegular, 22),
                      Qt::AlignHCenter);
    m_message->setObjectName(QStringLiteral("noticeBody"));
    markDialogMessage(m_message);
    // 10 px between the title and the message.
    column.add(m_message, 10);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    // Both buttons start with placeholder looks; restyle, reached through setConfirmable at the
    // end of the constructor, sets their final ones.
    m_cancel =
        new Button(ButtonStyle::quiet(metrics::kTextLead, 12, metrics::kRadiusCard), QString(), content);
    m_confirm =
        new Button(ButtonStyle::primary(metrics::kTextLead, 12, metrics::kRadiusCard), QString(), content);
    // A stretch of 1 each gives both buttons the same width.
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_confirm, 1);
    column.space(20);
    column.layout()->addLayout(buttons);
    setContent(content);

    connect(m_cancel, &QAbstractButton::clicked, this, &ModalOverlay::close);
    // As a notice the single button only closes; as a question, closing is left to whoever handles
    // confirmed.
    connect(m_confirm, &QAbstractButton::clicked, this, [this] {
        if (m_confirmable)
            emit confirmed();
        else
            close();
    });
    // Starts as a notice, which also sets the button texts and styles and hides cancel.
    setConfirmable(false);
}

void ConfirmDialog::setTitle(const QString& title)
{
    m_title->setPlain(title);
}

void ConfirmDialog::setMessage(const QString& message)
{
    m_message->setPlain(message);
    // An empty message hides its text block.
    m_message->setVisible(!message.isEmpty());
}

void ConfirmDialog::setConfirmText(const QString& text)
{
    m_confirmText = text;
    retranslate();
}

void ConfirmDialog::setCancelText(const QString& text)
{
    m_cancelText = text;
    retranslate();
}

void ConfirmDialog::setConfirmable(bool confirmable)
{
    m_confirmable = confirmable;
    // A notice tells of something that happened; a question is a dialog.
    setAlert(!confirmable);
    m_cancel->setVisible(confirmable);
    // Texts and styles are redone because the red look applies only to a question.
    retranslate();
    restyle();
}

void ConfirmDialog::setDestructive(bool destructive)
{
    m_destructive = destructive;
    restyle();
}

QString ConfirmDialog::title() const
{
    return m_title->text();
}

QString ConfirmDialog::message() const
{
    return m_message->text();
}

QAbstractButton* ConfirmDialog::confirmButton() const
{
    return m_confirm;
}

QAbstractButton* ConfirmDialog::cancelButton() const
{
    return m_cancel;
}

void ConfirmDialog::changeEvent(QEvent* event)
{
    ModalOverlay::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) retranslate();
}

void ConfirmDialog::retranslate()
{
    // An empty custom text falls back to the current language's text, so clearing it restores the
    // default.
    m_cancel->setText(m_cancelText.isEmpty() ? m_language.t(u"common.cancel") : m_cancelText);
    m_confirm->setText(m_confirmText.isEmpty() ? m_language.t(u"common.ok") : m_confirmText);
}

void ConfirmDialog::restyle()
{
    // Red shows only when the dialog also asks; a notice keeps the primary look even if marked
    // destructive.
    const bool red = m_confirmable && m_destructive;
    m_confirm->setButtonStyle(red ? ButtonStyle::destructive(metrics::kTextLead, 12, metrics::kRadiusCard)
                                  : ButtonStyle::primary(metrics::kTextLead, 12, metrics::kRadiusCard));
    // Beside the gold button, cancel is a face of its own on the card.
    ButtonStyle cancel = ButtonStyle::quiet(metrics::kTextLead, 12, metrics::kRadiusCard);
    cancel.fill = ThemeColor::Bg;
    m_cancel->setButtonStyle(cancel);
}

} // namespace hl
