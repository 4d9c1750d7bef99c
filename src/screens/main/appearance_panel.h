#pragma once

#include "ui/screen_services.h"
#include "theme/themes.h"

#include <QWidget>

#include <set>

class QVBoxLayout;

namespace hl {

class DialWidget;

/// The appearance panel's content: the dials pack by pack and the colour themes group by group, each a
/// heading that opens its cards; for an illustrated dial, the illustration's Adjust and Reset.
///
/// Choosing a dial or a theme applies it at once and leaves the panel open. Whenever it is shown, and whenever
/// the dial or theme changes while it is, exactly the pack of the current dial and the group of the current
/// theme are open.
class AppearancePanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppearancePanel)

public:
    explicit AppearancePanel(const ScreenServices& services, QWidget* parent = nullptr);

    /// Opens exactly the current dial's pack and the current theme's group, and rebuilds.
    void resetExpansion();
    const std::set<QString>& expandedPacks() const { return m_packs; }
    const std::set<QString>& expandedGroups() const { return m_groups; }
    /// Opens or closes a pack's or a group's cards, as its heading does.
    void togglePack(const QString& packId);
    void toggleGroup(const QString& groupKey);
    /// The thumbnails now shown (for tests and measurements).
    QList<DialWidget*> thumbnails() const;

signals:
    void adjustRequested();

private:
    void rebuild();

    ScreenServices m_services;
    QVBoxLayout* m_column;
    std::set<QString> m_packs;
    std::set<QString> m_groups;
};

} // namespace hl
