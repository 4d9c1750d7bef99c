#pragma once

#include "cli/cli.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace hl {

class Clock;

/// What a subcommand works with. `out` is held back and reaches standard output only when the command
/// succeeds, so a command that finds a bad argument half-way has printed nothing.
struct CliContext {
    QTextStream& out;
    const Clock& clock;
    QString error; ///< the one line of complaint, set through `usageError`
};

/// Records the complaint and gives the usage status, for `return usageError(ctx, ...)`.
int usageError(CliContext& ctx, QString message);

/// A subcommand: its arguments after the command name.
using CliCommandFn = int (*)(const QStringList& args, CliContext& ctx);

// The subcommands (cli_calendar.cpp, cli_themes.cpp), listed in the dispatch table in cli.cpp.
int runFeastsCommand(const QStringList& args, CliContext& ctx);
int runVerseCommand(const QStringList& args, CliContext& ctx);
int runTodayCommand(const QStringList& args, CliContext& ctx);
int runSeasonsCommand(const QStringList& args, CliContext& ctx);
int runIcsCommand(const QStringList& args, CliContext& ctx);           // cli_ics.cpp
int runThemesCommand(const QStringList& args, CliContext& ctx);
int runRenderCommand(const QStringList& args, CliContext& ctx);       // cli_render.cpp
int runIllustrationCommand(const QStringList& args, CliContext& ctx); // cli_illustration.cpp

} // namespace hl
