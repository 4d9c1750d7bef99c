// horalume-cli render: the dial the window shows, as a PNG or SVG file.

#include "cli/cli_args.h"
#include "cli/cli_command.h"
#include "cli/cli_output.h"

#include "dial/wallpaper.h"
#include "platform/clock.h"
#include "util/css_color.h"

namespace hl {

namespace {

// A time is accepted only if Qt parses it with "HH:mm:ss" and the text is exactly eight characters
// long. So "9:05:00", at seven characters, is rejected.
std::optional<QTime> parseTimeArg(const QString& text, CliContext& ctx)
{
    const QTime t = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
    if (!t.isValid() || text.size() != 8) {
        usageError(ctx, QStringLiteral("--time wants HH:MM:SS, got '%1'").arg(text));
        return std::nullopt;
    }
    return t;
}

// Builds a layer set from a default-constructed Layers, not from Layers::defaults(), and switches
// on each named layer. Items are trimmed and empty items such as in "a,,b" are skipped. The first
// unknown name stops the parse with the list of all known layer names.
std::optional<Layers> parseLayersArg(const QString& text, CliContext& ctx)
{
    Layers layers;
    for (const QString& name : text.split(u',', Qt::SkipEmptyParts)) {
        const std::optional<LayerKey> key = enumFromName<LayerKey>(name.trimmed());
        if (!key) {
            QStringList known;
            for (const auto& row : enumValues<LayerKey>())
                known << QString::fromLatin1(row.name);
            usageError(
                ctx, QStringLiteral("unknown layer '%1' (known: %2)").arg(name.trimmed(), known.join(u',')));
            return std::nullopt;
        }
        layers.set(*key, true);
    }
    return layers;
}

} // namespace

int runRenderCommand(const QStringList& args, CliContext& ctx)
{
    // Every option takes a value except `--more-feasts`, which is a flag. `--tradition`,
    // `--more-feasts`, `--season-ring` and `--hemisphere` are not read here by name; the parsed
    // arguments go whole to parseCalendarArgs.
    const auto parsed = CliArgs::parse(args,
                                       {{"--face", true},
                                        {"--theme", true},
                                        {"--date", true},
                                        {"--time", true},
                                        {"--layers", true},
                                        {"--lang", true},
                                        {"--size", true},
                                        {"--verse-offset", true},
                                        {"--tradition", true},
                                        {"--more-feasts"},
                                        {"--season-ring", true},
                                        {"--hemisphere", true},
                                        {"--out", true}},
                                       0, ctx);
    if (!parsed) return kCliUsageStatus;
    const CliArgs& a = *parsed;

    // `--out` is checked first, so a missing or wrongly suffixed output is reported before any
    // problem in the other options.
    const auto out = parseImageOutArg(a.value("--out"), ctx);
    if (!out) return kCliUsageStatus;

    const QString face = a.value("--face").value_or(kDefaultFaceKey.toString());
    // The face is looked up among all dial ids, not just the core styles. So a pack dial such as
    // "animal-lamb" is accepted too, and renderStyleOf turns it into its drawing style.
    if (!dialIndex().contains(face)) return usageError(ctx, QStringLiteral("unknown dial '%1'").arg(face));
    const QString theme = a.value("--theme").value_or(kDefaultThemeKey.toString());
    if (!themeEntry(theme)) return usageError(ctx, QStringLiteral("unknown theme '%1'").arg(theme));

    // --date and --time set the moment the dial is drawn at, as if the clock read it; what is not given is
    // taken from the clock.
    const QDateTime clockNow = ctx.clock.now();
    // Each option replaces only its own half. For example, `--time 12:00:00` alone draws today's
    // date at noon, and `--date` alone keeps the clock's time of day.
    QDate date = clockNow.date();
    QTime time = clockNow.time();
    if (const auto d = a.value("--date")) {
        const auto parsedDate = parseDateArg(*d, ctx);
        if (!parsedDate) return kCliUsageStatus;
        date = *parsedDate;
    }
    if (const auto t = a.value("--time")) {
        const auto parsedTime = parseTimeArg(*t, ctx);
        if (!parsedTime) return kCliUsageStatus;
        time = *parsedTime;
    }
    // Without `--layers` the default layer set is drawn; with it, only the listed layers.
    Layers layers = Layers::defaults();
    if (const auto l = a.value("--layers")) {
        const auto parsedLayers = parseLayersArg(*l, ctx);
        if (!parsedLayers) return kCliUsageStatus;
        layers = *parsedLayers;
    }
    const auto lang = parseLangArg(a.value("--lang"), ctx);
    if (!lang) return kCliUsageStatus;
    const auto size = parseSizeArg(a.value("--size"), ctx);
    if (!size) return kCliUsageStatus;
    // The offset defaults to 0, and no range is enforced here beyond what parseIntArg accepts.
    int verseOffset = 0;
    if (const auto v = a.value("--verse-offset")) {
        const auto n = parseIntArg("--verse-offset", *v, ctx);
        if (!n) return kCliUsageStatus;
        verseOffset = *n;
    }

    const auto calendar = parseCalendarArgs(a, ctx);
    if (!calendar) return kCliUsageStatus;

    // The one moment built from `--date` and `--time` serves both as the shown date (viewDate) and
    // as the current time given to wallpaperScene.
    const QDateTime now(date, time);
    const Wallpaper wallpaper{.tc = getThemePalette(theme),
                              .layers = layers,
                              .viewDate = now,
                              .face = renderStyleOf(face),
                              .verseOffset = verseOffset,
                              .calendar = *calendar};
    const Scene scene = wallpaperScene(wallpaper, Translator(*lang), now);
    // The PNG background is the theme's `bg` colour, where the illustration command uses `face`.
    return writeScene(scene, *size, cssColor(wallpaper.tc.bg), *out, ctx);
}

} // namespace hl
