#include "screens/settings/settings_screen.h"

#include "i18n/language_context.h"
#include "screens/export/export_dialog.h"
#include "screens/settings/language_dialog.h"
#include "screens/settings/legal_sheet.h"
#include "theme/themes.h"
#include "ui/page_column.h"
#include "ui/settings_row.h"
#include "ui/text.h"
#include "ui/toggle_switch.h"

#include "build_info.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace hl {

namespace {

using Item = SettingsScreen::Item;

// The screen's one table: each row with its section and label keys and what kind of row it is. Rows of one
// section are neighbours; a section is the run of rows that share its title.
struct RowSpec {
    Item item;
    const char* sectionKey;
    const char* labelKey;
    SettingsRow::Kind kind;
};

constexpr RowSpec kRowSpecs[] = {
    {Item::RandomFace, "settings.face", "settings.randomFace", SettingsRow::Kind::Control},
    {Item::Language, "settings.language", "settings.language", SettingsRow::Kind::Leads},
    {Item::Export, "settings.help", "settings.export", SettingsRow::Kind::Leads},
    {Item::Guide, "settings.help", "settings.guide", SettingsRow::Kind::Leads},
    {Item::Privacy, "settings.help", "settings.privacy", SettingsRow::Kind::Leads},
    {Item::Terms, "settings.help", "settings.terms", SettingsRow::Kind::Leads},
    {Item::Version, "settings.about", "settings.version", SettingsRow::Kind::Info},
    {Item::Data, "settings.about", "settings.data", SettingsRow::Kind::Info},
};

const RowSpec& specOf(Item item)
{
    for (const RowSpec& spec : kRowSpecs)
        if (spec.item == item) return spec;
    return kRowSpecs[0];
}

} // namespace

SettingsScreen::SettingsScreen(const ScreenServices& services, Navigation nav, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_nav(std::move(nav))
    , m_page(new PageColumn(metrics::kColumnMaxWidth, this))
{
    setObjectName(QStringLiteral("settingsScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    build();

    m_languageDialog = new LanguageDialog(services.language, this);
    m_exportDialog = new ExportDialog(services, this);
    m_legal = new LegalSheet(services.language, this);

    retext();
    applySettings(SettingsField::Theme | SettingsField::Face | SettingsField::Layers |
                  SettingsField::ViewDate | SettingsField::RandomFace);
    connect(&services.store, &SettingsStore::changed, this, &SettingsScreen::applySettings);
    connect(m_randomFace, &QAbstractButton::toggled, this, [this](bool on) {
        if (on != m_services.store.settings().randomFace) m_services.store.setRandomFace(on);
    });
}

SettingsScreen::~SettingsScreen() = default;

void SettingsScreen::build()
{
    QVBoxLayout* column = m_page->columnLayout();
    column->setContentsMargins(0, kTopMargin, 0, 0);
    SettingsCard* card = nullptr;
    QString section;
    for (const RowSpec& spec : kRowSpecs) {
        if (!card || section != QLatin1String(spec.sectionKey)) {
            section = QString::fromLatin1(spec.sectionKey);
            auto* box = new QWidget(m_page->column());
            auto* boxLayout = new QVBoxLayout(box);
            boxLayout->setContentsMargins(kSectionSideMargin, 0, kSectionSideMargin, kSectionBottomMargin);
            boxLayout->setSpacing(0);
            auto* title = overline(QString(), metrics::kTextCaption, 1, box);
            title->setContentsMargins(kTitleIndent, 0, 0, 0);
            boxLayout->addWidget(title);
            boxLayout->addSpacing(kTitleGap);
            card = new SettingsCard(box);
            boxLayout->addWidget(card);
            column->addWidget(box);
            m_sectionTitles << title;
            m_sectionKeys << section;
            m_cards << card;
        }
        auto* row = new SettingsRow(spec.kind, card);
        row->setObjectName(QString::fromLatin1(spec.labelKey).section(u'.', 1));
        card->addRow(row);
        // Made right after its row, so that Tab reaches it in the row's place.
        if (spec.kind == SettingsRow::Kind::Control) {
            m_randomFace = new ToggleSwitch(row);
            m_randomFace->setObjectName(QStringLiteral("randomFaceSwitch"));
            row->setControl(m_randomFace);
        }
        m_rows << row;
        m_items << spec.item;
        if (spec.kind == SettingsRow::Kind::Leads)
            connect(row, &QAbstractButton::clicked, this, [this, item = spec.item] { activate(item); });
    }
    column->addStretch(1);

    row(Item::Version)->setValue(QString::fromUtf8(build::kVersion));
}

SettingsRow* SettingsScreen::row(Item item) const
{
    const qsizetype at = m_items.indexOf(item);
    return at < 0 ? nullptr : m_rows[at];
}

QAbstractButton* SettingsScreen::guideRow() const
{
    return row(Item::Guide);
}

QWidget* SettingsScreen::column() const
{
    return m_page->column();
}

void SettingsScreen::activate(Item item)
{
    switch (item) {
    case Item::Language:
        m_languageDialog->open();
        break;
    case Item::Export:
        m_exportDialog->open();
        break;
    case Item::Guide:
        m_nav.navigate(Screen::Guide);
        break;
    case Item::Privacy:
        m_legal->openPrivacy();
        break;
    case Item::Terms:
        m_legal->openTerms();
        break;
    case Item::RandomFace:
    case Item::Version:
    case Item::Data:
        break;
    }
}

void SettingsScreen::retext()
{
    const LanguageContext& lang = m_services.language;
    for (qsizetype i = 0; i < m_sectionTitles.size(); ++i)
        m_sectionTitles[i]->setPlain(lang.t(m_sectionKeys[i]));
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setLabel(lang.t(QString::fromLatin1(specOf(m_items[i]).labelKey)));
    row(Item::RandomFace)->setHint(lang.t(u"settings.randomFaceHint"));
    row(Item::Language)->setValue(languagePreferenceLabel(lang.langPref(), lang));
    row(Item::Data)->setValue(lang.t(u"settings.dataLocal"));
    m_randomFace->setAccessibleName(lang.t(u"settings.randomFace"));
    m_randomFace->setAccessibleDescription(lang.t(u"settings.randomFaceHint"));
}

void SettingsScreen::applySettings(SettingsFields fields)
{
    const Settings& s = m_services.store.settings();
    if (fields.testFlag(SettingsField::RandomFace)) m_randomFace->setChecked(s.randomFace);
    if (fields &
        (SettingsField::Theme | SettingsField::Face | SettingsField::Layers | SettingsField::ViewDate |
                   kCalendarFields))
        updateExportDial();
}

void SettingsScreen::updateExportDial()
{
    const Settings& s = m_services.store.settings();
    if (m_exportFaceKey != s.faceKey || m_exportFaceKey.isEmpty()) {
        m_exportFaceKey = s.faceKey;
        m_exportFace = renderStyleOf(s.faceKey);
    }
    // The verse of the day, whatever verse the main screen stepped to.
    m_exportDialog->setDial({.tc = getThemePalette(s.themeKey),
                             .layers = s.layers,
                             .viewDate = s.viewDate,
                             .face = m_exportFace,
                             .verseOffset = 0,
                             .calendar = calendarChoices(s)});
}

void SettingsScreen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), themeColor(ThemeColor::Bg));
}

void SettingsScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) retext();
}

} // namespace hl
