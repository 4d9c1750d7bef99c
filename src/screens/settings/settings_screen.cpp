/*
 * Builds the settings page from a static row table and keeps it in step with the SettingsStore.
 * kRowSpecs fixes the order, section and kind of every row. build walks the table once, starting a
 * new titled card whenever the section key changes, giving each Control row a switch and wiring
 * each Leads row to activate. Two more tables tie switch rows and choice rows to a settings field,
 * a getter and a store setter. The constructor makes a ChoiceDialog for each choice row and
 * connects both kinds back to the store, while applySettings, run on the store's changed signal,
 * pushes fields onto the switches, the choice values and the export dial.
 */
#include "screens/settings/settings_screen.h"

#include "i18n/language_context.h"
#include "screens/export/export_dialog.h"
#include "screens/settings/calendar_export_dialog.h"
#include "screens/settings/choice_dialog.h"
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

// The screen's one table: each row with its section and label keys, what kind of row it is and the hint
// under its label. Rows of one section are neighbours; a section is the run of rows that share its title.
struct RowSpec {
    Item item;
    const char* sectionKey;
    const char* labelKey;
    SettingsRow::Kind kind;
    // Null means the row has no hint; retext skips setHint for it.
    const char* hintKey = nullptr;
};

// A section must stay one unbroken run of rows: build starts a new card on every change of
// sectionKey, so splitting a section would give two cards under the same title.
constexpr RowSpec kRowSpecs[] = {
    {Item::RandomFace, "settings.face", "settings.randomFace", SettingsRow::Kind::Control,
     "settings.randomFaceHint"},
    {Item::ChurchYear, "settings.churchYear", "settings.churchYear", SettingsRow::Kind::Leads},
    {Item::MoreFeasts, "settings.churchYear", "settings.moreFeasts", SettingsRow::Kind::Control,
     "settings.moreFeastsHint"},
    {Item::SeasonRing, "settings.churchYear", "settings.seasonRing", SettingsRow::Kind::Leads},
    {Item::Hemisphere, "settings.churchYear", "settings.hemisphere", SettingsRow::Kind::Leads},
    {Item::ExportCalendar, "settings.churchYear", "settings.exportCalendar", SettingsRow::Kind::Leads,
     "settings.exportCalendarHint"},
    {Item::RemindersWhenClosed, "calendar.reminders", "settings.remindersWhenClosed",
     SettingsRow::Kind::Control, "settings.remindersWhenClosedHint"},
    {Item::Language, "settings.language", "settings.language", SettingsRow::Kind::Leads},
    {Item::Export, "settings.help", "settings.export", SettingsRow::Kind::Leads},
    {Item::Guide, "settings.help", "settings.guide", SettingsRow::Kind::Leads},
    {Item::Privacy, "settings.help", "settings.privacy", SettingsRow::Kind::Leads},
    {Item::Terms, "settings.help", "settings.terms", SettingsRow::Kind::Leads},
    {Item::Version, "settings.about", "settings.version", SettingsRow::Kind::Info},
    {Item::Data, "settings.about", "settings.data", SettingsRow::Kind::Info},
};

// A linear search; an item missing from the table falls back to the first row's spec rather than
// failing.
const RowSpec& specOf(Item item)
{
    for (const RowSpec& spec : kRowSpecs)
        if (spec.item == item) return spec;
    return kRowSpecs[0];
}

// Each switch row with the field it shows and the action that sets it.
struct SwitchSpec {
    Item item;
    SettingsField field;
    bool (*isOn)(const Settings&);
    void (*set)(SettingsStore&, bool);
};

// The field of each entry lets applySettings refresh a switch only when the store reports that
// field changed.
const SwitchSpec kSwitchSpecs[] = {
    {Item::RandomFace, SettingsField::RandomFace, [](const Settings& s) { return s.randomFace; },
     [](SettingsStore& store, bool on) { store.setRandomFace(on); }},
    {Item::MoreFeasts, SettingsField::MoreFeasts, [](const Settings& s) { return s.moreFeasts; },
     [](SettingsStore& store, bool on) { store.setMoreFeasts(on); }},
    {Item::RemindersWhenClosed, SettingsField::RemindersWhenClosed,
     [](const Settings& s) { return s.remindersWhenClosed; },
     [](SettingsStore& store, bool on) { store.setRemindersWhenClosed(on); }},
};

// The answers of a choice row, in the order of the enum's name table, each keyed in the catalogue by the
// name's own texts.
template <typename E> QList<Choice> choicesOf(QString (*labelKey)(E), QString (*hintKey)(E) = nullptr)
{
    QList<Choice> choices;
    // For example, for SeasonRing each enum name n yields value n and, through seasonRingKey, the
    // label key "seasonRing." followed by n.
    for (const EnumName<E>& e : enumValues<E>())
        choices << Choice{.value = QString::fromLatin1(e.name),
                          .labelKey = labelKey(e.value),
                          .hintKey = hintKey ? hintKey(e.value) : QString()};
    return choices;
}

