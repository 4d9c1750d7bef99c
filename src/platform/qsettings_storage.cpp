#include "platform/qsettings_storage.h"

#include <QVariant>

namespace hl {

QSettingsStorage::QSettingsStorage()
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, kOrganisation,
                                             kApplication))
{
    // The organisation-wide and system-wide files are somebody else's; only the user's own choices count.
    m_settings->setFallbacksEnabled(false);
}

QSettingsStorage::QSettingsStorage(const QString& filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
}

QSettingsStorage::~QSettingsStorage() = default;

std::optional<QString> QSettingsStorage::get(const QString& key)
{
    const QVariant value = m_settings->value(key);
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString();
}

void QSettingsStorage::set(const QString& key, const QString& value)
{
    m_settings->setValue(key, value);
    // QSettings would otherwise write only when its deferred event arrives, and a run killed before that
    // loses the change. sync() rewrites the file atomically and flushes it to disk. Its status() is not
    // consulted: the first error sticks to the object, and a failed write keeps its value pending in
    // QSettings, to go out with the next sync that can write.
    m_settings->sync();
}

} // namespace hl
