// horalume-cli illustration: one picture of the illustrated dials alone on the face colour, for looking at a
// drawing without the dial around it.

#include "cli/cli_args.h"
#include "cli/cli_command.h"
#include "cli/cli_output.h"

#include "dial/illustration.h"
#include "theme/themes.h"
#include "util/css_color.h"

namespace hl {

int runIllustrationCommand(const QStringList& args, CliContext& ctx)
{
    // Only the four valued options are accepted and no positional arguments (the 0). The parser
    // has already reported any failure, so only the usage status is returned.
    const auto parsed = CliArgs::parse(
        args, {{"--kind", true}, {"--theme", true}, {"--size", true}, {"--out", true}}, 0, ctx);
    if (!parsed) return kCliUsageStatus;
    const CliArgs& a = *parsed;
    // A missing `--kind` becomes an empty name and goes through the same known-kind check as any
    // other name.
    const QString kind = a.value("--kind").value_or(QString());
    if (!isIllustrationKind(kind))
        return usageError(ctx, QStringLiteral("unknown illustration '%1' (known: %2)")
                                   .arg(kind, illustrationKinds().join(QLatin1Char(' '))));
    const QString theme = a.value("--theme").value_or(kDefaultThemeKey.toString());
    if (!themeEntry(theme)) return usageError(ctx, QStringLiteral("unknown theme '%1'").arg(theme));
    const auto size = parseSizeArg(a.value("--size"), ctx);
    if (!size) return kCliUsageStatus;
    const auto out = parseImageOutArg(a.value("--out"), ctx);
    if (!out) return kCliUsageStatus;

    const ThemePalette& tc = getThemePalette(theme);
    // The PNG background here is the theme's face colour, not its `bg`, so the picture shows the
    // drawing on the face alone.
    return writeScene(illustrationPicture(kind, tc), *size, cssColor(tc.face), *out, ctx);
}

} // namespace hl