QString seasonRingKey(SeasonRing ring)
{
    return QStringLiteral("seasonRing.") + enumName(ring);
}

QString hemisphereKey(Hemisphere hemisphere)
{
    return QStringLiteral("hemisphere.") + enumName(hemisphere);
}

// Each choice row with its answers, the field it shows, the answer in force and the action that sets it.
struct ChoiceSpec {
    Item item;
    QList<Choice> (*choices)();
    SettingsField field;
    QString (*current)(const Settings&);
    void (*choose)(SettingsStore&, const QString&);
};

const ChoiceSpec kChoiceSpecs[] = {
    {Item::ChurchYear, [] { return choicesOf<Tradition>(traditionNameKey, traditionRuleKey); },
     SettingsField::Tradition,
     // A stored tradition this version does not know shows as the Western calendar it draws.
     [](const Settings& s) { return enumName(calendarChoices(s).tradition); },
     [](SettingsStore& store, const QString& value) {
         // A value that names no member is ignored, so an unknown string leaves the store
         // untouched; the other two setters follow the same rule.
         if (const auto t = enumFromName<Tradition>(value)) store.setTradition(*t);
     }},
    {Item::SeasonRing, [] { return choicesOf<SeasonRing>(seasonRingKey); }, SettingsField::SeasonRing,
     [](const Settings& s) { return enumName(s.seasonRing); },
     [](SettingsStore& store, const QString& value) {
         if (const auto ring = enumFromName<SeasonRing>(value)) store.setSeasonRing(*ring);
     }},
    {Item::Hemisphere, [] { return choicesOf<Hemisphere>(hemisphereKey); }, SettingsField::Hemisphere,
     [](const Settings& s) { return enumName(s.hemisphere); },
     [](SettingsStore& store, const QString& value) {
         if (const auto h = enumFromName<Hemisphere>(value)) store.setHemisphere(*h);
     }},
};

const MessageParams& productName()
{
    // Built once on first use and shared by every label and hint that retext translates.
    static const MessageParams params{{QStringLiteral("name"), QString::fromUtf8(build::kProductName)}};
    return params;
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
    // The rows must exist before the dialogs are made, since each ChoiceDialog takes its object
    // name from its row.
    build();

    m_languageDialog = new LanguageDialog(services.language, this);
    m_exportDialog = new ExportDialog(services, this);
    m_calendarExportDialog = new CalendarExportDialog(services, this);
    m_legal = new LegalSheet(services.language, this);
    for (const ChoiceSpec& spec : kChoiceSpecs) {
        // A choice dialog is titled with the same catalogue key as the row that opens it.
        auto* dialog = new ChoiceDialog(services.language, QString::fromLatin1(specOf(spec.item).labelKey),
                                        spec.choices(), this);
        // For example, the row made from "settings.churchYear" is named "churchYear", so its
        // dialog is "churchYearDialog".
        dialog->setObjectName(row(spec.item)->objectName() + QStringLiteral("Dialog"));
        connect(dialog, &ChoiceDialog::chosen, this,
                [this, choose = spec.choose](const QString& value) { choose(m_services.store, value); });
        m_choiceDialogs.insert(spec.item, dialog);
    }

    // retext runs after the dialogs exist because it ends in showChoices, which writes into them.
    retext();
    // One pass with every field the screen shows sets the switches, the choice values and the
    // export dial from the stored settings before any change arrives.
    applySettings(SettingsField::Theme | SettingsField::Face | SettingsField::Layers |
                  SettingsField::ViewDate | SettingsField::RandomFace | kCalendarFields |
                  SettingsField::RemindersWhenClosed);
    connect(&services.store, &SettingsStore::changed, this, &SettingsScreen::applySettings);
    for (const SwitchSpec& spec : kSwitchSpecs) {
        connect(m_switches.value(spec.item), &QAbstractButton::toggled, this,
                [this, isOn = spec.isOn, set = spec.set](bool on) {
                    // applySettings calls setChecked, which emits toggled. Comparing with the
                    // stored value means such an echo calls no setter, and only a real user change
                    // reaches the store.
                    if (on != isOn(m_services.store.settings())) set(m_services.store, on);
                });
    }
}

SettingsScreen::~SettingsScreen() = default;

