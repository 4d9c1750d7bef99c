#pragma once

#include "platform/key_value_storage.h"

#include "build_info.h"

#include <QSettings>
#include <QString>

#include <memory>

namespace hl {

/// Local storage in the platform's settings store: on Linux an INI file named after the product under the XDG
/// config directory, on macOS the application's preferences.
///
/// Every `set` reaches the disk before it returns, so a change survives the process being killed right
/// after. A value that cannot be written stays readable from this object for the rest of the run and is
/// written along with the next write that succeeds. A stored value that is not a single string (a hand edit
/// with an unquoted comma reads back as a list) is unreadable and counts as absent.
class QSettingsStorage final : public KeyValueStorage {
public:
    /// The user's own settings, under the product name as organisation and application, without the
    /// system-wide fallbacks.
    QSettingsStorage();
    /// An INI file at `filePath` instead; its folder is created on the first write.
    explicit QSettingsStorage(const QString& filePath);
    ~QSettingsStorage() override;
    QSettingsStorage(const QSettingsStorage&) = delete;
    QSettingsStorage& operator=(const QSettingsStorage&) = delete;

    std::optional<QString> get(const QString& key) override;
    void set(const QString& key, const QString& value) override;

    /// Where the values live.
    QString fileName() const { return m_settings->fileName(); }

    inline static const QString kOrganisation = QString::fromUtf8(build::kProductName);
    inline static const QString kApplication = QString::fromUtf8(build::kProductName);

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace hl
