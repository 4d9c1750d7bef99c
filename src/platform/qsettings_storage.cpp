#include "platform/qsettings_storage.h"

#include "platform/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QVariant>

#include <algorithm>

namespace hl {

namespace {

// Earlier versions wrote through QSettings, which leaves its lock file behind when killed mid-write. Its
// owner is gone, so taking the lock over and letting it go removes it; a live owner's lock stays, and as
// nothing here locks, it never blocks a write.
void removeStaleLock(const QString& path)
{
    const QString name = path + QStringLiteral(".lock");
    if (!QFileInfo::exists(name)) return;
    QLockFile lock(name);
    if (lock.tryLock(0)) lock.unlock();
}

} // namespace

QSettingsStorage::QSettingsStorage()
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication);
    // The organisation-wide and system-wide files are somebody else's; only the user's own choices count.
    settings.setFallbacksEnabled(false);
    load(settings);
#ifdef Q_OS_MACOS
    // The preferences system writes its files whole itself.
    m_native = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, kOrganisation,
                                           kApplication);
    m_native->setFallbacksEnabled(false);
#else
    m_path = settings.fileName();
    removeStaleReplacements(m_path);
    removeStaleLock(m_path);
#endif
}

QSettingsStorage::QSettingsStorage(const QString& filePath, WriteCall write)
    : m_path(filePath)
    , m_write(std::move(write))
{
    QSettings settings(filePath, QSettings::IniFormat);
    load(settings);
    removeStaleReplacements(m_path);
    removeStaleLock(m_path);
}

QSettingsStorage::~QSettingsStorage()
{
    // Quitting is the last chance for what could not be written during the run.
    flush();
}

void QSettingsStorage::load(QSettings& settings)
{
    for (const QString& key : settings.allKeys()) {
        const QVariant value = settings.value(key);
        if (value.typeId() == QMetaType::QString) m_values.insert(key, value.toString());
    }
}

QString QSettingsStorage::fileName() const
{
    return m_native ? m_native->fileName() : m_path;
}

std::optional<QString> QSettingsStorage::get(const QString& key)
{
    const auto it = m_values.constFind(key);
    return it == m_values.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

void QSettingsStorage::set(const QString& key, const QString& value)
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd() || *it != value) {
        m_values.insert(key, value);
        m_pending.insert(key);
    }
    flush();
}

void QSettingsStorage::flush()
{
    if (m_pending.isEmpty()) return;
    if (m_native) {
        for (const QString& key : std::as_const(m_pending))
            m_native->setValue(key, m_values.value(key));
        m_native->sync();
        const QSettings::Status status = m_native->status();
        if (status == QSettings::NoError) m_pending.clear();
        reportWrite(status == QSettings::NoError       ? WriteFailure::None
                    : status == QSettings::AccessError ? WriteFailure::NoPermission
                                                       : WriteFailure::Other);
        return;
    }

    // The file as it is now, so that what was edited in it since the start is kept.
    QFile file(m_path);
    QByteArray current;
    if (file.open(QIODevice::ReadOnly)) {
        current = file.readAll();
        file.close();
    } else if (file.exists()) {
        // Replacing a file that cannot be read would lose whatever it holds.
        reportWrite(QFileInfo(m_path).isReadable() ? WriteFailure::Other : WriteFailure::NoPermission);
        return;
    }

    QStringList keys(m_pending.begin(), m_pending.end());
    std::ranges::sort(keys);
    QByteArray next = current;
    for (const QString& key : keys) {
        std::optional<QByteArray> edited = withIniValue(next, key, m_values.value(key));
        if (!edited) {
            // A file that cannot be edited line by line is written anew from what was read of it.
            QMap<QString, QString> all;
            for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
                all.insert(it.key(), it.value());
            next = iniFile(all);
            break;
        }
        next = std::move(*edited);
    }
    const WriteFailure failure = next == current ? WriteFailure::None : replaceFile(m_path, next, m_write);
    if (failure == WriteFailure::None) m_pending.clear();
    reportWrite(failure);
}

} // namespace hl
