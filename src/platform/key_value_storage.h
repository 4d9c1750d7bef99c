#pragma once

#include "platform/file_replace.h"

#include <QString>

#include <functional>
#include <optional>

namespace hl {

/// Strings under string keys in the machine's local storage, surviving restarts.
///
/// Neither operation fails towards the caller: a key that cannot be read is absent, and a value that cannot
/// be written stays readable from this object for the run and pending, to be written with the next write
/// that succeeds. Why writing fails is told through `writeFailure`, once per change of it.
class KeyValueStorage {
public:
    virtual ~KeyValueStorage() = default;
    virtual std::optional<QString> get(const QString& key) = 0;
    virtual void set(const QString& key, const QString& value) = 0;
    /// Tries again to write what earlier writes could not; nothing when all is written.
    virtual void flush() {}

    /// Why the last attempt to write failed; None when it succeeded, or before any.
    WriteFailure writeFailure() const { return m_writeFailure; }
    /// Called with the new `writeFailure` whenever it changes; one listener, an empty function for none.
    void setWriteFailureListener(std::function<void(WriteFailure)> listener)
    {
        m_writeFailureListener = std::move(listener);
    }

protected:
    /// What a write attempt came to; tells the listener when that differs from the last one.
    void reportWrite(WriteFailure failure)
    {
        if (failure == m_writeFailure) return;
        m_writeFailure = failure;
        if (m_writeFailureListener) m_writeFailureListener(failure);
    }

private:
    WriteFailure m_writeFailure = WriteFailure::None;
    std::function<void(WriteFailure)> m_writeFailureListener;
};

} // namespace hl
