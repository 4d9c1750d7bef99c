#include "screens/settings/choice_dialog.h"

#include "i18n/language_context.h"
#include "ui/accessible_parts.h"
#include "ui/settings_row.h"
#include "ui/text.h"

#include <QEvent>
#include <QVBoxLayout>

namespace hl {

namespace {

// As the language dialog: the rows run to the card's sides; narrower at most, since a hint is read as a
// sentence and a line across a wide window is hard to follow.
CardShape choiceCardShape()
{
    CardShape shape;
    shape.widthShare = 0.88;
    shape.maxWidth = ChoiceDialog::kMaxWidth;
    shape.maxHeightShare = 0.86;
    shape.margins = QMargins(0, 8, 0, 8);
    shape.scrollShare = 0.86;
    shape.sideMargin = 20;
    return shape;
}

} // namespace

ChoiceDialog::ChoiceDialog(const LanguageContext& language, QString titleKey, QList<Choice> choices,
                           QWidget* owner)
    : ModalOverlay(owner, choiceCardShape())
    , m_language(language)
    , m_titleKey(std::move(titleKey))
    , m_choices(std::move(choices))
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_title = heading(QString(), metrics::kTextTitle, content);
    m_title->setObjectName(QStringLiteral("choiceTitle"));
    markDialogTitle(m_title);
    m_title->setContentsMargins(20, 12, 20, 8);
    column->addWidget(m_title);
    for (const Choice& choice : std::as_const(m_choices)) {
        auto* row = new SettingsRow(SettingsRow::Kind::Choice, content);
        row->setObjectName(choice.value);
        column->addWidget(row);
        m_rows << row;
        connect(row, &QAbstractButton::clicked, this, [this, value = choice.value] {
            // Closing first hands the focus back to the row that opened the dialog before its value changes.
            close();
            emit chosen(value);
        });
    }
    for (SettingsRow* row : std::as_const(m_rows))
        row->setLast(row == m_rows.last());
    column->addStretch(1);
    setContent(content);
    retext();
    connect(this, &ModalOverlay::opened, this, [this] {
        if (SettingsRow* checked = row(m_current)) checked->setFocus(Qt::PopupFocusReason);
    });
}

void ChoiceDialog::setCurrent(const QString& value)
{
    m_current = value;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        // Exclusive buttons refuse to uncheck the checked one by itself; none is checked for an unknown
        // value.
        m_rows[i]->setAutoExclusive(false);
        m_rows[i]->setChecked(m_choices[i].value == value);
        m_rows[i]->setAutoExclusive(true);
    }
}

SettingsRow* ChoiceDialog::row(const QString& value) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (m_choices[i].value == value) return m_rows[i];
    return nullptr;
}

QString ChoiceDialog::title() const
{
    return m_title->text();
}

void ChoiceDialog::changeEvent(QEvent* event)
{
    ModalOverlay::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) retext();
}

void ChoiceDialog::retext()
{
    const QString title = m_language.t(m_titleKey);
    m_title->setPlain(title);
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const Choice& choice = m_choices[i];
        m_rows[i]->setLabel(m_language.t(choice.labelKey));
        m_rows[i]->setHint(choice.hintKey.isEmpty() ? QString() : m_language.t(choice.hintKey));
    }
}

} // namespace hl
