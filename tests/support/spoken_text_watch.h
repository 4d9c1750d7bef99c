#pragma once

#include <QAccessible>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace hl::test {

/// What a screen reader would hear change: the accessible name and description of everything reachable
/// from a widget, sampled whenever the test asks (once per simulated second, say), with how often each
/// object's changed between samples.
class SpokenTextWatch final {
public:
    explicit SpokenTextWatch(QWidget* root)
        : m_root(root)
    {
        sample();
    }

    void sample()
    {
        if (!m_root) return;
        walk(QAccessible::queryAccessibleInterface(m_root));
    }
    /// How many times the name or description of `object` changed.
    int changes(const QObject* object) const { return m_changes.value(object); }
    /// The most changes of any one object.
    int mostChanges() const
    {
        int most = 0;
        for (const int n : m_changes)
            most = std::max(most, n);
        return most;
    }

private:
    void walk(QAccessibleInterface* node)
    {
        if (!node || !node->isValid()) return;
        const QObject* object = node->object();
        const std::pair<QString, QString> now{node->text(QAccessible::Name),
                                              node->text(QAccessible::Description)};
        const auto seen = m_last.constFind(object);
        if (seen != m_last.constEnd() && *seen != now) ++m_changes[object];
        m_last.insert(object, now);
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    }

    QPointer<QWidget> m_root;
    QHash<const QObject*, std::pair<QString, QString>> m_last;
    QHash<const QObject*, int> m_changes;
};

} // namespace hl::test
