#pragma once

#include <QString>

#include <optional>

namespace hl {

/// Strings under string keys in the machine's local storage, surviving restarts.
///
/// Neither operation fails towards the caller: a key that cannot be read is absent, and a value that cannot
/// be written is dropped quietly (the caller keeps its in-memory value for the run).
class KeyValueStorage {
public:
    virtual ~KeyValueStorage() = default;
    virtual std::optional<QString> get(const QString& key) = 0;
    virtual void set(const QString& key, const QString& value) = 0;
};

} // namespace hl
