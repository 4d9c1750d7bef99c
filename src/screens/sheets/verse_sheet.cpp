#include "screens/sheets/verse_sheet.h"

#include "i18n/language_context.h"
#include "platform/clock.h"
#include "platform/share_service.h"
#include "screens/sheets/sheet_parts.h"
#include "util/css_color.h"

namespace hl {

VerseSheet::VerseSheet(const Verse& verse, const ScreenServices& services, const ThemePalette& palette,
                       QWidget* parent)
    : QWidget(parent)
    , m_verse(verse)
    , m_services(services)
    , m_confirmTimer(services.clock.createTimer())
{
    const Translator& tr = services.language.translator();
    const ThemePalette& tc = palette;
    SheetColumn column(this);
    column.add(sheetHeader(tr.t(u"today.verseLabel"), QStringLiteral("Scripture"), tc));
    column.add(textBlock(verse.text, textStyle(24, tc.ink, 600, 38)), 4 + 10)
        ->setObjectName(QStringLiteral("verseText"));
    column.add(textBlock(verse.ref, textStyle(15, tc.gold)), 12)->setObjectName(QStringLiteral("verseRef"));

    m_shareButton = textButton(tr.t(u"verse.share"), textStyle(15, tc.bg, 700), cssColor(tc.gold), QColor(),
                               13, cssColor(tc.ink));
    m_shareButton->setObjectName(QStringLiteral("shareButton"));
    connect(m_shareButton, &QAbstractButton::clicked, this, &VerseSheet::share);
    column.add(m_shareButton, 24);

    m_confirmation = textBlock(QStringLiteral("\u2713 ") + tr.t(u"desktop.copied"), textStyle(13, tc.inkDim),
                               Qt::AlignHCenter);
    m_confirmation->setObjectName(QStringLiteral("shareConfirmation"));
    // The room stays while the note is away, so the sheet does not jump when it comes and goes.
    QSizePolicy keep = m_confirmation->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_confirmation->setSizePolicy(keep);
    m_confirmation->hide();
    column.add(m_confirmation, 10);
}

VerseSheet::~VerseSheet() = default;

QString VerseSheet::shareMessage(const Verse& verse)
{
    return verse.text + QStringLiteral("\n\u2014\u2014") + verse.ref;
}

void VerseSheet::share()
{
    if (!m_services.share.shareText(shareMessage(m_verse))) return;
    m_confirmation->show();
    m_confirmTimer->start(kConfirmMs, [this] { m_confirmation->hide(); });
}

} // namespace hl
