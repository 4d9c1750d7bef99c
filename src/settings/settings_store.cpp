/*
 * Keeps the user's Settings in memory and passes every change through update. update copies the
 * settings, applies a change lambda to the copy, writes the storage keys that the caller names,
 * rebuilds the notification schedule when reminders are written, and emits changed with the fields
 * whose values differ. Writing and notifying are decided separately: a key is written whenever it
 * is named, even if its value is unchanged, while changed lists only real differences.
 * loadPersistedSettings lays the stored values over the defaults once, then may pick the day's
 * random dial and reschedules notifications. Write failures reported by the storage are relayed as
 * saveFailureChanged.
 */
#include "settings/settings_store.h"

#include "platform/clock.h"
#include "calendar/notifications.h"
#include "dial/dial_catalogue.h"
#include "platform/key_value_storage.h"

#include <QPointer>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace hl {

namespace {

// An absent value, NaN or an infinity keeps the current value; for example, a NaN scale leaves the
// scale as it is.
double merged(std::optional<double> given, double current)
{
    return given && std::isfinite(*given) ? *given : current;
}

bool hasReminder(const QList<Reminder>& reminders, const QString& id)
{
    return std::ranges::any_of(reminders, [&id](const Reminder& r) { return r.id == id; });
}

} // namespace

SettingsStore::SettingsStore(KeyValueStorage& storage, const Clock& clock, NotificationLayer& notifications,
                             RandomSource random, QObject* parent)
    : QObject(parent)
    , m_storage(storage)
    , m_clock(clock)
    , m_notifications(notifications)
    , m_random(random ? std::move(random)
                      : RandomSource([] { return QRandomGenerator::global()->generateDouble(); }))
{
    // viewDate starts at the present moment; setViewDate changes it later without storing it.
    m_settings.viewDate = m_clock.now();
    // The storage may report a last write at its own end, when this store is already gone.
    m_storage.setWriteFailureListener([self = QPointer<SettingsStore>(this)](WriteFailure failure) {
        // The QPointer turns null once the store is destroyed, so a late report does nothing.
        if (self) emit self->saveFailureChanged(failure);
    });
}

WriteFailure SettingsStore::saveFailure() const
{
    return m_storage.writeFailure();
}

QString SettingsStore::saveFailedMessageKey(WriteFailure failure)
{
    // The key is "saving." followed by the enum's name; None gives an empty string.
    return failure == WriteFailure::None ? QString() : QStringLiteral("saving.") + enumName(failure);
}

ArtTransform SettingsStore::currentArtXform() const
{
    const auto it = m_settings.artXforms.find(m_settings.faceKey);
    // A dial with no stored entry gets a default-constructed ArtTransform.
    return it == m_settings.artXforms.end() ? ArtTransform{} : it->second;
}

void SettingsStore::setTheme(const QString& key)
{
    update(SettingsField::Theme, [&](Settings& s) { s.themeKey = key; });
}

void SettingsStore::setFace(const QString& id)
{
    update(SettingsField::Face, [&](Settings& s) { s.faceKey = id; });
}

void SettingsStore::setArtXform(const ArtTransformPatch& patch, bool persist)
{
    const ArtTransform current = currentArtXform();
    // With an empty field set nothing is written, but changed is still emitted when the placement
    // moved. current is read before the update, so unset fields merge with their old values before
    // the clamp.
    update(persist ? SettingsFields(SettingsField::ArtXforms) : SettingsFields(), [&](Settings& s) {
        s.artXforms[s.faceKey] = clampArtTransform({.scale = merged(patch.scale, current.scale),
                                                    .offX = merged(patch.offX, current.offX),
                                                    .offY = merged(patch.offY, current.offY)});
    });
}

void SettingsStore::persistArtXforms()
{
    // The change is empty, so no field differs and changed is not emitted; only the write happens.
    update(SettingsField::ArtXforms, [](Settings&) {});
}

void SettingsStore::resetArtXform()
{
    update(SettingsField::ArtXforms, [](Settings& s) { s.artXforms.erase(s.faceKey); });
}

void SettingsStore::toggleLayer(LayerKey key)
{
    update(SettingsField::Layers, [key](Settings& s) { s.layers.toggle(key); });
}

void SettingsStore::setViewDate(const QDateTime& date)
{
    update({}, [&](Settings& s) { s.viewDate = date; });
}

void SettingsStore::setRandomFace(bool on)
{
    update(SettingsField::RandomFace, [on](Settings& s) { s.randomFace = on; });
    // The flag is stored first, so maybeRotateFace sees it switched on and does not return early.
    if (on) maybeRotateFace();
}

void SettingsStore::setTradition(Tradition tradition)
{
    update(SettingsField::Tradition, [tradition](Settings& s) { s.tradition = enumName(tradition); });
}

void SettingsStore::setMoreFeasts(bool on)
{
    update(SettingsField::MoreFeasts, [on](Settings& s) { s.moreFeasts = on; });
}

void SettingsStore::setSeasonRing(SeasonRing ring)
{
    update(SettingsField::SeasonRing, [ring](Settings& s) { s.seasonRing = ring; });
}

void SettingsStore::setHemisphere(Hemisphere hemisphere)
{
    update(SettingsField::Hemisphere, [hemisphere](Settings& s) { s.hemisphere = hemisphere; });
}

