#pragma once

#include <QWidget>

#include <initializer_list>

class QLayout;
class QVBoxLayout;

namespace hl {

/// A column of widgets with nothing between them unless asked, as the sheets and cards stack their lines:
/// `add` puts `above` px of room before a widget.
class ColumnLayout {
public:
    explicit ColumnLayout(QWidget* owner);
    QWidget* add(QWidget* widget, int above = 0);
    /// Room of `px` after the last item.
    void space(int px);
    QVBoxLayout* layout() const { return m_layout; }

private:
    QVBoxLayout* m_layout;
};

/// The height `widget` takes at `width`: its height for that width, or its size hint's height when that does
/// not depend on the width.
int heightAt(const QWidget* widget, int width);
/// The same for a layout, its widget's margins included.
int heightAt(const QLayout* layout, int width);

/// Widgets stacked in a new widget, with `gaps[i]` px above item i (none when not given).
QWidget* stacked(std::initializer_list<QWidget*> items, std::initializer_list<int> gaps = {});

} // namespace hl
