/*
 * Builds the verse sheet as a column: a header, the verse in large text, its reference, and a
 * share button. Inside the button, a stacked layout holds the label and a confirmation note.
 * retranslate replaces only the header's first run, the title, so the English caption run stays,
 * and it sets the button's texts and accessible names. A press hands shareMessage to the share
 * service. Only when that returns true does the confirmation take the label's place, and the
 * confirm timer puts the label back after kConfirmMs.
 */
#include "screens/sheets/verse_sheet.h"

#include "i18n/language_context.h"
#include "platform/clock.h"
#include "platform/share_service.h"
#include "screens/sheets/sheet_parts.h"
#include "ui/accessible_parts.h"
#include "ui/card.h"
#include "ui/column.h"
#include "ui/text.h"

#include <QEvent>
#include <QStackedLayout>

namespace hl {

using namespace metrics;

VerseSheet::VerseSheet(const Verse& verse, const ScreenServices& services, QWidget* parent)
    : QWidget(parent)
    , m_verse(verse)
    , m_services(services)
    , m_confirmTimer(services.clock.createTimer())
{
    ColumnLayout column(this);
    // Built with an empty title that retranslate fills in; retranslate counts on the title being
    // the header's first run.
    m_header = sheetHeader(QString(), QStringLiteral("Scripture"));
    column.add(m_header);
    auto* text = new TextBlock(verse.text, textStyle(kTextDisplay, ThemeColor::Ink, kSemiBold, 38));
    text->setObjectName(QStringLiteral("verseText"));
    markDialogMessage(text);
    column.add(text, 4 + 10);
    column.add(new TextBlock(verse.ref, textStyle(kTextLabel, ThemeColor::Gold)), 12)
        ->setObjectName(QStringLiteral("verseRef"));

    m_shareButton = new PressableCard({.fill = ThemeColor::Gold, .radius = kRadiusButton});
    m_shareButton->setObjectName(QStringLiteral("shareButton"));
    // The note takes the label's place for a moment: one above the other, the button as tall as the taller,
    // so neither the button nor the sheet changes its height when it comes and goes.
    // The padding is the button's own: a stacked layout leaves its margins out of its height for a width.
    m_shareButton->setContentsMargins(8, 13, 8, 13);
    auto* inside = new QStackedLayout(m_shareButton);
    inside->setContentsMargins(0, 0, 0, 0);
    const TextStyle label = textStyle(kTextLabel, ThemeColor::Bg, kBold);
    m_shareLabel = new TextBlock(QString(), label, Qt::AlignHCenter);
    m_confirmation = new TextBlock(QString(), label, Qt::AlignHCenter);
    m_confirmation->setObjectName(QStringLiteral("shareConfirmation"));
    inside->addWidget(m_shareLabel);
    inside->addWidget(m_confirmation);
    m_shareButton->freezeContent();
    connect(m_shareButton, &QAbstractButton::clicked, this, &VerseSheet::share);
    column.add(m_shareButton, 24);
    showConfirmation(false);
    retranslate();
}

VerseSheet::~VerseSheet() = default;

QString VerseSheet::shareMessage(const Verse& verse)
{
    // Example: text "Be still." with ref "Ps 46:10" gives "Be still.\n——Ps 46:10".
    return verse.text + QStringLiteral("\n\u2014\u2014") + verse.ref;
}

void VerseSheet::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) retranslate();
}

void VerseSheet::retranslate()
{
    const Translator& tr = m_services.language.translator();
    TextRun title = m_header->runs().front();
    title.text = tr.t(u"today.verseLabel");
    QList<TextRun> runs = m_header->runs();
    runs.front() = title;
    m_header->setRuns(runs);
    m_header->setAccessibleName(title.text);
    m_shareLabel->setPlain(tr.t(u"verse.share"));
    // The accessible name is read back from the label, so the spoken name and the shown text
    // match.
    m_shareButton->setAccessibleName(m_shareLabel->text());
    m_confirmation->setPlain(QStringLiteral("\u2713 ") + tr.t(u"desktop.copied"));
}

void VerseSheet::share()
{
    if (!m_services.share.shareText(shareMessage(m_verse))) return;
    showConfirmation(true);
    m_confirmTimer->start(kConfirmMs, [this] { showConfirmation(false); });
}

void VerseSheet::showConfirmation(bool shown)
{
    // The cast holds because the constructor gave the button a QStackedLayout as its layout.
    static_cast<QStackedLayout*>(m_shareButton->layout())
        ->setCurrentWidget(shown ? m_confirmation : m_shareLabel);
}

} // namespace hl
