/*
 * Shows either the privacy text or the terms in one sheet. showDocument records which one,
 * rebuilds the texts and opens the sheet. retranslate runs at construction, on each language
 * change and on every showDocument. It sets the header, the accessible name and the close button,
 * and fills the privacy body with the settings-file, autostart and ring-record paths as message
 * parameters. The bundled licence text appears only under the terms.
 */
#include "screens/settings/legal_sheet.h"

#include "agent/autostart_entry.h"
#include "agent/ring_record.h"
#include "i18n/language_context.h"
#include "platform/qsettings_storage.h"
#include "ui/accessible_parts.h"
#include "ui/column.h"
#include "ui/text.h"

#include <QEvent>
#include <QFile>

namespace hl {

using namespace metrics;

LegalSheet::LegalSheet(const LanguageContext& language, QWidget* owner)
    : ModalOverlay(owner)
    , m_language(language)
{
    setObjectName(QStringLiteral("legalSheet"));
    auto* content = new QWidget;
    ColumnLayout column(content);
    m_header = new TextBlock(QString(), textStyle(kTextSheetTitle, ThemeColor::Ink, kSemiBold));
    // Clear of the close button.
    m_header->setContentsMargins(0, 0, 32, 0);
    column.add(m_header);
    markDialogTitle(m_header);
    m_body = new TextBlock(QString(), textStyle(kTextBody, ThemeColor::Ink, kRegular, 24));
    m_body->setObjectName(QStringLiteral("legalBody"));
    column.add(m_body, 12);
    m_licence = new TextBlock(QString(), textStyle(kTextCaption, ThemeColor::InkDim, kRegular, 18));
    m_licence->setObjectName(QStringLiteral("licence"));
    column.add(m_licence, 16);
    setContent(content);
    retranslate();
}

// isVisibleTo(this) follows the sheet's own choice, so the licence is counted correctly even while
// the sheet itself is hidden.
QString LegalSheet::text() const
{
    QString all = m_header->text() + u'\n' + m_body->text();
    if (m_licence->isVisibleTo(this)) all += u'\n' + m_licence->text();
    return all;
}

QString LegalSheet::settingsFile()
{
    // A throwaway QSettings with the storage's format, scope and names reports the native location
    // without any value being read.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QSettingsStorage::kOrganisation,
                     QSettingsStorage::kApplication)
        .fileName();
}

QString LegalSheet::licenceText()
{
    // The licence comes from the Qt resource; if it cannot be opened the result is empty and the
    // licence block stays blank.
    QFile file(QStringLiteral(":/LICENSE"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

void LegalSheet::showDocument(Document document)
{
    // The document is set before retranslate, so the texts already match it when open shows the
    // sheet.
    m_document = document;
    retranslate();
    open();
}

void LegalSheet::changeEvent(QEvent* event)
{
    ModalOverlay::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) retranslate();
}

void LegalSheet::retranslate()
{
    const bool privacy = m_document == Document::Privacy;
    m_header->setPlain(m_language.t(privacy ? u"settings.privacy" : u"settings.terms"));
    setAccessibleName(m_header->text());
    setCloseButton(true, m_language.t(u"common.close"));
    m_body->setPlain(privacy ? m_language.t(u"legal.privacy",
                                            {{QStringLiteral("file"), settingsFile()},
                                             {QStringLiteral("autostart"), AutostartEntry::defaultPath()},
                                             {QStringLiteral("record"), RingRecord::defaultPath()}})
                             : m_language.t(u"legal.terms"));
    // The licence's own words are English in every language; only the notice above is translated.
    if (!privacy && m_licence->text().isEmpty()) m_licence->setPlain(licenceText());
    // Hidden under the privacy text, which is what text() checks through isVisibleTo.
    m_licence->setVisible(!privacy);
}

} // namespace hl
