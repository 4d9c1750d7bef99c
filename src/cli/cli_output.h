#pragma once

#include "cli/cli_command.h"
#include "scene/scene.h"

#include <QColor>
#include <QString>

#include <optional>

namespace hl {

/// Where a picture goes: the path and whether it is an SVG (else a PNG).
struct ImageOut {
    QString path;
    bool svg = false;
};

/// `--out FILE.png|FILE.svg`: required, and the suffix decides the format.
std::optional<ImageOut> parseImageOutArg(const std::optional<QString>& given, CliContext& ctx);
/// `--size N`: 16..8192 pixels, default 1000.
std::optional<int> parseSizeArg(const std::optional<QString>& given, CliContext& ctx);

/// Writes `scene` at `size` x `size` pixels over `background` (PNG) or as SVG, replacing the file atomically.
/// A file that cannot be written sets the complaint and gives status 1.
int writeScene(const Scene& scene, int size, const QColor& background, const ImageOut& out, CliContext& ctx);

} // namespace hl
