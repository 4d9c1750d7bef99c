// The stored values are text anyone can edit. Loading any mix of them must end in a usable store without
// undefined behaviour, and writing every field back must read in again to the same settings.
//
// Input: the values of the stored keys in table order, separated by NUL bytes; missing ones are absent.

#include "calendar/notifications.h"
#include "settings/settings_store.h"
#include "support/manual_clock.h"
#include "support/memory_storage.h"
#include "support/recording_notifications.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

hl::Settings load(hl::test::MemoryStorage& storage)
{
    hl::test::ManualClock clock(1'741'514'400'000); // 9 March 2025
    hl::test::RecordingNotifications service;
    hl::NotificationLayer layer(service, clock);
    hl::SettingsStore store(storage, clock, layer, [] { return 0.5; });
    store.loadPersistedSettings();
    return store.settings();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    const QList<QByteArray> values =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).split('\0');
    hl::test::MemoryStorage storage;
    qsizetype next = 0;
    for (const hl::StoredField& field : hl::storedFields()) {
        if (!field.key || next >= values.size()) continue;
        storage.set(QString::fromLatin1(field.key), QString::fromUtf8(values[next++]));
    }
    const hl::Settings first = load(storage);

    hl::test::MemoryStorage written;
    for (const hl::StoredField& field : hl::storedFields())
        if (field.key) written.set(QString::fromLatin1(field.key), field.save(first));
    hl::Settings again = load(written);
    again.viewDate = first.viewDate;
    if (!(again == first)) std::abort();
    return 0;
}
