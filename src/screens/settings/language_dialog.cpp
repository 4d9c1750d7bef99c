#include "screens/settings/language_dialog.h"

#include "ui/settings_row.h"
#include "i18n/catalogue.h"
#include "i18n/language_context.h"
#include "util/css_color.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace hl {

namespace {

const QString kSystem = QStringLiteral("system");
const QString kCheckGlyph = QStringLiteral("\u2713");

CardShape languageCardShape()
{
    CardShape shape;
    shape.widthShare = 0.88;
    shape.maxWidth = LanguageDialog::kMaxWidth;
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

LanguageChoiceRow::LanguageChoiceRow(QString value, QWidget* parent)
    : QAbstractButton(parent)
    , m_value(std::move(value))
{
    // Checkable and exclusive, so that screen readers hear a set of radio buttons with one checked, and the
    // arrow keys move between the choices.
    setCheckable(true);
    setAutoExclusive(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    QFont f = font();
    f.setPixelSize(kTextPx);
    setFont(f);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::pressed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::released, this, qOverload<>(&QWidget::update));
}

void LanguageChoiceRow::setLabel(const QString& label)
{
    setText(label);
    updateGeometry();
}

QString LanguageChoiceRow::label() const
{
    return text();
}

void LanguageChoiceRow::setLast(bool last)
{
    m_last = last;
    update();
}

void LanguageChoiceRow::setThemePalette(const ThemePalette& palette)
{
    m_ink = cssColor(palette.ink);
    m_gold = cssColor(palette.gold);
    m_line = cssColor(palette.line);
    update();
}

QSize LanguageChoiceRow::sizeHint() const
{
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(text()) + fm.horizontalAdvance(kCheckGlyph) + 2 * kSidePadding + 16,
            fm.height() + 2 * kVerticalPadding};
}

void LanguageChoiceRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!m_last) p.fillRect(QRect(0, height() - 1, width(), 1), m_line);
    if (hasFocus()) {
        p.setPen(QPen(m_gold, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(6, 3, -6, -4), 8, 8);
    }
    if (isDown()) p.setOpacity(SettingsRow::kPressedOpacity);
    const QRect inner = rect().adjusted(kSidePadding, 0, -kSidePadding, 0);
    p.setPen(m_ink);
    p.setFont(font());
    p.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, text());
    if (isChecked()) {
        QFont bold = font();
        bold.setWeight(QFont::Bold);
        p.setFont(bold);
        p.setPen(m_gold);
        p.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, kCheckGlyph);
    }
}

void LanguageChoiceRow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void LanguageChoiceRow::focusInEvent(QFocusEvent* event)
{
    QAbstractButton::focusInEvent(event);
    scrollIntoView(this);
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
        auto* row = new LanguageChoiceRow(value, content);
        column->addWidget(row);
        m_rows << row;
        connect(row, &QAbstractButton::clicked, this, [this, value] {
            // Closing first hands the focus back to the Language row before the texts change under it.
            close();
            m_language.setLang(value);
        });
    }
    if (!m_rows.isEmpty()) m_rows.last()->setLast(true);
    column->addStretch(1);
    setContent(content);
    refresh();
    connect(&language, &LanguageContext::languageChanged, this, &LanguageDialog::refresh);
    // As in any set of radio buttons, the focus starts on the one that is checked.
    connect(this, &ModalOverlay::opened, this, [this] {
        if (LanguageChoiceRow* current = choice(m_language.langPref()))
            current->setFocus(Qt::PopupFocusReason);
    });
}

void LanguageDialog::setTheme(const ThemePalette& palette)
{
    setThemePalette(palette);
    for (LanguageChoiceRow* row : m_rows)
        row->setThemePalette(palette);
}

LanguageChoiceRow* LanguageDialog::choice(const QString& value) const
{
    for (LanguageChoiceRow* row : m_rows)
        if (row->value() == value) return row;
    return nullptr;
}

void LanguageDialog::refresh()
{
    setAccessibleName(m_language.t(u"settings.language"));
    for (LanguageChoiceRow* row : m_rows) {
        row->setLabel(languagePreferenceLabel(row->value(), m_language));
        row->setChecked(row->value() == m_language.langPref());
    }
}

} // namespace hl
