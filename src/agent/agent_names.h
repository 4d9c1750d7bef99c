#pragma once

#include <QString>

namespace hl::agent {

/// The agent's program, installed beside the window's.
inline constexpr char kProgram[] = "horalume-reminders";
/// The window's program, which the agent starts to open the calendar.
inline constexpr char kWindowProgram[] = "horalume";

/// The agent's well-known name on the session bus: the bundle id with "Reminders" for its last part
/// ("app.horalume.Reminders").
QString busName();
/// Where its object answers.
QString objectPath();
/// The interface its object answers on, with one method: Reload(), "read the settings again".
inline constexpr char kInterface[] = "app.horalume.Reminders";
inline constexpr char kReloadMethod[] = "Reload";

/// Where one session's agent holds its lock: the user's runtime folder (the temporary folder without one).
QString lockPath();

/// `program` beside the running executable when it is there (a build folder, an installed system), else
/// found on PATH; empty when neither has it.
QString findProgram(const QString& program);

} // namespace hl::agent