void SettingsScreen::build()
{
    QVBoxLayout* column = m_page->columnLayout();
    column->setContentsMargins(0, kTopMargin, 0, 0);
    SettingsCard* card = nullptr;
    QString section;
    for (const RowSpec& spec : kRowSpecs) {
        // The first row always opens a card; after that, a new card starts only when the section
        // key differs from the previous row's.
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
        // The object name is the label key after its first dot, so "settings.remindersWhenClosed"
        // gives "remindersWhenClosed".
        row->setObjectName(QString::fromLatin1(spec.labelKey).section(u'.', 1));
        card->addRow(row);
        // Made right after its row, so that Tab reaches it in the row's place.
        if (spec.kind == SettingsRow::Kind::Control) {
            auto* toggle = new ToggleSwitch(row);
            toggle->setObjectName(row->objectName() + QStringLiteral("Switch"));
            row->setControl(toggle);
            m_switches.insert(spec.item, toggle);
        }
        m_rows << row;
        m_items << spec.item;
        // Only Leads rows react to a click; Control rows act through their switch, and Info rows
        // do nothing.
        if (spec.kind == SettingsRow::Kind::Leads)
            connect(row, &QAbstractButton::clicked, this, [this, item = spec.item] { activate(item); });
    }
    column->addStretch(1);

    // The version is set once and not translated, so retext leaves it alone.
    row(Item::Version)->setValue(QString::fromUtf8(build::kVersion));
}

SettingsRow* SettingsScreen::row(Item item) const
{
    // m_items and m_rows are filled in the same order by build, so an index found in one holds in
    // the other.
    const qsizetype at = m_items.indexOf(item);
    return at < 0 ? nullptr : m_rows[at];
}

ToggleSwitch* SettingsScreen::switchOf(Item item) const
{
    return m_switches.value(item);
}

ChoiceDialog* SettingsScreen::choiceDialog(Item item) const
{
    return m_choiceDialogs.value(item);
}

QAbstractButton* SettingsScreen::guideRow() const
{
    return row(Item::Guide);
}

QWidget* SettingsScreen::column() const
{
    return m_page->column();
}

// Choice items open their dialog from the map; the remaining cases are never connected to activate
// and are listed only so the switch covers every item.
void SettingsScreen::activate(Item item)
{
    switch (item) {
    case Item::Language:
        m_languageDialog->open();
        break;
    case Item::Export:
        m_exportDialog->open();
        break;
    case Item::ExportCalendar:
        m_calendarExportDialog->open();
        break;
    case Item::ChurchYear:
    case Item::SeasonRing:
    case Item::Hemisphere:
        m_choiceDialogs.value(item)->open();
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
    case Item::MoreFeasts:
    case Item::RemindersWhenClosed:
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
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const RowSpec& spec = specOf(m_items[i]);
        // Every label and hint gets the product name as the "name" parameter, so any catalogue
        // entry may refer to it.
        m_rows[i]->setLabel(lang.t(QString::fromLatin1(spec.labelKey), productName()));
        if (spec.hintKey) m_rows[i]->setHint(lang.t(QString::fromLatin1(spec.hintKey), productName()));
        // Only Control rows have a switch; the hash gives null for the others. The switch's
        // accessible name and description follow the row's text.
        if (ToggleSwitch* toggle = m_switches.value(m_items[i])) {
            toggle->setAccessibleName(m_rows[i]->label());
            toggle->setAccessibleDescription(m_rows[i]->hint());
        }
    }
    // The language row shows the preference, not the resolved language, so "system" is shown as
    // such.
    row(Item::Language)->setValue(languagePreferenceLabel(lang.langPref(), lang));
    row(Item::Data)->setValue(lang.t(u"settings.dataLocal"));
    // Choice rows show translated labels as their values, so those are refreshed as well.
    showChoices(kCalendarFields);
}

void SettingsScreen::showChoices(SettingsFields fields)
{
    const Settings& s = m_services.store.settings();
    for (const ChoiceSpec& spec : kChoiceSpecs) {
        if (!fields.testFlag(spec.field)) continue;
        const QString current = spec.current(s);
        m_choiceDialogs.value(spec.item)->setCurrent(current);
        // From the catalogue, not from the dialog, which may hear of a new language after this screen.
        for (const Choice& choice : spec.choices())
            if (choice.value == current) row(spec.item)->setValue(m_services.language.t(choice.labelKey));
    }
}

void SettingsScreen::applySettings(SettingsFields fields)
{
    const Settings& s = m_services.store.settings();
    for (const SwitchSpec& spec : kSwitchSpecs)
        if (fields.testFlag(spec.field)) m_switches.value(spec.item)->setChecked(spec.isOn(s));
    showChoices(fields);
    // The export dial is rebuilt only for fields that change what it draws; a switch-only change
    // skips it.
    if (fields & (SettingsField::Theme | SettingsField::Face | SettingsField::Layers |
                  SettingsField::ViewDate | kCalendarFields))
        updateExportDial();
}

void SettingsScreen::updateExportDial()
{
    const Settings& s = m_services.store.settings();
    // renderStyleOf is called again only when the face key changes or is empty. For example, two
    // updates with the same non-empty key compute the style once.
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
    // The whole widget is filled with the theme background on every paint, since nothing beneath
    // it is assumed to draw one.
    p.fillRect(rect(), themeColor(ThemeColor::Bg));
}

void SettingsScreen::changeEvent(QEvent* event)
{
    // The base class handles the event first; a language change then re-reads every text on the
    // screen.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) retext();
}

} // namespace hl
