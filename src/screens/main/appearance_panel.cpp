/*
 * Builds the appearance panel. It has one collapsible section per dial pack, then a row of
 * illustration buttons, then one section per theme group that has themes. Each heading is a
 * checkable card that toggles its id in m_packs or m_groups. showExpansion applies those sets and
 * fills a section's grid of cards the first time it opens. Cards call the store's setFace or
 * setTheme. The store's changed signal then resets which sections are open to those of the current
 * face and theme, and passes the view date on to the thumbnails. An accessibility factory makes
 * the headings read as expandable buttons.
 */
#include "screens/main/appearance_panel.h"

#include "dial/dial_catalogue.h"
#include "i18n/language_context.h"
#include "settings/settings_store.h"
#include "ui/accessible_parts.h"
#include "ui/button.h"
#include "ui/card.h"
#include "ui/dial_widget.h"
#include "ui/flow_layout.h"
#include "ui/text.h"
#include "util/css_color.h"

#include <QAccessible>
#include <QApplication>
#include <QAccessibleWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace hl {

namespace {

using namespace metrics;

// The side, in px, of each dial's thumbnail.
constexpr int kThumb = 48;
constexpr int kSwatch = 28;
constexpr double kCardShare = 0.47;

/// A theme's swatch: a 28 px disc of its colour, which is the theme's own, not the theme in force.
class Swatch final : public QWidget {
public:
    // The colour string is parsed once, when the swatch is built.
    Swatch(const QString& color, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_color(cssColor(color))
    {
        setFixedSize(kSwatch, kSwatch);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(rect());
    }

private:
    QColor m_color;
};

/// Marks a pack or group heading, and says whether its cards show.
constexpr char kExpandedProperty[] = "hlExpanded";

// To a screen reader a heading is a button that opens and closes what lies under it, not a check box.
class HeadingAccessible final : public QAccessibleWidget {
public:
    // The role is Button, with clicked(bool) registered as the signal that drives its state.
    explicit HeadingAccessible(QAbstractButton* heading)
        : QAccessibleWidget(heading, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    // Expanded and collapsed come from the heading's property, not its checked state, and pressed
    // follows isDown.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const bool open = widget()->property(kExpandedProperty).toBool();
        s.expandable = true;
        s.expanded = open;
        s.collapsed = !open;
        s.pressed = heading()->isDown();
        return s;
    }

    // Press is offered first, and only while the heading is enabled.
    QStringList actionNames() const override
    {
        return (widget()->isEnabled() ? QStringList{pressAction()} : QStringList()) +
               QAccessibleWidget::actionNames();
    }

    // A press on a disabled heading is ignored, and any other action goes to the base class.
    void doAction(const QString& action) override
    {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (widget()->isEnabled()) heading()->click();
    }

private:
    QAbstractButton* heading() const { return static_cast<QAbstractButton*>(widget()); }
};

// Only buttons that carry the expanded property get this interface. Any other object gets null,
// which leaves it to Qt's own interfaces. The property must therefore be set before the first
// query.
QAccessibleInterface* headingFactory(const QString&, QObject* object)
{
    auto* heading = qobject_cast<QAbstractButton*>(object);
    if (!heading || !heading->property(kExpandedProperty).isValid()) return nullptr;
    return new HeadingAccessible(heading);
}

// The text lets mouse presses through to the card beneath it.
TextBlock* shown(TextBlock* block)
{
    block->setAttribute(Qt::WA_TransparentForMouseEvents);
    return block;
}

} // namespace

// Sections are held by unique_ptr, so pointers to them stay valid as m_sections grows. Entries
// stay empty until the section is first filled.
struct AppearancePanel::Section {
    struct Entry {
        QString key; ///< a dial id or a theme key
        PressableCard* card = nullptr;
        TextBlock* name = nullptr;
        TextBlock* tag = nullptr;
        DialWidget* thumbnail = nullptr;
    };

