/*
 * Builds a centred card on a ModalOverlay with a title, an escaped message and a row of Cancel and
 * confirm buttons, and keeps their texts and colours in step with its flags. Confirm either emits
 * `confirmed` in the confirmable form or closes the card; Cancel always closes it.
 * `setConfirmable`, `setDestructive` and `applyPalette` all end in `restyle`, and the confirm text
 * and the language both go through `retranslate`, so the setters can come in any order.
 */
#include "screens/confirm_dialog.h"

#include "i18n/language_context.h"
#include "screens/calendar/calendar_widgets.h"
#include "util/css_color.h"

#include <QHBoxLayout>
#include <QLabel>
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

QLabel* centredLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Centred and wrapping, so long texts break onto more lines instead of widening the card.
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

} // namespace

ConfirmDialog::ConfirmDialog(QWidget* owner, LanguageContext& language)
    : ModalOverlay(owner, noticeShape())
    , m_language(language)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_title = centredLabel(content);
    // The title is plain text, so markup characters in it show as typed.
    m_title->setTextFormat(Qt::PlainText);
    setLabelFont(m_title, 17, 700);
    column->addWidget(m_title);
    column->addSpacing(10);
    // Rich text only for the 22 px line height; the message itself is escaped.
    m_message = centredLabel(content);
    m_message->setTextFormat(Qt::RichText);
    setLabelFont(m_message, 14);
    column->addWidget(m_message);
    column->addSpacing(20);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_cancel = new TextButton(QString(), content);
    m_confirm = new TextButton(QString(), content);
    // Equal stretch splits the row evenly; with Cancel hidden, the confirm button takes all of it.
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_confirm, 1);
    column->addLayout(buttons);
    setContent(content);

    connect(m_cancel, &QAbstractButton::clicked, this, &ModalOverlay::close);
    // In the confirmable form the card stays open after `confirmed`; the receiver decides whether
    // to close it.
    connect(m_confirm, &QAbstractButton::clicked, this, [this] {
        if (m_confirmable)
            emit confirmed();
        else
            close();
    });
    // Only the button texts are redone on a language change; the title and message stay as set.
    connect(&language, &LanguageContext::languageChanged, this, &ConfirmDialog::retranslate);
    // Starts as the one-button notice, which also sets the button texts and colours once.
    setConfirmable(false);
    applyPalette(themePalette());
}

void ConfirmDialog::setTitle(const QString& title)
{
    m_title->setText(title);
    m_title->setAccessibleName(title);
}

void ConfirmDialog::setMessage(const QString& message)
{
    // The text is escaped first and its newlines are turned into <br> after, so "a<b\nc" shows as
    // two lines with the "<" visible.
    QString html = message.toHtmlEscaped();
    html.replace(u'\n', QStringLiteral("<br>"));
    m_message->setText(QStringLiteral("<div style=\"line-height:22px\">%1</div>").arg(html));
    // The unescaped text is kept as the accessible name, which `message` returns.
    m_message->setAccessibleName(message);
}

void ConfirmDialog::setConfirmText(const QString& text)
{
    m_confirmText = text;
    retranslate();
}

void ConfirmDialog::setConfirmable(bool confirmable)
{
    m_confirmable = confirmable;
    m_cancel->setVisible(confirmable);
    retranslate();
    restyle();
}

void ConfirmDialog::setDestructive(bool destructive)
{
    m_destructive = destructive;
    restyle();
}

void ConfirmDialog::applyPalette(const ThemePalette& palette)
{
    setThemePalette(palette);
    restyle();
}

QString ConfirmDialog::title() const
{
    return m_title->text();
}

QString ConfirmDialog::message() const
{
    return m_message->accessibleName();
}

QAbstractButton* ConfirmDialog::confirmButton() const
{
    return m_confirm;
}

QAbstractButton* ConfirmDialog::cancelButton() const
{
    return m_cancel;
}

void ConfirmDialog::retranslate()
{
    m_cancel->setText(m_language.t(u"common.cancel"));
    // An empty confirm text, as after construction, falls back to `common.ok`.
    m_confirm->setText(m_confirmText.isEmpty() ? m_language.t(u"common.ok") : m_confirmText);
}

void ConfirmDialog::restyle()
{
    const ThemePalette& palette = themePalette();
    setTextColor(m_title, cssColor(palette.ink));
    setTextColor(m_message, cssColor(palette.inkDim));
    // Red only when both flags hold; a destructive notice with one button keeps gold.
    const bool red = m_confirmable && m_destructive;
    m_confirm->setLook({.textPx = 16,
                        .weight = 700,
                        .text = red ? QColor(Qt::white) : cssColor(palette.bg),
                        .fill = cssColor(red ? palette.red : palette.gold),
                        .radius = 12,
                        .padding = QMargins(12, 12, 12, 12)});
    m_cancel->setLook({.textPx = 16,
                       .weight = 600,
                       .text = cssColor(palette.ink),
                       .fill = cssColor(palette.bg),
                       .border = cssColor(palette.line),
                       .radius = 12,
                       .padding = QMargins(12, 12, 12, 12)});
}

} // namespace hl
