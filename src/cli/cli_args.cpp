/*
 * Parses and checks subcommand arguments. CliArgs::parse splits the raw words into a hash of
 * option values and a list of positionals, checked against the command's own option list. The
 * parse*Arg helpers then turn single values into years, dates, integers, language codes and
 * calendar choices. Each failure goes through usageError, which stores a one-line complaint in the
 * context, and each helper returns an empty optional so the command can return kCliUsageStatus at
 * once. writeJson is the shared JSON writer.
 */
#include "cli/cli_args.h"

#include "calendar/liturgical.h"
#include "calendar/reminder.h"
#include "i18n/catalogue.h"
#include "i18n/language_detection.h"

#include <QJsonDocument>

namespace hl {

namespace {

// True only for a non-empty run of ASCII digits, so "", "+3" and " 3" are all false.
bool isDecimal(QStringView text)
{
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// The codes from languages() in their listed order, joined by ", ", for the unknown-language
// complaint.
QString languageCodeList()
{
    QStringList codes;
    for (const Language& l : languages())
        codes << QString::fromLatin1(l.code);
    return codes.join(u", ");
}

} // namespace

// Replaces any earlier complaint, so the last call before returning is the one shown.
int usageError(CliContext& ctx, QString message)
{
    ctx.error = std::move(message);
    return kCliUsageStatus;
}

// Scans left to right and stops at the first fault, so arguments after it are never looked at.
std::optional<CliArgs> CliArgs::parse(const QStringList& args, std::initializer_list<CliOption> options,
                                      qsizetype maxPositionals, CliContext& ctx)
{
    CliArgs parsed;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // A lone "-" or anything not starting with "-" is a positional value; "-5" is an unknown option.
        if (!arg.startsWith(u'-') || arg == u"-") {
            // Positionals over the command's limit fail here, for example a second YEAR, or any
            // positional for a command that passes 0.
            if (parsed.m_positionals.size() >= maxPositionals) {
                usageError(ctx, QStringLiteral("unexpected argument '%1'").arg(arg));
                return std::nullopt;
            }
            parsed.m_positionals << arg;
            continue;
        }
        // The name ends at the first '=', so "--lang=fr" gives name "--lang" and value "fr"; a
        // later '=' stays part of the value.
        const qsizetype eq = arg.indexOf(u'=');
        const QString name = eq < 0 ? arg : arg.left(eq);
        const CliOption* option = nullptr;
        // There is no break, so if the option list named a flag twice the last row would decide
        // whether it takes a value.
        for (const CliOption& o : options)
            if (name == QLatin1String(o.name)) option = &o;
        if (!option) {
            usageError(ctx, QStringLiteral("unknown option '%1'").arg(name));
            return std::nullopt;
        }
        if (!option->takesValue) {
            if (eq >= 0) {
                usageError(ctx, QStringLiteral("option %1 takes no value").arg(name));
                return std::nullopt;
            }
            // A flag is stored with an empty value; has() is how commands test it.
            parsed.m_values.insert(name, QString());
        } else if (eq >= 0) {
            // "--lang=" stores an empty value, which the value checks downstream then judge.
            parsed.m_values.insert(name, arg.mid(eq + 1));
        } else if (i + 1 < args.size()) {
            // The next word is the value even when it starts with "-", so "--offset -3" works.
            parsed.m_values.insert(name, args.at(++i));
        } else {
            usageError(ctx, QStringLiteral("option %1 needs a value").arg(name));
            return std::nullopt;
        }
    }
    return parsed;
}

std::optional<QString> CliArgs::value(const char* name) const
{
    const auto it = m_values.constFind(QLatin1String(name));
    if (it == m_values.constEnd()) return std::nullopt;
    return *it;
}

std::optional<int> parseYearArg(const QString& text, CliContext& ctx)
{
    // The nine-digit limit keeps toInt within int; longer or non-decimal text becomes -1, which is
    // below kFirstCalendarYear and gets the same range complaint. "02024" passes as 2024.
    const int year = isDecimal(text) && text.size() <= 9 ? text.toInt() : -1;
    if (year < kFirstCalendarYear || year > kLastCalendarYear) {
        usageError(ctx, QStringLiteral("year '%1' is not a year from %2 to %3")
                            .arg(text)
                            .arg(kFirstCalendarYear)
                            .arg(kLastCalendarYear));
        return std::nullopt;
    }
    return year;
}

std::optional<QDate> parseDateArg(const QString& text, CliContext& ctx)
{
    // dateFromKey reads the YYYY-MM-DD form; the year range is checked separately so the two
    // faults get different complaints.
    const std::optional<QDate> date = dateFromKey(text);
    if (!date) {
        usageError(ctx, QStringLiteral("date '%1' is not a calendar day written YYYY-MM-DD").arg(text));
        return std::nullopt;
    }
    if (date->year() < kFirstCalendarYear || date->year() > kLastCalendarYear) {
        usageError(ctx, QStringLiteral("date '%1' is outside the years %2 to %3")
                            .arg(text)
                            .arg(kFirstCalendarYear)
                            .arg(kLastCalendarYear));
        return std::nullopt;
    }
    return date;
}

std::optional<int> parseIntArg(const char* option, const QString& text, CliContext& ctx)
{
    // The sign is stripped only for the digit check; toInt then reads the whole text with its
    // sign, and its ok flag rejects values beyond int. "-3" checks "3" and gives -3, while "--3"
    // fails because "-3" is not all digits.
    const QStringView digits =
        text.startsWith(u'-') || text.startsWith(u'+') ? QStringView(text).mid(1) : text;
    bool ok = false;
    // When the digit check fails toInt is never called, so `ok` stays false and the complaint
    // follows; this also covers an empty value.
    const int value = isDecimal(digits) ? text.toInt(&ok) : 0;
    if (!ok) {
        usageError(
            ctx, QStringLiteral("option %1 needs a whole number, not '%2'").arg(QLatin1String(option), text));
        return std::nullopt;
    }
    return value;
}

std::optional<QString> parseLangArg(const std::optional<QString>& given, CliContext& ctx)
{
    // An absent --lang falls back to the detected system language, which is not checked against
    // the code list.
    if (!given) return detectSystemLanguage();
    if (!isLanguageCode(*given)) {
        usageError(ctx, QStringLiteral("unknown language '%1' (one of %2)").arg(*given, languageCodeList()));
        return std::nullopt;
    }
    return *given;
}

void writeJson(QTextStream& out, const QJsonObject& object)
{
    out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

// A fresh CalendarChoices supplies each default, and all three lookups run before any field is
// overwritten, so every fallback is still the untouched default.
std::optional<CalendarChoices> parseCalendarArgs(const CliArgs& args, CliContext& ctx)
{
    CalendarChoices choices;
    const auto tradition = parseChoiceArg(args, "--tradition", "tradition", choices.tradition, ctx);
    if (!tradition) return std::nullopt;
    const auto ring = parseChoiceArg(args, "--season-ring", "season ring", choices.seasonRing, ctx);
    if (!ring) return std::nullopt;
    const auto hemisphere = parseChoiceArg(args, "--hemisphere", "hemisphere", choices.hemisphere, ctx);
    if (!hemisphere) return std::nullopt;
    choices.tradition = *tradition;
    // --more-feasts is a flag: its presence alone turns it on.
    choices.moreFeasts = args.has("--more-feasts");
    choices.seasonRing = *ring;
    choices.hemisphere = *hemisphere;
    return choices;
}

} // namespace hl