    QString id; ///< a pack id or a theme group key
    bool isPack = true;
    PressableCard* head = nullptr;
    TextBlock* chevron = nullptr;
    TextBlock* title = nullptr;
    QWidget* grid = nullptr; ///< made when first opened
    std::vector<Entry> entries;
};

AppearancePanel::AppearancePanel(const ScreenServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
{
    // The static local installs the factory once per process, on the first panel built.
    static const bool headingsSpeak = [] {
        QAccessible::installFactory(headingFactory);
        return true;
    }();
    Q_UNUSED(headingsSpeak);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Pack sections come first, in dialPacks order, then the illustration row, then the colour
    // title and the theme groups. Each addSection appends to the column made just above.
    for (const DialPack& pack : dialPacks())
        addSection(pack.id, true);

    m_artTitle = heading(QString(), kTextLabel, this);
    m_artTitle->setContentsMargins(4, kGapSection, 4, 0);
    column->addWidget(m_artTitle);
    m_artRow = new QWidget(this);
    auto* buttons = new QHBoxLayout(m_artRow);
    buttons->setContentsMargins(4, 0, 4, 0);
    buttons->setSpacing(kGapRow);
    ButtonStyle adjust = ButtonStyle::primary(kTextBody, 10, kRadiusCard);
    adjust.weight = kSemiBold;
    adjust.border = ThemeColor::Gold;
    ButtonStyle reset = ButtonStyle::quiet(kTextBody, 10, kRadiusCard);
    reset.text = ThemeColor::InkDim;
    m_adjust = new Button(adjust, QString(), m_artRow);
    m_reset = new Button(reset, QString(), m_artRow);
    m_adjust->setObjectName(QStringLiteral("adjustEnter"));
    m_reset->setObjectName(QStringLiteral("adjustReset"));
    buttons->addWidget(m_adjust, 1);
    buttons->addWidget(m_reset, 1);
    column->addWidget(m_artRow);
    connect(m_adjust, &QAbstractButton::clicked, this, &AppearancePanel::adjustRequested);
    connect(m_reset, &QAbstractButton::clicked, this, [this] { m_services.store.resetArtXform(); });

    m_colorTitle = heading(QString(), kTextLabel, this);
    m_colorTitle->setContentsMargins(4, kGapSection, 4, 4);
    column->addWidget(m_colorTitle);
    // A theme group with no themes gets no section.
    for (const QString& group : themeGroups()) {
        const bool any = std::any_of(themeList().begin(), themeList().end(),
                                     [&](const ThemeEntry& t) { return t.group == group; });
        if (any) addSection(group, false);
    }
    // The closing stretch keeps the sections at the top. fill inserts grids by index, so they land
    // before it.
    column->addStretch(1);

    // A face or theme change reopens only the sections of the current choice. A view-date change
    // reaches only thumbnails that already exist, which means those of sections opened at least
    // once.
    connect(&services.store, &SettingsStore::changed, this, [this](SettingsFields fields) {
        if (fields & (SettingsField::Face | SettingsField::Theme)) {
            resetExpansion();
            keepFocusInSight();
        }
        if (!fields.testFlag(SettingsField::ViewDate)) return;
        for (const auto& section : m_sections)
            for (const Section::Entry& e : section->entries)
                if (e.thumbnail) e.thumbnail->setViewDate(m_services.store.settings().viewDate);
    });
    retranslate();
    resetExpansion();
}

AppearancePanel::~AppearancePanel() = default;

AppearancePanel::Section* AppearancePanel::addSection(const QString& id, bool isPack)
{
    auto section = std::make_unique<Section>();
    section->id = id;
    section->isPack = isPack;
    section->head = new PressableCard({.radius = kRadiusToggle}, 0.6, this);
    // Before anything asks how it looks to a screen reader: the first answer is kept.
    section->head->setProperty(kExpandedProperty, false);
    // Being checkable lets the heading's checked state show whether the section is open.
    section->head->setCheckable(true);
    markExpandable(section->head);
    markContentShownOnly(section->head);
    section->head->setObjectName((isPack ? QStringLiteral("pack:") : QStringLiteral("group:")) + id);
    auto* row = new QHBoxLayout(section->head);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(kGapRow);
    section->chevron = shown(new TextBlock(QString(), textStyle(kTextNote, ThemeColor::InkDim)));
    section->chevron->setWrapping(false);
    hideFromAssistiveTools(section->chevron);
    section->chevron->setFixedWidth(14);
    section->title = shown(new TextBlock(QString(), textStyle(kTextLabel, ThemeColor::Ink, kBold)));
    section->title->setContentsMargins(4, 0, 4, 0);
    // The count is the number of dials in the matching pack, or of themes in the group. A group of
    // 3 themes shows "3" and gives "3" as the accessible description.
    int count = 0;
    if (isPack) {
        for (const DialPack& pack : dialPacks())
            if (pack.id == id) count = static_cast<int>(pack.dials.size());
    } else {
        count = static_cast<int>(std::count_if(themeList().begin(), themeList().end(),
                                               [&](const ThemeEntry& t) { return t.group == id; }));
    }
    auto* number =
        shown(new TextBlock(QString::number(count), textStyle(kTextCaption, ThemeColor::InkFaint)));
    number->setWrapping(false);
    section->head->setAccessibleDescription(QString::number(count));
    row->addWidget(section->chevron, 0, Qt::AlignVCenter);
    row->addWidget(section->title, 1, Qt::AlignVCenter);
    row->addWidget(number, 0, Qt::AlignVCenter);
    // The id is captured by value, so the lambda stays valid after this call returns.
    connect(section->head, &QAbstractButton::clicked, this, [this, id, isPack] {
        if (isPack)
            togglePack(id);
        else
            toggleGroup(id);
    });
    // The cast relies on the panel's layout being the QVBoxLayout made in the constructor.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->addSpacing(kGapSection);
    column->addWidget(section->head);
    m_sections.push_back(std::move(section));
    return m_sections.back().get();
}

// addCard builds a checkable single-choice card with the picture on the left and the name and tag
// on the right, then freezes its content. The names and tags stay empty until retranslate runs at
// the end.
void AppearancePanel::fill(Section& section)
{
    section.grid = new QWidget(this);
    auto* flow = new FlowLayout(section.grid, kGapRow, kCardShare);
    flow->setContentsMargins(0, kGapItems, 0, 0);
    const auto addCard = [&](const QString& key, QWidget* picture) {
        Section::Entry e{.key = key};
        e.card = new PressableCard({.radius = kRadiusCard}, 0.7, section.grid);
        e.card->setCheckable(true);
        markSingleChoice(e.card);
        e.card->setObjectName((section.isPack ? QStringLiteral("dial:") : QStringLiteral("theme:")) + key);
        auto* row = new QHBoxLayout(e.card);
        row->setContentsMargins(10, 10, 10, 10);
        row->setSpacing(kGapItems);
        row->addWidget(picture, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        e.name = shown(new TextBlock(QString(), textStyle(kTextNote, ThemeColor::InkDim)));
        e.tag = shown(new TextBlock(QString(), textStyle(kTextTagline, ThemeColor::InkFaint)));
        texts->addWidget(e.name);
        texts->addWidget(e.tag);
        texts->addStretch(1);
        row->addLayout(texts, 1);
        e.card->freezeContent();
        flow->addWidget(e.card);
        return e;
    };
    const Settings& s = m_services.store.settings();
    if (section.isPack) {
        for (const DialPack& pack : dialPacks()) {
            if (pack.id != section.id) continue;
            for (const DialEntry& entry : pack.dials) {
                // Each thumbnail is a 48 px dial that shows only the verse layer and cannot be
                // picked, drawn for the settings' view date.
                auto* thumb = new DialWidget(m_services.ticker, m_services.clock);
                thumb->setFixedSize(kThumb, kThumb);
                thumb->setTranslator(m_services.language.translator());
                thumb->setViewDate(s.viewDate);
                thumb->setFace(renderStyleOf(entry.id));
                Layers verseOnly;
                verseOnly.set(LayerKey::Verse, true);
                thumb->setLayers(verseOnly);
                thumb->setPickable(false);
                // The entry is copied into the list only after its thumbnail is set.
                Section::Entry e = addCard(entry.id, thumb);
                e.thumbnail = thumb;
                // A click only asks the store for the face. The store's changed signal then
                // re-marks the current card and reopens the sections.
                connect(e.card, &QAbstractButton::clicked, this,
                        [this, id = entry.id] { m_services.store.setFace(id); });
                section.entries.push_back(e);
            }
        }
    } else {
        for (const ThemeEntry& theme : themeList()) {
            if (theme.group != section.id) continue;
            Section::Entry e = addCard(theme.key, new Swatch(theme.swatch));
            connect(e.card, &QAbstractButton::clicked, this,
                    [this, key = theme.key] { m_services.store.setTheme(key); });
            section.entries.push_back(e);
        }
    }
    // The grid goes right under its heading.
    auto* column = static_cast<QVBoxLayout*>(layout());
    // Without this index, a grid opened later would be appended after the closing stretch and the
    // sections below it.
    column->insertWidget(column->indexOf(section.head) + 1, section.grid);
    // Cards made after the headings that follow would come after them in the Tab order.
    QWidget* previous = section.head;
    for (const Section::Entry& e : section.entries) {
        setTabOrder(previous, e.card);
        previous = e.card;
    }
    // retranslate covers every section, which fills the new entries' texts. markCurrent then
    // checks the current card.
    retranslate();
    markCurrent();
}

// Every section closes, then the pack holding the current face and the group of the current theme
// open. A face or theme with no entry opens none.
void AppearancePanel::resetExpansion()
{
    const Settings& s = m_services.store.settings();
    m_packs.clear();
    m_groups.clear();
    if (const DialPack* pack = packOfDial(s.faceKey)) m_packs.insert(pack->id);
    if (const ThemeEntry* theme = themeEntry(s.themeKey)) m_groups.insert(theme->group);
    showExpansion();
    markCurrent();
}

void AppearancePanel::keepFocusInSight()
{
    // The sections that close above the card just chosen would carry it out of the view; it is brought back
    // once the panel has been laid out anew.
    QPointer<QWidget> focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus)) return;
    QScrollArea* area = nullptr;
    // The nearest scroll area among the panel's ancestors is the one that moves.
    for (QWidget* w = parentWidget(); w && !area; w = w->parentWidget())
        area = qobject_cast<QScrollArea*>(w);
    if (!area) return;
    QMetaObject::invokeMethod(
        area,
        [area, focus] {
            // No horizontal margin is used, and kGapSection is kept above and below the widget.
            if (focus) area->ensureWidgetVisible(focus, 0, kGapSection);
        },
        Qt::QueuedConnection);
}

void AppearancePanel::togglePack(const QString& packId)
{
    // erase returns 0 when the pack was closed, and then it is opened. Any number of sections can
    // be open at once.
    if (!m_packs.erase(packId)) m_packs.insert(packId);
    showExpansion();
}

void AppearancePanel::toggleGroup(const QString& groupKey)
{
    if (!m_groups.erase(groupKey)) m_groups.insert(groupKey);
    showExpansion();
}

void AppearancePanel::showExpansion()
{
    for (const auto& section : m_sections) {
        const bool open = (section->isPack ? m_packs : m_groups).contains(section->id);
        // A section's grid is made only on its first opening.
        if (open && !section->grid) fill(*section);
        section->head->setChecked(open);
        // An accessibility event is sent only when the open state actually changes, and it flags
        // both expanded and collapsed as changed.
        if (section->head->property(kExpandedProperty) != QVariant(open)) {
            section->head->setProperty(kExpandedProperty, open);
            QAccessible::State changed;
            changed.expanded = true;
            changed.collapsed = true;
            QAccessibleStateChangeEvent event(section->head, changed);
            QAccessible::updateAccessibility(&event);
        }
        // One chevron stands for open and the other for closed.
        section->chevron->setPlain(open ? QStringLiteral("\u25be") : QStringLiteral("\u25b8"));
        if (section->grid) section->grid->setVisible(open);
    }
    // The illustration heading and its buttons show only when the current face's style has art.
    const bool art = !renderStyleOf(m_services.store.settings().faceKey).art.isEmpty();
    m_artTitle->setVisible(art);
    m_artRow->setVisible(art);
}

void AppearancePanel::markCurrent()
{
    const Settings& s = m_services.store.settings();
    for (const auto& section : m_sections)
        for (const Section::Entry& e : section->entries) {
            // Pack entries compare against the face key and theme entries against the theme key.
            // Only the current card gets the gold border, and the rest get none.
            const bool current = e.key == (section->isPack ? s.faceKey : s.themeKey);
            e.card->setChecked(current);
            e.card->setLook(
                {.border = current ? std::optional(ThemeColor::Gold) : std::nullopt, .radius = kRadiusCard});
        }
}

QAbstractButton* AppearancePanel::headingOf(const QString& packOrGroup) const
{
    // The first match wins. Packs were added first, so a pack takes precedence over a group with
    // the same id. Returns null when nothing matches.
    for (const auto& section : m_sections)
        if (section->id == packOrGroup) return section->head;
    return nullptr;
}

QList<DialWidget*> AppearancePanel::thumbnails() const
{
    QList<DialWidget*> shown;
    for (const auto& section : m_sections)
        for (const Section::Entry& e : section->entries)
            if (e.thumbnail && e.thumbnail->isVisibleTo(this)) shown << e.thumbnail;
    return shown;
}

void AppearancePanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) retranslate();
}