void SettingsStore::maybeRotateFace()
{
    if (!m_settings.randomFace) return;
    const QString today = localDateKey(m_clock.now());
    if (m_settings.randomFaceDate == today) return;
    QStringList candidates = allDialIds();
    if (candidates.isEmpty()) return;
    // Dropping the current dial makes the new pick differ from it; when it is the only dial, it
    // stays as the sole candidate.
    if (candidates.size() > 1) candidates.removeAll(m_settings.faceKey);
    // floor(r * n) for r in [0, 1); the bounds guard a source that strays to 1 or beyond.
    const auto n = static_cast<double>(candidates.size());
    const double r = m_random();
    // With 4 candidates, r = 0.6 gives floor(2.4) = 2, the third one; a stray r = 1.0 gives 4,
    // which is clamped to 3.
    const auto index = static_cast<qsizetype>(std::clamp(std::floor(r * n), 0.0, n - 1));

    // The new face and today's date are written together, so a restart on the same day does not
    // pick again.
    update(SettingsField::Face | SettingsField::RandomFaceDate, [&](Settings& s) {
        s.faceKey = candidates.at(index);
        s.randomFaceDate = today;
    });
}

QString SettingsStore::newReminderId()
{
    // The id is never below the clock and always above the previous id. Two calls at clock 1000
    // give 1000 and then 1001. The loop then steps past any id already in the list, compared as
    // base-36 text.
    qint64 ms = std::max(m_clock.epochMs(), m_lastIdMs + 1);
    while (hasReminder(m_settings.reminders, QString::number(ms, 36)))
        ++ms;
    m_lastIdMs = ms;
    return QString::number(ms, 36);
}

QString SettingsStore::addReminder(Reminder reminder)
{
    // An empty or duplicate id is replaced, because deleteReminder removes every reminder with a
    // matching id.
    if (reminder.id.isEmpty() || hasReminder(m_settings.reminders, reminder.id))
        reminder.id = newReminderId();
    // The id is copied before the reminder is moved into the list.
    const QString id = reminder.id;
    update(SettingsField::Reminders, [&](Settings& s) { s.reminders.append(std::move(reminder)); });
    return id;
}

void SettingsStore::updateReminder(const QString& id, const ReminderPatch& patch)
{
    update(SettingsField::Reminders, [&](Settings& s) {
        // The loop does not stop at the first match, so every reminder with this id gets the
        // patch.
        for (Reminder& r : s.reminders) {
            if (r.id != id) continue;
            if (patch.title) {
                r.title = *patch.title;
                touchReminderField(r, u"title");
            }
            if (patch.time) {
                r.time = *patch.time;
                touchReminderField(r, u"time");
            }
            if (patch.repeat) {
                r.repeat = *patch.repeat;
                touchReminderField(r, u"repeat");
            }
            if (patch.notify) {
                r.notify = *patch.notify;
                touchReminderField(r, u"notify");
            }
        }
    });
}

void SettingsStore::deleteReminder(const QString& id)
{
    update(SettingsField::Reminders,
           [&id](Settings& s) { s.reminders.removeIf([&id](const Reminder& r) { return r.id == id; }); });
}

void SettingsStore::setRemindersWhenClosed(bool on)
{
    update(SettingsField::RemindersWhenClosed, [on](Settings& s) { s.remindersWhenClosed = on; });
}

void SettingsStore::setDeskMode(bool on)
{
    update(SettingsField::DeskMode, [on](Settings& s) { s.deskMode = on; });
}

void SettingsStore::setDeskSize(int px)
{
    update(SettingsField::DeskSize, [px](Settings& s) {
        s.deskSize = std::clamp(px, Settings::kDeskSizeMin, Settings::kDeskSizeMax);
    });
}

void SettingsStore::setDeskPlace(QPoint topLeft)
{
    update(SettingsField::DeskPlace, [topLeft](Settings& s) { s.deskPlace = topLeft; });
}

void SettingsStore::setDeskAbove(bool on)
{
    update(SettingsField::DeskAbove, [on](Settings& s) { s.deskAbove = on; });
}

void SettingsStore::setDeskOpacity(int percent)
{
    // An opacity outside the offered steps returns before update, so nothing is written and
    // nothing is emitted.
    if (std::ranges::find(Settings::kDeskOpacities, percent) == std::end(Settings::kDeskOpacities)) return;
    update(SettingsField::DeskOpacity, [percent](Settings& s) { s.deskOpacity = percent; });
}

void SettingsStore::loadPersistedSettings()
{
    if (m_loaded) return;
    // The flag is set before any work, so only the first call loads.
    m_loaded = true;
    // Each key on its own: a value that is absent or does not parse leaves its field at the default.
    Settings next = m_settings;
    for (const StoredField& field : storedFields())
        if (field.key)
            if (const std::optional<QString> text = m_storage.get(QString::fromLatin1(field.key)))
                field.load(next, *text);
    // Only the fields whose stored values differ from the defaults are announced.
    const SettingsFields fields = differences(m_settings, next);
    m_settings = std::move(next);
    if (fields) emit changed(fields);

    // Runs after loading, so it sees the stored randomFace and randomFaceDate.
    maybeRotateFace();
    // The schedule is rebuilt even when the reminders did not change.
    m_notifications.rescheduleNotifications(m_settings.reminders);
}

void SettingsStore::update(SettingsFields writes, const std::function<void(Settings&)>& change)
{
    // The change works on a copy, so differences can compare the old and new values.
    Settings next = m_settings;
    change(next);
    const SettingsFields fields = differences(m_settings, next);
    m_settings = std::move(next);
    for (const StoredField& field : storedFields())
        if (field.key && writes.testFlag(field.flag))
            m_storage.set(QString::fromLatin1(field.key), field.save(m_settings));
    // The schedule is rebuilt before changed is emitted.
    if (writes.testFlag(SettingsField::Reminders)) m_notifications.rescheduleNotifications(m_settings.reminders);
    if (fields) emit changed(fields);
}

} // namespace hl
