#include "screens/main/appearance_panel.h"

#include "dial/dial_catalogue.h"
#include "i18n/language_context.h"
#include "platform/second_ticker.h"
#include "settings/settings_store.h"
#include "ui/dial_widget.h"
#include "ui/style.h"
#include "util/css_color.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace hl {

namespace {

/// A pressable row or card of the panel: Enter and Space press it, the focus shows as a ring.
class PanelButton : public QAbstractButton {
public:
    explicit PanelButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        connect(this, &QAbstractButton::pressed, this, qOverload<>(&QWidget::update));
        connect(this, &QAbstractButton::released, this, qOverload<>(&QWidget::update));
    }
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QAbstractButton::sizeHint(); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
            animateClick();
            return;
        }
        QAbstractButton::keyPressEvent(e);
    }
};

/// A pack's or group's heading: chevron, title, and at the far right the number of cards.
class Heading final : public PanelButton {
public:
    Heading(const QString& title, int count, bool expanded, const ThemePalette& tc, QWidget* parent)
        : PanelButton(parent)
    {
        setCheckable(true);
        setChecked(expanded);
        setAccessibleName(title);
        setAccessibleDescription(QString::number(count));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 4, 0, 4);
        row->setSpacing(8);
        auto* chevron = new QLabel(expanded ? QStringLiteral("\u25be") : QStringLiteral("\u25b8"), this);
        chevron->setFixedWidth(14);
        chevron->setFont(pixelFont(this, 13));
        chevron->setStyleSheet(QStringLiteral("color: %1;").arg(qssColor(tc.inkDim)));
        auto* name = new QLabel(title, this);
        name->setFont(pixelFont(this, 15, 700));
        name->setStyleSheet(QStringLiteral("color: %1; margin: 0 4px;").arg(qssColor(tc.ink)));
        auto* number = new QLabel(QString::number(count), this);
        number->setFont(pixelFont(this, 12));
        number->setStyleSheet(QStringLiteral("color: %1;").arg(qssColor(tc.inkFaint)));
        for (QLabel* l : {chevron, name, number})
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(chevron);
        row->addWidget(name);
        row->addStretch(1);
        row->addWidget(number);
        m_ring = cssColor(tc.line);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!showsFocusRing(this) && !isDown()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_ring, 1));
        p.setBrush(isDown() ? QBrush(QColor(0, 0, 0, 40)) : Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }

private:
    QColor m_ring;
};

