/*
 * Dispatches the first argument of horalume-cli to a subcommand through a fixed table. The command
 * runs against a context whose output stream writes into a string, not into the caller's stream.
 * Only when the command returns zero is that string copied to `out` and flushed; a nonzero status
 * sends the command's one-line complaint to `err` instead, so standard output stays empty. A help
 * flag after any command but --help prints that command's usage without running it, and a failed
 * write to `out` becomes kCliOutputStatus.
 */
#include "cli/cli.h"

#include "build_info.h"
#include "cli/cli_command.h"

#include <QFileDevice>

namespace hl {

namespace {

// Declared ahead because the table below names them before their bodies, and runHelpCommand in
// turn walks that table.
int runVersionCommand(const QStringList& args, CliContext& ctx);
int runHelpCommand(const QStringList& args, CliContext& ctx);

// One row of the dispatch table: `name` must match the first argument exactly, and `usage` and
// `summary` feed both the full --help list and a command's own help line.
struct CliCommand {
    const char* name;
    const char* usage;   ///< the arguments after the name
    const char* summary; ///< one line for --help
    CliCommandFn run;
};

// The dispatch table: a new subcommand is one row here (and its declaration in cli_command.h).
constexpr CliCommand kCommands[] = {
    {"feasts", "[YEAR] [--tradition KEY] [--more-feasts] [--lang CODE] [--json]",
     "the year's feasts in date order", runFeastsCommand},
    {"verse", "[--date YYYY-MM-DD] [--offset N] [--lang CODE] [--json]", "the verse of the day",
     runVerseCommand},
    {"today",
     "[--date YYYY-MM-DD] [--tradition KEY] [--more-feasts] [--hemisphere north|south] [--lang CODE] [--json]",
     "the day's season, next feast, verse and hours of prayer", runTodayCommand},
    {"seasons", "[YEAR] [--tradition KEY] [--hemisphere north|south] [--lang CODE] [--json]",
     "the church seasons of the church year ending in YEAR, and the seasons of nature", runSeasonsCommand},
    {"ics",
     "[--from YEAR] [--years N] [--tradition KEY] [--more-feasts] [--reminders FILE.conf] [--lang CODE] --out "
     "FILE.ics",
     "the feasts (and reminders) as an iCalendar file for other calendar programs", runIcsCommand},
    {"themes", "[--json]", "every colour theme with its palette", runThemesCommand},
    {"render",
     "[--face ID] [--theme KEY] [--date YYYY-MM-DD] [--time HH:MM:SS] [--layers LIST] [--lang CODE] [--size "
     "N] "
     "[--verse-offset N] [--tradition KEY] [--more-feasts] [--season-ring nature|church] [--hemisphere "
     "north|south] --out FILE.png|FILE.svg",
     "the dial as a picture, as the window draws it", runRenderCommand},
    {"illustration", "--kind KIND [--theme KEY] [--size N] --out FILE.png|FILE.svg",
     "one dial illustration alone on the face colour", runIllustrationCommand},
    {"--version", "", "the program's name and version", runVersionCommand},
    {"--help", "", "this list", runHelpCommand},
};

// Joins name and usage with one space, or gives the bare name when usage is empty, so "--version"
// and "--help" print with no trailing space.
QString usageLine(const CliCommand& c)
{
    return *c.usage ? QStringLiteral("%1 %2").arg(QLatin1String(c.name), QLatin1String(c.usage))
                    : QString::fromLatin1(c.name);
}

// --version accepts no arguments; the first extra one is named in the usage complaint.
int runVersionCommand(const QStringList& args, CliContext& ctx)
{
    if (!args.isEmpty()) return usageError(ctx, QStringLiteral("unexpected argument '%1'").arg(args.first()));
    ctx.out << build::kProductName << ' ' << build::kVersion << '\n';
    return 0;
}

// The arguments are ignored, so "--help foo" still prints the whole list.
int runHelpCommand(const QStringList&, CliContext& ctx)
{
    // The summary goes under its usage line: some usages are too long to share a line with anything.
    ctx.out << "usage: horalume-cli <command> [options]\n\n";
    // Rows print in table order, each usage line followed by its summary on an indented line.
    for (const CliCommand& c : kCommands)
        ctx.out << "  " << usageLine(c) << "\n      " << c.summary << '\n';
    ctx.out
        << "\nYEAR and dates: 1583 to 9999 (default: today, from the system clock).\n"
           "CODE: zh-CN zh-TW en ja ko es pt-BR de fr (default: the system language).\n"
           "KEY of --tradition: western (default) western-sunday orthodox orthodox-old.\n"
           "--json writes one indented JSON object. Bad arguments: one line on standard error, status 2.\n";
    return 0;
}

// "-h" is resolved by looking up "--help" once more; any other name needs an exact, case-sensitive
// match, and nullptr lets runCli report the unknown command.
const CliCommand* findCommand(const QString& name)
{
    if (name == u"-h") return findCommand(QStringLiteral("--help"));
    for (const CliCommand& c : kCommands)
        if (name == QLatin1String(c.name)) return &c;
    return nullptr;
}

} // namespace

int runCli(const QStringList& args, QTextStream& out, QTextStream& err, const Clock& clock)
{
    // No arguments at all behaves like --help.
    const QString name = args.isEmpty() ? QStringLiteral("--help") : args.first();
    const CliCommand* command = findCommand(name);
    if (!command) {
        err << "horalume-cli: unknown command '" << name << "' (try --help)\n";
        return kCliUsageStatus;
    }
    // The command writes into `buffer` through `held`; `error` starts empty and is filled by
    // usageError or by the command itself.
    QString buffer;
    QTextStream held(&buffer);
    CliContext ctx{.out = held, .clock = clock, .error = {}};
    const QStringList rest = args.mid(1);
    int status = 0;
    // runHelpCommand is excluded so "--help -h" still prints the full list; for any other command
    // a help flag anywhere in its arguments wins, even over arguments that are bad.
    if (command->run != runHelpCommand && (rest.contains(u"--help") || rest.contains(u"-h")))
        ctx.out << "usage: horalume-cli " << usageLine(*command) << "\n  " << command->summary << '\n';
    else
        status = command->run(rest, ctx);
    // Flushing moves everything the command wrote into `buffer` before the status decides where it
    // goes.
    held.flush();
    // On failure the buffered output is dropped and only the complaint is written.
    if (status != 0) {
        err << "horalume-cli " << command->name << ": " << ctx.error << '\n';
        return status;
    }
    // Every command's output leaves through here, so a full disk fails each one alike: a shell script must
    // not take a cut-off answer for a whole one.
    out << buffer;
    out.flush();
    if (out.status() != QTextStream::Ok) {
        // The device is only asked for its error when it is a QFileDevice; otherwise, or when it
        // records no error, the message ends at "cannot write the output".
        const auto* file = qobject_cast<const QFileDevice*>(out.device());
        err << "horalume-cli " << command->name << ": cannot write the output";
        if (file && file->error() != QFileDevice::NoError) err << ": " << file->errorString();
        err << '\n';
        return kCliOutputStatus;
    }
    return 0;
}

} // namespace hl
