#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace hl {

/// The body of a screen under the header: it scrolls vertically, and its content is one column as wide as
/// the page up to `maxWidth`, centred. It paints no background of its own (the screen paints `bg`); its
/// scroll bar, the application style's thin `line` bar, shows only when the column is taller than the page.
class PageColumn final : public QScrollArea {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageColumn)

public:
    PageColumn(int maxWidth, QWidget* parent = nullptr);

    QWidget* column() const { return m_column; }
    QVBoxLayout* columnLayout() const { return m_layout; }

private:
    QWidget* m_column = nullptr;
    QVBoxLayout* m_layout = nullptr;
};

} // namespace hl
