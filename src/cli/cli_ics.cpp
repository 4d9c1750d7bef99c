// horalume-cli ics: the feasts, and the reminders of a settings file, for another calendar program.

#include "calendar/calendar_file.h"
#include "calendar/liturgical.h"
#include "cli/cli_args.h"
#include "cli/cli_command.h"
#include "platform/clock.h"
#include "platform/qsettings_storage.h"

#include <QFileInfo>

namespace hl {

namespace {

// Years written when --years is absent; a given --years must lie in 1..kMaxYears.
constexpr int kDefaultYears = 5;
constexpr int kMaxYears = 100;

// The reminders of a settings file as the program stores them; an absent list is an empty one.
std::optional<QList<Reminder>> remindersArg(const QString& path, CliContext& ctx)
{
    // The path is checked before QSettingsStorage opens it, so a missing or unreadable file
    // becomes a usage complaint that names the path.
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        usageError(ctx, QStringLiteral("cannot read the settings file %1").arg(path));
        return std::nullopt;
    }
    QSettingsStorage storage(path);
    const std::optional<QString> stored = storage.get(QStringLiteral("reminders"));
    // A settings file with no "reminders" entry yields an empty list, not a failure.
    if (!stored) return QList<Reminder>();
    std::optional<QList<Reminder>> reminders = remindersFromStoredJson(*stored);
    // A stored list that cannot be read records a complaint, and the empty optional is passed on
    // so the caller returns the usage status.
    if (!reminders) usageError(ctx, QStringLiteral("the reminders in %1 cannot be read").arg(path));
    return reminders;
}

// What a failed write comes to, in the words of the system's own messages.
QString writeFailureReason(WriteFailure failure)
{
    // None and Other both fall through to the general wording; only failures reach this function
    // from runIcsCommand.
    switch (failure) {
    case WriteFailure::NoRoom:
        return QStringLiteral("no space left on the device");
    case WriteFailure::NoPermission:
        return QStringLiteral("permission denied");
    case WriteFailure::NoFolder:
        return QStringLiteral("no such folder");
    case WriteFailure::None:
    case WriteFailure::Other:
        break;
    }
    return QStringLiteral("the write failed");
}

} // namespace

int runIcsCommand(const QStringList& rawArgs, CliContext& ctx)
{
    const auto args = CliArgs::parse(rawArgs,
                                     {{"--from", true},
                                      {"--years", true},
                                      {"--tradition", true},
                                      {"--more-feasts"},
                                      {"--reminders", true},
                                      {"--lang", true},
                                      {"--out", true}},
                                     0, ctx);
    if (!args) return kCliUsageStatus;
    const std::optional<QString> out = args->value("--out");
    // --out is checked first, and an empty value counts as missing, so "--out=" fails too.
    if (!out || out->isEmpty()) return usageError(ctx, QStringLiteral("--out FILE.ics is required"));

    // The default first year is the clock's year, clamped into the calendar's range.
    int from = clampCalendarYear(localDate(ctx.clock.now()).year());
    if (const std::optional<QString> given = args->value("--from")) {
        const std::optional<int> year = parseYearArg(*given, ctx);
        if (!year) return kCliUsageStatus;
        from = *year;
    }
    int years = kDefaultYears;
    if (const std::optional<QString> given = args->value("--years")) {
        const std::optional<int> n = parseIntArg("--years", *given, ctx);
        if (!n) return kCliUsageStatus;
        if (*n < 1 || *n > kMaxYears)
            return usageError(ctx, QStringLiteral("--years must be 1 to %1, got %2").arg(kMaxYears).arg(*n));
        years = *n;
    }
    // The last year written is from + years - 1; --from 9998 --years 5 asks for 9998..10002 and is
    // refused because it passes 9999.
    if (from + years - 1 > kLastCalendarYear)
        return usageError(ctx, QStringLiteral("the years %1 to %2 reach beyond %3")
                                   .arg(from)
                                   .arg(from + years - 1)
                                   .arg(kLastCalendarYear));
    const std::optional<CalendarChoices> calendar = parseCalendarArgs(*args, ctx);
    if (!calendar) return kCliUsageStatus;
    QList<Reminder> reminders;
    if (const std::optional<QString> path = args->value("--reminders")) {
        std::optional<QList<Reminder>> read = remindersArg(*path, ctx);
        if (!read) return kCliUsageStatus;
        reminders = std::move(*read);
    }
    const std::optional<QString> lang = parseLangArg(args->value("--lang"), ctx);
    if (!lang) return kCliUsageStatus;

    // The clock's current moment is passed as the stamp, so the file's time comes from the
    // injected clock, not the system's.
    const CalendarFileRequest request{.firstYear = from,
                                      .years = years,
                                      .calendar = *calendar,
                                      .reminders = reminders,
                                      .tr = Translator(*lang),
                                      .stamp = ctx.clock.now()};
    // A failed write is not a usage error: the reason goes straight into ctx.error and the status
    // is 1, which runCli passes on with that complaint and no standard output.
    if (const WriteFailure failure = writeCalendarFile(*out, request); failure != WriteFailure::None) {
        ctx.error = QStringLiteral("cannot write %1: %2").arg(*out, writeFailureReason(failure));
        return 1;
    }
    return 0;
}

} // namespace hl
