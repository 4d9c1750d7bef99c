#include "ui/page_column.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

namespace hl {

namespace {

// A layout centres a widget at the width it asks for; asking for the full width makes the column take the
// page up to its maximum and stay centred beyond it.
class Column final : public QWidget {
public:
    Column(int maxWidth, QWidget* parent)
        : QWidget(parent)
        , m_maxWidth(maxWidth)
    {
        setMaximumWidth(maxWidth);
    }
    QSize sizeHint() const override { return {m_maxWidth, QWidget::sizeHint().height()}; }

private:
    int m_maxWidth;
};

} // namespace

PageColumn::PageColumn(int maxWidth, QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The controls inside take the focus; the page itself is scrolled by the wheel and by focus moving.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);

    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* centre = new QHBoxLayout(page);
    centre->setContentsMargins(0, 0, 0, 0);
    m_column = new Column(maxWidth, page);
    m_layout = new QVBoxLayout(m_column);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    centre->addWidget(m_column, 0, Qt::AlignHCenter | Qt::AlignTop);
    setWidget(page);
}

void PageColumn::setThemePalette(const ThemePalette& palette)
{
    setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
                                 "QScrollBar:vertical { background: transparent; width: 8px; margin: 2px; }"
                                 "QScrollBar::handle:vertical { background: %1; border-radius: 2px;"
                                 " min-height: 32px; }"
                                 "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                                 "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical {"
                                 " background: transparent; }")
                      .arg(palette.line));
}

} // namespace hl
