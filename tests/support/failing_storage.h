#pragma once

#include "platform/key_value_storage.h"

#include <QString>
#include <QStringList>

namespace hl::test {

/// Storage that is there but refuses service, like a damaged or read-only, full disk: every read finds
/// nothing and every write is dropped. It notes which keys were attempted.
class FailingStorage final : public KeyValueStorage {
public:
    std::optional<QString> get(const QString&) override { return std::nullopt; }
    void set(const QString& key, const QString&) override { m_attempts.append(key); }

    const QStringList& attemptedWrites() const { return m_attempts; }

private:
    QStringList m_attempts;
};

} // namespace hl::test
