#pragma once

#include "ui/screen_services.h"

#include <QWidget>

#include <set>
#include <vector>

class QAbstractButton;

namespace hl {

class Button;
class DialWidget;
class PressableCard;
class TextBlock;

/// The appearance panel's content: the dials pack by pack and the colour themes group by group, each a
/// heading that opens its cards; for an illustrated dial, the illustration's Adjust and Reset.
///
/// Choosing a dial or a theme applies it at once and leaves the panel open. Whenever it is shown, and
/// whenever the dial or theme changes while it is, exactly the pack of the current dial and the group of the
/// current theme are open. Opening and closing a heading only shows or hides its cards, so the panel stays
/// where it is scrolled and the focus stays where it is; a pack's cards are made the first time it opens.
class AppearancePanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppearancePanel)

public:
    explicit AppearancePanel(const ScreenServices& services, QWidget* parent = nullptr);
    ~AppearancePanel() override;

    /// Opens exactly the current dial's pack and the current theme's group.
    void resetExpansion();
    const std::set<QString>& expandedPacks() const { return m_packs; }
    const std::set<QString>& expandedGroups() const { return m_groups; }
    /// Opens or closes a pack's or a group's cards, as its heading does.
    void togglePack(const QString& packId);
    void toggleGroup(const QString& groupKey);
    /// The heading of a pack or a theme group.
    QAbstractButton* headingOf(const QString& packOrGroup) const;
    /// The thumbnails now shown (for tests and measurements).
    QList<DialWidget*> thumbnails() const;

signals:
    void adjustRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Section;
    Section* addSection(const QString& id, bool isPack);
    void fill(Section& section);
    void showExpansion();
    /// Scrolls the panel's view, once laid out, so the control with the focus shows.
    void keepFocusInSight();
    void markCurrent();
    void retranslate();

    ScreenServices m_services;
    std::vector<std::unique_ptr<Section>> m_sections;
    std::set<QString> m_packs;
    std::set<QString> m_groups;
    TextBlock* m_artTitle = nullptr;
    QWidget* m_artRow = nullptr;
    Button* m_adjust = nullptr;
    Button* m_reset = nullptr;
    TextBlock* m_colorTitle = nullptr;
};

} // namespace hl
