#include "settings/settings_store.h"

#include "platform/clock.h"
#include "calendar/notifications.h"
#include "dial/dial_catalogue.h"
#include "platform/key_value_storage.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace hl {

namespace {

SettingsFields differences(const Settings& a, const Settings& b)
{
    SettingsFields fields;
    if (a.themeKey != b.themeKey) fields |= SettingsField::Theme;
    if (a.faceKey != b.faceKey) fields |= SettingsField::Face;
    if (a.artXforms != b.artXforms) fields |= SettingsField::ArtXforms;
    if (a.layers != b.layers) fields |= SettingsField::Layers;
    if (a.viewDate != b.viewDate) fields |= SettingsField::ViewDate;
    if (a.randomFace != b.randomFace) fields |= SettingsField::RandomFace;
    if (a.randomFaceDate != b.randomFaceDate) fields |= SettingsField::RandomFaceDate;
    if (a.reminders != b.reminders) fields |= SettingsField::Reminders;
    return fields;
}

double merged(std::optional<double> given, double current)
{
    return given && std::isfinite(*given) ? *given : current;
}

bool hasReminder(const QList<Reminder>& reminders, const QString& id)
{
    return std::ranges::any_of(reminders, [&id](const Reminder& r) { return r.id == id; });
}

} // namespace

ArtTransform clampArtTransform(ArtTransform xform)
{
    xform.scale = std::clamp(xform.scale, ArtTransform::kMinScale, ArtTransform::kMaxScale);
    xform.offX = std::clamp(xform.offX, -ArtTransform::kMaxOffset, ArtTransform::kMaxOffset);
    xform.offY = std::clamp(xform.offY, -ArtTransform::kMaxOffset, ArtTransform::kMaxOffset);
    return xform;
}

SettingsStore::SettingsStore(KeyValueStorage& storage, const Clock& clock, NotificationLayer& notifications,
                             RandomSource random, QObject* parent)
    : QObject(parent)
    , m_storage(storage)
    , m_clock(clock)
    , m_notifications(notifications)
    , m_random(random ? std::move(random)
                      : RandomSource([] { return QRandomGenerator::global()->generateDouble(); }))
{
    m_settings.viewDate = m_clock.now();
}

ArtTransform SettingsStore::currentArtXform() const
{
    const auto it = m_settings.artXforms.find(m_settings.faceKey);
    return it == m_settings.artXforms.end() ? ArtTransform{} : it->second;
}

void SettingsStore::setTheme(const QString& key)
{
    Settings next = m_settings;
    next.themeKey = key;
    const SettingsFields fields = replace(std::move(next));
    write(kThemeKey, m_settings.themeKey);
    announce(fields);
}

void SettingsStore::setFace(const QString& id)
{
    Settings next = m_settings;
    next.faceKey = id;
    const SettingsFields fields = replace(std::move(next));
    write(kFaceKey, m_settings.faceKey);
    announce(fields);
}

void SettingsStore::setArtXform(const ArtTransformPatch& patch)
{
    const ArtTransform current = currentArtXform();
    Settings next = m_settings;
    next.artXforms[next.faceKey] = clampArtTransform({.scale = merged(patch.scale, current.scale),
                                                      .offX = merged(patch.offX, current.offX),
                                                      .offY = merged(patch.offY, current.offY)});
    const SettingsFields fields = replace(std::move(next));
    write(kArtXformsKey, artXformsToJson(m_settings.artXforms));
    announce(fields);
}

void SettingsStore::resetArtXform()
{
    Settings next = m_settings;
    next.artXforms.erase(next.faceKey);
    const SettingsFields fields = replace(std::move(next));
    write(kArtXformsKey, artXformsToJson(m_settings.artXforms));
    announce(fields);
}

void SettingsStore::toggleLayer(const QString& key)
{
    Settings next = m_settings;
    next.layers.toggle(key);
    const SettingsFields fields = replace(std::move(next));
    write(kLayersKey, layersToJson(m_settings.layers));
    announce(fields);
}

void SettingsStore::setViewDate(const QDateTime& date)
{
    Settings next = m_settings;
    next.viewDate = date;
    announce(replace(std::move(next)));
}

void SettingsStore::setRandomFace(bool on)
{
    Settings next = m_settings;
    next.randomFace = on;
    const SettingsFields fields = replace(std::move(next));
    write(kRandomFaceKey, on ? QStringLiteral("1") : QStringLiteral("0"));
    announce(fields);
    if (on) maybeRotateFace();
}

