#include "screens/settings/language_dialog.h"

#include "i18n/catalogue.h"
#include "i18n/language_context.h"
#include "ui/settings_row.h"

#include <QEvent>
#include <QVBoxLayout>

namespace hl {

namespace {

const QString kSystem = QStringLiteral("system");

// 88 % of the window's width, however wide it is; at most 76 % of its height, 8 px inside at the top and
// bottom; the rows run to the card's sides.
CardShape languageCardShape()
{
    CardShape shape;
    shape.widthShare = 0.88;
    shape.maxWidth = QWIDGETSIZE_MAX;
    shape.maxHeightShare = 0.76;
    shape.margins = QMargins(0, 8, 0, 8);
    shape.scrollShare = 0.76;
    shape.sideMargin = 20;
    return shape;
}

} // namespace

QString languagePreferenceLabel(const QString& pref, const LanguageContext& language)
{
    if (pref == kSystem) return language.t(u"settings.langSystem");
    for (const Language& l : languages())
        if (pref == QLatin1String(l.code)) return QString::fromUtf8(l.displayName);
    return pref;
}

LanguageDialog::LanguageDialog(LanguageContext& language, QWidget* owner)
    : ModalOverlay(owner, languageCardShape())
    , m_language(language)
{
    setObjectName(QStringLiteral("languageDialog"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const QString& value : languagePreferenceValues()) {
        auto* row = new SettingsRow(SettingsRow::Kind::Choice, content);
        row->setObjectName(value);
        column->addWidget(row);
        m_rows << row;
        m_values << value;
        connect(row, &QAbstractButton::clicked, this, [this, value] {
            // Closing first hands the focus back to the Language row before the texts change under it.
            close();
            m_language.setLang(value);
        });
    }
    if (!m_rows.isEmpty()) m_rows.last()->setLast(true);
    for (qsizetype i = 0; i + 1 < m_rows.size(); ++i)
        m_rows[i]->setLast(false);
    column->addStretch(1);
    setContent(content);
    refresh();
    // As in any set of radio buttons, the focus starts on the one that is checked.
    connect(this, &ModalOverlay::opened, this, [this] {
        if (SettingsRow* current = choice(m_language.langPref())) current->setFocus(Qt::PopupFocusReason);
    });
}

SettingsRow* LanguageDialog::choice(const QString& value) const
{
    const qsizetype at = m_values.indexOf(value);
    return at < 0 ? nullptr : m_rows[at];
}

void LanguageDialog::changeEvent(QEvent* event)
{
    ModalOverlay::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) refresh();
}

void LanguageDialog::refresh()
{
    setAccessibleName(m_language.t(u"settings.language"));
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        m_rows[i]->setLabel(languagePreferenceLabel(m_values[i], m_language));
        m_rows[i]->setChecked(m_values[i] == m_language.langPref());
    }
}

} // namespace hl
