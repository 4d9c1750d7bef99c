#pragma once

#include "platform/file_replace.h"
#include "settings/stored_fields.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace hl {

class Clock;
class KeyValueStorage;
class NotificationLayer;

/// The fields of a placement to change; absent ones keep their current value.
struct ArtTransformPatch {
    std::optional<double> scale = std::nullopt;
    std::optional<double> offX = std::nullopt;
    std::optional<double> offY = std::nullopt;
};

/// The changes the calendar's editor makes to a reminder; `id` and `date` never change.
struct ReminderPatch {
    std::optional<QString> title = std::nullopt;
    std::optional<QString> time = std::nullopt;
    std::optional<Repeat> repeat = std::nullopt;
    std::optional<bool> notify = std::nullopt;
};

/// The store of every user choice. Screens read `settings()` and change it only through the actions, each
/// named as the product names it.
///
/// Every action updates memory first, then writes its storage key at once (also when the value did not
/// change); the reminder actions then rebuild the notification schedule from the new list; last, `changed`
/// is emitted with the fields whose value did change. A write that fails leaves the change in force for the
/// run, and pending in the storage, which tries again with the next write and at quit. Whether saving
/// fails is announced once when it starts failing (or fails for another reason) and once when it succeeds
/// again, also for writes made past the store (the language, the window's place).
///
/// `loadPersistedSettings` must run once, before the first action and before any window is shown: it
/// replaces the defaults with the stored values, so an action made before it would be overwritten.
class SettingsStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsStore)

public:
    /// A uniform random number in [0, 1).
    using RandomSource = std::function<double()>;

    /// Starts with the defaults and `viewDate` at the clock's present moment. The storage, clock and
    /// notification layer must outlive the store; `random` defaults to the system's generator.
    SettingsStore(KeyValueStorage& storage, const Clock& clock, NotificationLayer& notifications,
                  RandomSource random = {}, QObject* parent = nullptr);

    const Settings& settings() const { return m_settings; }
    /// The placement of the current dial's illustration: its stored one, or the designed placement.
    ArtTransform currentArtXform() const;

    void setTheme(const QString& key);
    void setFace(const QString& id);
    /// Merges the given fields into the current dial's placement, clamped; a field that is absent or not a
    /// finite number keeps its current value. Writes the whole map, unless `persist` is false: a drag moves
    /// the picture on every pointer move, and writing each one would sync the settings file hundreds of times
    /// a second; the drag then calls persistArtXforms now and then and at its end.
    void setArtXform(const ArtTransformPatch& patch, bool persist = true);
    /// Writes the placements as they are in memory.
    void persistArtXforms();
    /// Removes the current dial's placement; writes the whole map even when it had none.
    void resetArtXform();
    /// Flips `key`: a layer that counts as on becomes a stored false, any other a stored true.
    void toggleLayer(LayerKey key);
    /// Not stored.
    void setViewDate(const QDateTime& date);
    /// Switching on also picks the dial of the day when today's has not been picked yet.
    void setRandomFace(bool on);
    /// Stores `tradition`'s word, replacing whatever word was stored.
    void setTradition(Tradition tradition);
    void setMoreFeasts(bool on);
    void setSeasonRing(SeasonRing ring);
    void setHemisphere(Hemisphere hemisphere);
    /// When the random dial is on and none was picked today: a uniformly random catalogue dial other than
    /// the current one becomes the dial, and today becomes `randomFaceDate`.
    void maybeRotateFace();

    /// An id for a new reminder: the present moment in milliseconds since the Unix epoch in base 36, moved on
    /// by as many milliseconds as it takes to differ from every id handed out or in the list.
    QString newReminderId();
    /// Appends `reminder`. An id already in the list (or empty) is replaced by `newReminderId()`, since
    /// deleting by id would otherwise remove both. Returns the id stored.
    QString addReminder(Reminder reminder);
    /// Applies `patch` to the reminder with `id`; an unknown id changes nothing but still writes and
    /// rebuilds.
    void updateReminder(const QString& id, const ReminderPatch& patch);
    /// Removes every reminder with `id`.
    void deleteReminder(const QString& id);
    /// Whether reminders ring while the window is closed; the window starts or ends the reminder agent on
    /// the change.
    void setRemindersWhenClosed(bool on);
    /// Desk mode: the dial alone on the desktop. Its size is clamped to 160..600 px; an opacity that is
    /// not one of the offered steps keeps the current one.
    void setDeskMode(bool on);
    void setDeskSize(int px);
    void setDeskPlace(QPoint topLeft);
    void setDeskAbove(bool on);
    void setDeskOpacity(int percent);

    /// Reads the stored values over the defaults: storage that cannot be read, and a value that does not
    /// parse, leave their own field at its default. Then picks the dial of the day if due and rebuilds the
    /// notification schedule. Writes nothing but "face" and "randomFaceDate" of a new dial of the day. Only
    /// the first call does anything.
    void loadPersistedSettings();
    bool isLoaded() const { return m_loaded; }

    /// Why the last write to storage failed; None when it succeeded.
    WriteFailure saveFailure() const;

    /// The catalogue key of the notice's title while saving fails.
    static constexpr const char* kSaveFailedTitleKey = "saving.title";
    /// The catalogue key of the notice's message: what failed, and that the changes hold until quitting.
    /// Empty for None.
    static QString saveFailedMessageKey(WriteFailure failure);

signals:
    /// After an update, with the fields whose value changed; not emitted when none did.
    void changed(hl::SettingsFields fields);
    /// When saving starts failing, fails for another reason, or succeeds again (with None).
    void saveFailureChanged(hl::WriteFailure failure);

private:
    /// What every action does: puts `change` into effect in memory, writes the stored fields named in
    /// `writes` (changed or not), rebuilds the notification schedule when the reminders are among them, and
    /// last announces the fields whose value changed.
    void update(SettingsFields writes, const std::function<void(Settings&)>& change);

    KeyValueStorage& m_storage;
    const Clock& m_clock;
    NotificationLayer& m_notifications;
    RandomSource m_random;
    Settings m_settings;
    qint64 m_lastIdMs = 0;
    bool m_loaded = false;
};

} // namespace hl