/// A dial or theme card: a picture beside its name and tagline, ringed in gold when it is the current one.
class Card final : public PanelButton {
public:
    Card(QWidget* picture, const QString& name, const QString& tag, bool current, const ThemePalette& tc,
         QWidget* parent)
        : PanelButton(parent)
        , m_current(current)
        , m_gold(cssColor(tc.gold))
        , m_line(cssColor(tc.line))
    {
        setAccessibleName(tag.isEmpty() ? name : name + QStringLiteral(", ") + tag);
        setCheckable(true);
        setChecked(current);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 10, 10, 10);
        row->setSpacing(10);
        picture->setParent(this);
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(picture, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* title = new QLabel(name, this);
        title->setFont(pixelFont(this, 13));
        title->setStyleSheet(QStringLiteral("color: %1;").arg(qssColor(tc.inkDim)));
        title->setWordWrap(true);
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(title);
        if (!tag.isEmpty()) {
            auto* line = new QLabel(tag, this);
            line->setFont(pixelFont(this, 10.5));
            line->setStyleSheet(QStringLiteral("color: %1;").arg(qssColor(tc.inkFaint)));
            line->setWordWrap(true);
            line->setAttribute(Qt::WA_TransparentForMouseEvents);
            texts->addWidget(line);
        }
        texts->addStretch(1);
        row->addLayout(texts, 1);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return layout()->heightForWidth(w); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isDown()) p.setOpacity(0.7);
        const QColor border = m_current ? m_gold : showsFocusRing(this) ? m_line : Qt::transparent;
        p.setPen(QPen(border, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }

private:
    bool m_current;
    QColor m_gold, m_line;
};

/// A theme's swatch: a 28 px disc of its colour.
class Swatch final : public QWidget {
public:
    Swatch(const QString& color, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_color(cssColor(color))
    {
        setFixedSize(28, 28);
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

/// Cards 47 % of the width, wrapping with 8 px gaps.
class CardGrid final : public QWidget {
public:
    explicit CardGrid(QWidget* parent)
        : QWidget(parent)
    {
    }
    void add(QWidget* card)
    {
        card->setParent(this);
        m_cards << card;
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return place(w, false); }
    QSize sizeHint() const override { return {400, heightForWidth(400)}; }
    QSize minimumSizeHint() const override { return {0, heightForWidth(width() > 0 ? width() : 400)}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(width(), true); }

private:
    int place(int w, bool move) const
    {
        const int cardW = static_cast<int>(0.47 * w);
        const int perRow = std::max(1, (w + 8) / (cardW + 8));
        int y = 0;
        for (qsizetype i = 0; i < m_cards.size(); i += perRow) {
            int rowH = 0;
            for (qsizetype j = i; j < std::min(m_cards.size(), i + perRow); ++j)
                rowH = std::max(rowH, m_cards[j]->heightForWidth(cardW));
            for (qsizetype j = i; move && j < std::min(m_cards.size(), i + perRow); ++j)
                m_cards[j]->setGeometry(static_cast<int>(j - i) * (cardW + 8), y, cardW, rowH);
            y += rowH + 8;
        }
        return std::max(0, y - 8);
    }
    QList<QWidget*> m_cards;
};

QLabel* sectionTitle(const QString& text, const ThemePalette& tc, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(pixelFont(parent, 15, 700));
    label->setStyleSheet(QStringLiteral("color: %1; margin: 18px 4px 4px 4px;").arg(qssColor(tc.ink)));
    return label;
}

} // namespace

AppearancePanel::AppearancePanel(const ScreenServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    connect(&services.store, &SettingsStore::changed, this, [this](SettingsFields fields) {
        if (!(fields & (SettingsField::Face | SettingsField::Theme | SettingsField::ViewDate))) return;
        if (fields & (SettingsField::Face | SettingsField::Theme)) {
            resetExpansion();
            return;
        }
        rebuild();
    });
    connect(&services.language, &LanguageContext::languageChanged, this, &AppearancePanel::rebuild);
    resetExpansion();
}

void AppearancePanel::resetExpansion()
{
    const Settings& s = m_services.store.settings();
    m_packs.clear();
    m_groups.clear();
    if (const DialPack* pack = packOfDial(s.faceKey)) m_packs.insert(pack->id);
    if (const ThemeEntry* theme = themeEntry(s.themeKey)) m_groups.insert(theme->group);
    rebuild();
}

void AppearancePanel::togglePack(const QString& packId)
{
    if (!m_packs.erase(packId)) m_packs.insert(packId);
    rebuild();
}

void AppearancePanel::toggleGroup(const QString& groupKey)
{
    if (!m_groups.erase(groupKey)) m_groups.insert(groupKey);
    rebuild();
}

QList<DialWidget*> AppearancePanel::thumbnails() const
{
    // Rows replaced by a rebuild linger, hidden, until the event loop deletes them.
    QList<DialWidget*> shown = findChildren<DialWidget*>();
    shown.removeIf([this](const DialWidget* d) { return !d->isVisibleTo(this); });
    return shown;
}

void AppearancePanel::rebuild()
{
    // The focus moves with the rebuilt rows: remember which heading or card had it.
    QString focused;
    if (auto* w = qobject_cast<QAbstractButton*>(focusWidget()); w && isAncestorOf(w)) focused = w->objectName();
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const Settings& s = m_services.store.settings();
    const ThemePalette& tc = getThemePalette(s.themeKey);
    const Translator& tr = m_services.language.translator();
    QWidget* toFocus = nullptr;
    const auto keep = [&](QAbstractButton* b, const QString& name) {
        b->setObjectName(name);
        if (name == focused) toFocus = b;
    };

    for (const DialPack& pack : dialPacks()) {
        const bool open = m_packs.contains(pack.id);
        auto* head = new Heading(tr.t(pack.titleKey), static_cast<int>(pack.dials.size()), open, tc, this);
        keep(head, QStringLiteral("pack:") + pack.id);
        connect(head, &QAbstractButton::clicked, this, [this, id = pack.id] { togglePack(id); });
        m_column->addSpacing(18);
        m_column->addWidget(head);
        if (!open) continue;
        auto* grid = new CardGrid(this);
        for (const DialEntry& entry : pack.dials) {
            auto* thumb = new DialWidget(m_services.ticker, m_services.clock);
            thumb->setFixedSize(48, 48);
            thumb->setThemePalette(tc);
            thumb->setTranslator(tr);
            thumb->setViewDate(s.viewDate);
            thumb->setFace(renderStyleOf(entry.id));
            Layers verseOnly;
            verseOnly.set(LayerKey::Verse, true);
            thumb->setLayers(verseOnly);
            thumb->setPickable(false);
            auto* card = new Card(thumb, tr.t(entry.nameKey), entry.tagKey.isEmpty() ? QString() : tr.t(entry.tagKey),
                                  entry.id == s.faceKey, tc, grid);
            keep(card, QStringLiteral("dial:") + entry.id);
            connect(card, &QAbstractButton::clicked, this, [this, id = entry.id] { m_services.store.setFace(id); });
            grid->add(card);
        }
        m_column->addSpacing(10);
        m_column->addWidget(grid);
    }

    if (!renderStyleOf(s.faceKey).art.isEmpty()) {
        m_column->addWidget(sectionTitle(tr.t(u"look.artAdjust"), tc, this));
        auto* row = new QWidget(this);
        auto* buttons = new QHBoxLayout(row);
        buttons->setContentsMargins(4, 0, 4, 0);
        buttons->setSpacing(8);
        auto* adjust = new QPushButton(tr.t(u"adjust.enter"), row);
        auto* reset = new QPushButton(tr.t(u"adjust.reset"), row);
        adjust->setObjectName(QStringLiteral("adjustEnter"));
        reset->setObjectName(QStringLiteral("adjustReset"));
        const QString base = QStringLiteral("QPushButton { padding: 10px 0; border-radius: 12px; border: 1px solid %1;"
                                            " font-size: 14px; font-weight: 600; }");
        adjust->setStyleSheet(base.arg(qssColor(tc.line)) +
                              QStringLiteral("QPushButton { background: %1; color: %2; border-color: %1; }"
                                             "QPushButton:focus { border-color: %3; }")
                                  .arg(qssColor(tc.gold), qssColor(tc.bg), qssColor(tc.ink)));
        reset->setStyleSheet(base.arg(qssColor(tc.line)) +
                             QStringLiteral("QPushButton { background: transparent; color: %1; }"
                                            "QPushButton:focus { border-color: %2; }")
                                 .arg(qssColor(tc.inkDim), qssColor(tc.ink)));
        for (QPushButton* b : {adjust, reset}) {
            b->setCursor(Qt::PointingHandCursor);
            buttons->addWidget(b, 1);
            if (b->objectName() == focused) toFocus = b;
        }
        connect(adjust, &QPushButton::clicked, this, &AppearancePanel::adjustRequested);
        connect(reset, &QPushButton::clicked, this, [this] { m_services.store.resetArtXform(); });
        m_column->addWidget(row);
    }

    m_column->addWidget(sectionTitle(tr.t(u"look.color"), tc, this));
    for (const QString& group : themeGroups()) {
        QList<const ThemeEntry*> members;
        for (const ThemeEntry& theme : themeList())
            if (theme.group == group) members << &theme;
        if (members.isEmpty()) continue;
        const bool open = m_groups.contains(group);
        auto* head = new Heading(tr.t(QStringLiteral("themeGroup.") + group), static_cast<int>(members.size()),
                                 open, tc, this);
        keep(head, QStringLiteral("group:") + group);
        connect(head, &QAbstractButton::clicked, this, [this, group] { toggleGroup(group); });
        m_column->addSpacing(18);
        m_column->addWidget(head);
        if (!open) continue;
        auto* grid = new CardGrid(this);
        for (const ThemeEntry* theme : members) {
            auto* card = new Card(new Swatch(theme->swatch), tr.t(QStringLiteral("theme.") + theme->key),
                                  tr.t(QStringLiteral("theme.") + theme->key + QStringLiteral("Tag")),
                                  theme->key == s.themeKey, tc, grid);
            keep(card, QStringLiteral("theme:") + theme->key);
            connect(card, &QAbstractButton::clicked, this,
                    [this, key = theme->key] { m_services.store.setTheme(key); });
            grid->add(card);
        }
        m_column->addSpacing(10);
        m_column->addWidget(grid);
    }
    m_column->addStretch(1);
    if (toFocus) toFocus->setFocus(Qt::OtherFocusReason);
    updateGeometry();
}

} // namespace hl
