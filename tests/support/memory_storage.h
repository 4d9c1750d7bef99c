#pragma once

#include "platform/key_value_storage.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <utility>

namespace hl::test {

/// Local storage held in memory: what is set can be read back, nothing survives the test.
class MemoryStorage final : public KeyValueStorage {
public:
    explicit MemoryStorage(QHash<QString, QString> values = {})
        : m_values(std::move(values))
    {
    }

    std::optional<QString> get(const QString& key) override
    {
        const auto it = m_values.constFind(key);
        return it == m_values.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
    void set(const QString& key, const QString& value) override
    {
        m_values.insert(key, value);
        m_writes.append(key);
    }

    /// The keys written, in order, one entry per write.
    const QStringList& writes() const { return m_writes; }
    void clearWrites() { m_writes.clear(); }

private:
    QHash<QString, QString> m_values;
    QStringList m_writes;
};

} // namespace hl::test
