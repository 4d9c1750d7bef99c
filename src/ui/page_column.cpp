#include "ui/page_column.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace hl {

namespace {

// The column takes the page up to its maximum width; beyond it the stretches on both sides share the rest.
constexpr int kColumnStretch = 1000;

class Column final : public QWidget {
public:
    Column(int maxWidth, QWidget* parent)
        : QWidget(parent)
        , m_maxWidth(maxWidth)
    {
        setMaximumWidth(maxWidth);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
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
    auto* centre = new QHBoxLayout(page);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setSpacing(0);
    m_column = new Column(maxWidth, page);
    m_layout = new QVBoxLayout(m_column);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Centred between two stretches rather than by alignment: an aligned item would be asked its height for
    // the page's whole width, and its text, wrapped at the narrower column, would be cut short.
    centre->addStretch(1);
    centre->addWidget(m_column, kColumnStretch);
    centre->addStretch(1);
    setWidget(page);
    // The scroll area gives its page a background of its own; the screen's `bg` shows through instead, and
    // the screen beneath is painted as it is.
    page->setAutoFillBackground(false);
}

} // namespace hl
