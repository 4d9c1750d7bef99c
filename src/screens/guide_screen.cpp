/*
 * Builds a guide page from QLabel rich text: a how-to passage, the current year's feasts as rows
 * with a top rule, and the prayer hours as rounded cards. Colours come from the theme palette
 * named in the settings. rebuild deletes and remakes the content widget and both row lists, stores
 * the background colour for paintEvent and hands the palette to the PageColumn. The constructor
 * connects the store's changed signal and the language's languageChanged signal to rebuild, so
 * either one redraws the page while the queued call restores the scroll position. paintEvent fills
 * m_bg and queues one rebuild when the year changes.
 */
#include "screens/guide_screen.h"

#include "ui/glyph_tile.h"

#include "screens/settings/page_column.h"
#include "scene/scene_render.h"
#include "platform/clock.h"
#include "settings/settings_store.h"
#include "i18n/language_context.h"
#include "calendar/liturgical.h"
#include "calendar/tables.h"
#include "theme/themes.h"
#include "dial/dial_builder.h"
#include "dial/glyphs.h"
#include "util/css_color.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace hl {

namespace {


// A feast row's top border, or a prayer card's rounded outline.
class Framed final : public QWidget {
public:
    // TopLine draws a single 1 px rule along the top edge, and Card draws a rounded outline around
    // the whole widget.
    enum class Frame { TopLine, Card };
    Frame frame = Frame::TopLine;
    // The caller sets this colour after construction, before the widget is first painted.
    QColor line;
    using QWidget::QWidget;

protected:
    // The card's rectangle is inset by half a pixel, so the 1 px antialiased pen falls on pixel
    // centres and is not clipped at the edges. The corner radius is 12.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (frame == Frame::TopLine) {
            p.fillRect(QRect(0, 0, width(), 1), line);
            return;
        }
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(line, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

// px is a pixel size and color is a CSS colour string for cssColor. weight is a CSS font weight,
// defaulting to regular (400).
struct TextStyle {
    int px;
    QString color;
    int weight = 400;
    int lineHeight = 0; ///< 0: the font's own
};

// The text is HTML-escaped, so any < or & in a translation shows literally. name() writes the
// colour as #RRGGBB. The size is not set here; it comes from the label's font.
QString span(const QString& text, const TextStyle& style)
{
    return QStringLiteral("<span style=\"color:%1; font-weight:%2;\">%3</span>")
        .arg(cssColor(style.color).name())
        .arg(style.weight)
        .arg(text.toHtmlEscaped());
}

// A wrapping rich-text label in `style`, its text already marked up; a line height is the block's.
QLabel* textLabel(QWidget* parent, const QString& html, const TextStyle& style, const QString& name = {})
{
    // Only style.px reaches the font; colour and weight travel inside the span markup. A
    // lineHeight of 24, for example, wraps the html in a div with "line-height:24px" of Qt's fixed
    // type, and 0 leaves it untouched.
    auto* label = new QLabel(parent);
    QFont f = label->font();
    f.setPixelSize(style.px);
    label->setFont(f);
    label->setWordWrap(true);
    // Rich text is forced so the markup is never treated as plain text.
    label->setTextFormat(Qt::RichText);
    label->setObjectName(name);
    const QString block =
        style.lineHeight > 0
            ? QStringLiteral("<div style=\"line-height:%1px; -qt-line-height-type:fixed;\">%2</div>")
                  .arg(style.lineHeight)
                  .arg(html)
            : html;
    label->setText(block);
    return label;
}

// April 20 gives "4 / 20".
QString dateText(const QDate& date)
{
    // Spaces around the slash, unlike the sheets' 4/20.
    return QStringLiteral("%1 / %2").arg(date.month()).arg(date.day());
}

// 6 gives "06:00".
QString hourText(int hour)
{
    return QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0'));
}

} // namespace

GuideScreen::GuideScreen(const ScreenServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_page(new PageColumn(kMaxColumnWidth, this))
{
    setObjectName(QStringLiteral("guideScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    m_page->columnLayout()->setContentsMargins(20, 12, 20, 20);
    rebuild();
    // Every settings change triggers a full rebuild, whichever fields changed, and so does every
    // language change.
    connect(&services.store, &SettingsStore::changed, this, &GuideScreen::rebuild);
    connect(&services.language, &LanguageContext::languageChanged, this, &GuideScreen::rebuild);
}

GuideScreen::~GuideScreen() = default;

QWidget* GuideScreen::column() const
{
    return m_page->column();
}

// The scroll value is read before the old content is deleted, since removing it can shrink the
// range and clamp the value. The lists are cleared because they held widgets of that content.
void GuideScreen::rebuild()
{
    m_rebuildPending = false;
    const int scrolled = m_page->verticalScrollBar()->value();
    delete m_content;
    m_feastRows.clear();
    m_prayerCards.clear();

    // The palette follows the settings' theme key and supplies every colour used below.
    const ThemePalette& tc = getThemePalette(m_services.store.settings().themeKey);
    const LanguageContext& lang = m_services.language;
    m_year = localDate(m_services.clock.now()).year();
    // paintEvent fills the screen with this stored colour.
    m_bg = cssColor(tc.bg);
    m_page->setThemePalette(tc);

    m_content = new QWidget(m_page->column());
    // Spacing is zero, so every gap is an explicit addSpacing.
    auto* col = new QVBoxLayout(m_content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    // The style is given twice: span takes its colour and weight, and textLabel takes its size.
    col->addWidget(textLabel(m_content, span(lang.t(u"guide.howTo"), {20, tc.ink, 700}), {20, tc.ink, 700},
                             QStringLiteral("howTo")));
    col->addSpacing(8);
    col->addWidget(textLabel(m_content, span(lang.t(u"guide.howToBody"), {14, tc.ink}), {14, tc.ink, 400, 24},
                             QStringLiteral("howToBody")));
    col->addSpacing(12);
    col->addWidget(textLabel(m_content, span(lang.t(u"guide.tip"), {13, tc.inkDim}), {13, tc.inkDim, 400, 21},
                             QStringLiteral("tip")));
    col->addSpacing(28);
    col->addWidget(textLabel(
        m_content, span(lang.t(u"guide.festSection", {{QStringLiteral("y"), m_year}}), {16, tc.ink, 700}),
        {16, tc.ink, 700}, QStringLiteral("festSection")));
    col->addSpacing(10);

    // The feasts depend on the calendar choices in the settings as well as on the year.
    for (const Feast& feast : feastsOfYear(m_year, calendarChoices(m_services.store.settings()))) {
        auto* row = new Framed(m_content);
        row->frame = Framed::Frame::TopLine;
        row->line = cssColor(tc.line);
        row->setObjectName(QStringLiteral("feast_") + feast.key);
        auto* h = new QHBoxLayout(row);
        // The row has 12 px above and below and none at the sides.
        h->setContentsMargins(0, 12, 0, 12);
        h->setSpacing(12);
        // Top alignment keeps the tile level with the first line when the texts wrap.
        h->addWidget(new GlyphTile(feast.glyph, tc.feastColor(feast.color), GuideScreen::kTilePx, GuideScreen::kGlyphPx, row), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(0);
        const QString key = QStringLiteral("fest.") + feast.key;
        const TextStyle name{14, tc.ink, 600};
        // The name, a space, then the gold date, both at 14 px and weight 600, form one label.
        texts->addWidget(textLabel(row,
                                   span(lang.t(key + QStringLiteral(".name")), name) + QStringLiteral(" ") +
                                       span(dateText(feast.date), {14, tc.gold, 600}),
                                   name, QStringLiteral("line1")));
        const TextStyle rule{11, tc.inkFaint};
        texts->addWidget(textLabel(
            row, span(feast.en + QStringLiteral(" · ") + lang.t(feastRuleKey(feast)), rule), rule,
            QStringLiteral("line2")));
        // A 2 px gap separates the rule line from the description.
        texts->addSpacing(2);
        const TextStyle desc{13, tc.inkDim, 400, 20};
        texts->addWidget(
            textLabel(row, span(lang.t(key + QStringLiteral(".desc")), desc), desc, QStringLiteral("line3")));
        // Stretch 1 lets the texts take the width the tile leaves.
        h->addLayout(texts, 1);
        col->addWidget(row);
        m_feastRows << row;
    }

    col->addSpacing(28);
    col->addWidget(textLabel(m_content, span(lang.t(u"guide.prayerSection"), {16, tc.ink, 700}),
                             {16, tc.ink, 700}, QStringLiteral("prayerSection")));
    col->addSpacing(10);
    for (const PrayerHour& hour : prayerHours()) {
        auto* card = new Framed(m_content);
        card->frame = Framed::Frame::Card;
        card->line = cssColor(tc.line);
        card->setObjectName(QStringLiteral("prayer_") + hour.en);
        auto* h = new QHBoxLayout(card);
        // 12 px of padding on every side keeps the contents inside the rounded outline.
        h->setContentsMargins(12, 12, 12, 12);
        h->setSpacing(12);
        h->addWidget(new GlyphTile(hour.glyph, tc.gold, GuideScreen::kTilePx, GuideScreen::kGlyphPx, card), 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(0);
        const TextStyle name{15, tc.ink, 600};
        texts->addWidget(textLabel(card,
                                   span(lang.t(QStringLiteral("prayerName.") + hour.en), name) +
                                       QStringLiteral(" ") + span(hourText(hour.hour), {15, tc.gold, 400}),
                                   name, QStringLiteral("line1")));
        texts->addSpacing(2);
        const TextStyle latin{12, tc.inkFaint};
        texts->addWidget(textLabel(card, span(hour.en, latin), latin, QStringLiteral("line2")));
        h->addLayout(texts, 1);
        col->addWidget(card);
        // The 8 px gap follows every card, including the last one.
        col->addSpacing(8);
        m_prayerCards << card;
    }

    m_page->columnLayout()->addWidget(m_content);
    // The new content is laid out on the next turn of the event loop; the reader's place is kept after it.
    QMetaObject::invokeMethod(
        this, [this, scrolled] { m_page->verticalScrollBar()->setValue(scrolled); }, Qt::QueuedConnection);
    update();
}

// A new year seen here queues a single rebuild. m_rebuildPending stays set until that rebuild
// runs.
void GuideScreen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_bg);
    // A new year may have begun since the guide was drawn; the rebuild cannot happen inside a paint.
    if (!m_rebuildPending && localDate(m_services.clock.now()).year() != m_year) {
        m_rebuildPending = true;
        QMetaObject::invokeMethod(this, &GuideScreen::rebuild, Qt::QueuedConnection);
    }
}

} // namespace hl
