#pragma once

#include <QLayout>
#include <QList>

namespace hl {

/// Lays its items out left to right in rows that wrap, `gap` px apart both ways: the repeat chips, the
/// timer's presets, the appearance panel's cards. An item is as wide as it asks (never wider than the row),
/// or, with `itemShare` above 0, that share of the width, with every item of a row as tall as the row.
/// Rows start at the left, or are centred.
class FlowLayout final : public QLayout {
    Q_DISABLE_COPY_MOVE(FlowLayout)

public:
    explicit FlowLayout(QWidget* parent = nullptr, int gap = 8, double itemShare = 0,
                        Qt::Alignment rowAlign = Qt::AlignLeft);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    /// Places the items in `rect` (only measures when `apply` is false); answers the height used.
    int arrange(const QRect& rect, bool apply) const;
    int itemHeight(QLayoutItem* item, int width) const;

    QList<QLayoutItem*> m_items;
    int m_gap;
    double m_share;
    Qt::Alignment m_rowAlign;
};

} // namespace hl