void AppearancePanel::retranslate()
{
    const Translator& tr = m_services.language.translator();
    for (const auto& section : m_sections) {
        // A pack's title comes from its titleKey and a group's from "themeGroup.<id>". The
        // heading's accessible name copies the title.
        if (section->isPack) {
            for (const DialPack& pack : dialPacks())
                if (pack.id == section->id) section->title->setPlain(tr.t(pack.titleKey));
        } else {
            section->title->setPlain(tr.t(QStringLiteral("themeGroup.") + section->id));
        }
        section->head->setAccessibleName(section->title->text());
        for (const Section::Entry& e : section->entries) {
            QString name;
            QString tag;
            if (section->isPack) {
                const DialEntry& dial = dialById(e.key);
                name = tr.t(dial.nameKey);
                // A dial shows a tag only when it has a tag key. Thumbnails get the new translator
                // so their own texts follow the language.
                if (!dial.tagKey.isEmpty()) tag = tr.t(dial.tagKey);
                e.thumbnail->setTranslator(tr);
            } else {
                // A theme's name comes from "theme.<key>" and its tag from "theme.<key>Tag".
                name = tr.t(QStringLiteral("theme.") + e.key);
                tag = tr.t(QStringLiteral("theme.") + e.key + QStringLiteral("Tag"));
            }
            e.name->setPlain(name);
            e.tag->setPlain(tag);
            // An empty tag is hidden, and the card's accessible name then holds the name alone.
            // Otherwise it reads "name, tag".
            e.tag->setVisible(!tag.isEmpty());
            e.card->setAccessibleName(tag.isEmpty() ? name : name + QStringLiteral(", ") + tag);
        }
    }
    m_artTitle->setPlain(tr.t(u"look.artAdjust"));
    m_adjust->setText(tr.t(u"adjust.enter"));
    m_reset->setText(tr.t(u"adjust.reset"));
    m_colorTitle->setPlain(tr.t(u"look.color"));
}

} // namespace hl
