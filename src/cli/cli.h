#pragma once

#include <QStringList>
#include <QTextStream>

namespace hl {

class Clock;

/// Exit status for bad arguments; nothing is written to standard output then.
inline constexpr int kCliUsageStatus = 2;
/// Exit status when the output could not be written whole (a full disk).
inline constexpr int kCliOutputStatus = 1;

/// horalume-cli without its process: `args` excludes the program name. Output goes to `out`, and is flushed
/// before this returns; the one-line complaint about bad arguments, or about output that could not be
/// written, to `err`; "now" (today's date, the time for the hours of prayer) is read from `clock` only.
int runCli(const QStringList& args, QTextStream& out, QTextStream& err, const Clock& clock);

} // namespace hl
