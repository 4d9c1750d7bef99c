#pragma once

#include "calendar/traditions.h"
#include "cli/cli_command.h"

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>

namespace hl {

/// One option a subcommand accepts: a flag ("--json") or an option with a value ("--lang CODE", also written
/// "--lang=CODE").
struct CliOption {
    const char* name;
    bool takesValue = false;
};

/// The arguments of one subcommand once split into options and positional values.
class CliArgs {
public:
    /// Splits `args`; nothing (and a complaint in `ctx`) for an unknown option, a missing value, a value
    /// given to a flag, or more than `maxPositionals` positional values. A repeated option keeps its last
    /// value.
    static std::optional<CliArgs> parse(const QStringList& args, std::initializer_list<CliOption> options,
                                        qsizetype maxPositionals, CliContext& ctx);

    bool has(const char* name) const { return m_values.contains(QLatin1String(name)); }
    std::optional<QString> value(const char* name) const;
    const QStringList& positionals() const { return m_positionals; }

private:
    QHash<QString, QString> m_values;
    QStringList m_positionals;
};

/// A year of the church-year calendar, 1583..9999, written in decimal digits.
std::optional<int> parseYearArg(const QString& text, CliContext& ctx);
/// A real calendar day written YYYY-MM-DD in the years 1583..9999.
std::optional<QDate> parseDateArg(const QString& text, CliContext& ctx);
/// A whole number with an optional sign that fits an int.
std::optional<int> parseIntArg(const char* option, const QString& text, CliContext& ctx);
/// One of the nine language codes; the system's language when `given` is absent.
std::optional<QString> parseLangArg(const std::optional<QString>& given, CliContext& ctx);

/// The value of `option` naming one word of the closed vocabulary `E` (a `noun` such as "tradition" in the
/// complaint); `fallback` when the option is absent.
template <typename E>
std::optional<E> parseChoiceArg(const CliArgs& args, const char* option, const char* noun, E fallback,
                                CliContext& ctx)
{
    const std::optional<QString> given = args.value(option);
    if (!given) return fallback;
    if (const std::optional<E> value = enumFromName<E>(*given)) return value;
    QStringList known;
    for (const EnumName<E>& row : enumValues<E>())
        known << QString::fromLatin1(row.name);
    usageError(ctx, QStringLiteral("unknown %1 '%2' (one of %3)")
                        .arg(QLatin1String(noun), *given, known.join(QLatin1String(", "))));
    return std::nullopt;
}

/// The calendar of `--tradition KEY`, `--more-feasts`, `--season-ring nature|church` and
/// `--hemisphere north|south`, as far as the command accepts them; the defaults for the rest.
std::optional<CalendarChoices> parseCalendarArgs(const CliArgs& args, CliContext& ctx);

/// Writes `object` as indented JSON, the one JSON form of every command.
void writeJson(QTextStream& out, const QJsonObject& object);

} // namespace hl
