#pragma once

#include <QStringList>
#include <QTextStream>

namespace hl {

class Clock;

/// Exit status for bad arguments; nothing is written to standard output then.
inline constexpr int kCliUsageStatus = 2;

/// horalume-cli without its process: `args` excludes the program name. Output goes to `out`, the one-line
/// complaint about bad arguments to `err`; "now" (today's date, the time for the hours of prayer) is read
/// from `clock` only.
int runCli(const QStringList& args, QTextStream& out, QTextStream& err, const Clock& clock);

} // namespace hl