void SettingsStore::maybeRotateFace()
{
    if (!m_settings.randomFace) return;
    const QString today = localDateKey(m_clock.now());
    if (m_settings.randomFaceDate == today) return;
    QStringList candidates = allDialIds();
    if (candidates.isEmpty()) return;
    if (candidates.size() > 1) candidates.removeAll(m_settings.faceKey);
    // floor(r * n) for r in [0, 1); the bounds guard a source that strays to 1 or beyond.
    const auto n = static_cast<double>(candidates.size());
    const double r = m_random();
    const auto index = static_cast<qsizetype>(std::clamp(std::floor(r * n), 0.0, n - 1));

    Settings next = m_settings;
    next.faceKey = candidates.at(index);
    next.randomFaceDate = today;
    const SettingsFields fields = replace(std::move(next));
    write(kFaceKey, m_settings.faceKey);
    write(kRandomFaceDateKey, m_settings.randomFaceDate);
    announce(fields);
}

QString SettingsStore::newReminderId()
{
    qint64 ms = std::max(m_clock.epochMs(), m_lastIdMs + 1);
    while (hasReminder(m_settings.reminders, QString::number(ms, 36)))
        ++ms;
    m_lastIdMs = ms;
    return QString::number(ms, 36);
}

QString SettingsStore::addReminder(Reminder reminder)
{
    if (reminder.id.isEmpty() || hasReminder(m_settings.reminders, reminder.id))
        reminder.id = newReminderId();
    const QString id = reminder.id;
    Settings next = m_settings;
    next.reminders.append(std::move(reminder));
    remindersChanged(replace(std::move(next)));
    return id;
}

void SettingsStore::updateReminder(const QString& id, const ReminderPatch& patch)
{
    Settings next = m_settings;
    for (Reminder& r : next.reminders) {
        if (r.id != id) continue;
        if (patch.title) r.title = *patch.title;
        if (patch.time) r.time = *patch.time;
        if (patch.repeat) r.repeat = *patch.repeat;
        if (patch.notify) r.notify = *patch.notify;
    }
    remindersChanged(replace(std::move(next)));
}

void SettingsStore::deleteReminder(const QString& id)
{
    Settings next = m_settings;
    next.reminders.removeIf([&id](const Reminder& r) { return r.id == id; });
    remindersChanged(replace(std::move(next)));
}

void SettingsStore::loadPersistedSettings()
{
    if (m_loaded) return;
    m_loaded = true;
    auto stored = [this](const char* key) { return m_storage.get(QString::fromLatin1(key)); };

    // Each key on its own: a value that is absent or does not parse leaves its field at the default.
    Settings next = m_settings;
    if (const auto v = stored(kRandomFaceKey); v && *v == u"1") next.randomFace = true;
    if (const auto v = stored(kRandomFaceDateKey); v && !v->isEmpty()) next.randomFaceDate = *v;
    if (const auto v = stored(kThemeKey); v && !v->isEmpty()) next.themeKey = *v;
    if (const auto v = stored(kFaceKey); v && !v->isEmpty()) next.faceKey = *v;
    if (const auto v = stored(kArtXformsKey)) {
        if (std::optional<ArtXforms> xforms = artXformsFromJson(*v)) {
            // A hand-edited or foreign value may lie outside the ranges the dial is drawn for.
            for (auto& [id, x] : *xforms)
                x = clampArtTransform(x);
            next.artXforms = std::move(*xforms);
        }
    }
    if (const auto v = stored(kRemindersKey)) {
        if (std::optional<QList<Reminder>> reminders = remindersFromStoredJson(*v))
            next.reminders = std::move(*reminders);
    }
    if (const auto v = stored(kLayersKey)) {
        if (std::optional<Layers> layers = mergeStoredLayers(next.layers, *v))
            next.layers = std::move(*layers);
    }
    announce(replace(std::move(next)));

    maybeRotateFace();
    m_notifications.rescheduleNotifications(m_settings.reminders);
}

SettingsFields SettingsStore::replace(Settings next)
{
    const SettingsFields fields = differences(m_settings, next);
    m_settings = std::move(next);
    return fields;
}

void SettingsStore::announce(SettingsFields fields)
{
    if (fields) emit changed(fields);
}

void SettingsStore::write(const char* key, const QString& value)
{
    m_storage.set(QString::fromLatin1(key), value);
}

void SettingsStore::remindersChanged(SettingsFields fields)
{
    write(kRemindersKey, remindersToJson(m_settings.reminders));
    m_notifications.rescheduleNotifications(m_settings.reminders);
    announce(fields);
}

} // namespace hl
