/*
 * Lists every theme with its full palette on ctx.out, either as one JSON document or as aligned
 * plain text. Both forms walk themeList() in the same order. Both read each colour through
 * paletteFields(), a table pairing a field name with a pointer to the ThemePalette member. So a
 * field added to that table appears in both outputs without a change here.
 */
#include "cli/cli_args.h"
#include "cli/cli_command.h"
#include "theme/themes.h"

#include <QJsonArray>

namespace hl {

namespace {

// Wide enough for the longest palette field name, "inkFaint".
constexpr int kFieldColumn = 8;

} // namespace

int runThemesCommand(const QStringList& rawArgs, CliContext& ctx)
{
    // The only option is the `--json` flag, and no positional arguments are allowed.
    const auto args = CliArgs::parse(rawArgs, {{"--json"}}, 0, ctx);
    if (!args) return kCliUsageStatus;

    if (args->has("--json")) {
        QJsonArray themes;
        for (const ThemeEntry& theme : themeList()) {
            const ThemePalette& palette = getThemePalette(theme.key);
            QJsonObject colors;
            for (const PaletteField& field : paletteFields())
                colors.insert(QLatin1String(field.name), palette.*field.member);
            themes.append(QJsonObject{{QStringLiteral("key"), theme.key},
                                      {QStringLiteral("group"), theme.group},
                                      {QStringLiteral("isLight"), theme.isLight},
                                      {QStringLiteral("swatch"), theme.swatch},
                                      {QStringLiteral("accent"), theme.accent},
                                      {QStringLiteral("palette"), colors}});
        }
        writeJson(ctx.out, {{QStringLiteral("themes"), themes}});
        return 0;
    }

    bool first = true;
    for (const ThemeEntry& theme : themeList()) {
        // A blank line is written before every theme but the first, so themes are separated
        // without a trailing blank line.
        if (!first) ctx.out << '\n';
        first = false;
        ctx.out << theme.key << "  " << theme.group << "  " << (theme.isLight ? "light" : "dark") << '\n';
        const ThemePalette& palette = getThemePalette(theme.key);
        for (const PaletteField& field : paletteFields())
            ctx.out << "  " << QString::fromLatin1(field.name).leftJustified(kFieldColumn) << "  "
                    << palette.*field.member << '\n';
    }
    return 0;
}

} // namespace hl
