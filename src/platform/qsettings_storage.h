#pragma once

#include "platform/file_replace.h"
#include "platform/key_value_storage.h"

#include "build_info.h"

#include <QHash>
#include <QSet>
#include <QSettings>
#include <QString>

#include <memory>

namespace hl {

/// Local storage in the platform's settings store: on Linux an INI file named after the product under the XDG
/// config directory, read as QSettings reads it; on macOS the application's preferences.
///
/// Every `set` reaches the disk before it returns, so a change survives the process being killed right
/// after. The file is replaced whole or not at all (a full disk leaves the old one as it was), and a write
/// changes only the lines of the keys it writes: comments, spacing and the bytes of other keys stay. A
/// `set` that changes nothing writes nothing. A value that cannot be written stays readable from this object
/// for the rest of the run and pending: it is written with the next `set`, by `flush`, and when this object
/// is destroyed. A stored value that is not a single string (a hand edit with an unquoted comma reads back
/// as a list) is unreadable and counts as absent.
class QSettingsStorage final : public KeyValueStorage {
public:
    /// The user's own settings, under the product name as organisation and application, without the
    /// system-wide fallbacks. What earlier runs killed during a write left beside the file is removed.
    QSettingsStorage();
    /// An INI file at `filePath` instead; its folder is created on the first write. `write` replaces the
    /// system call that writes the file's bytes.
    explicit QSettingsStorage(const QString& filePath, WriteCall write = {});
    ~QSettingsStorage() override;
    QSettingsStorage(const QSettingsStorage&) = delete;
    QSettingsStorage& operator=(const QSettingsStorage&) = delete;

    std::optional<QString> get(const QString& key) override;
    void set(const QString& key, const QString& value) override;
    void flush() override;

    /// Where the values live.
    QString fileName() const;

    inline static const QString kOrganisation = QString::fromUtf8(build::kProductName);
    inline static const QString kApplication = QString::fromUtf8(build::kProductName);

private:
    void load(QSettings& settings);

    QString m_path;                      ///< the INI file; empty where the platform keeps preferences itself
    std::unique_ptr<QSettings> m_native; ///< the preferences where there is no file of ours
    WriteCall m_write;
    QHash<QString, QString> m_values; ///< every readable value, as this run last set it
    QSet<QString> m_pending;          ///< keys whose value is not on disk yet
};

} // namespace hl
