#include "agent/autostart_entry.h"

#include "agent/agent_names.h"
#include "i18n/catalogue.h"

#include "build_info.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

namespace hl {

namespace {

// A value of a desktop entry: line breaks and backslashes escaped as the desktop entry format asks.
QString escaped(QString value)
{
    return value.replace(u'\\', QStringLiteral("\\\\")).replace(u'\n', QStringLiteral("\\n"));
}

// The Exec key's own quoting: an argument with a reserved character is double-quoted, and inside the quotes
// ", `, $ and \ take a backslash; the value is then escaped like any other.
QString execArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    if (std::none_of(argument.begin(), argument.end(), [](QChar c) { return reserved.contains(c); }))
        return argument;
    QString quoted;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        quoted += c;
    }
    return u'"' + quoted + u'"';
}

// Desktop entries name locales with an underscore.
QString entryLocale(QStringView code)
{
    return code.toString().replace(u'-', u'_');
}

const QString kExecKey = QStringLiteral("Exec=");

} // namespace

QString AutostartEntry::defaultPath()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(
        QStringLiteral("autostart/%1.desktop").arg(QString::fromLatin1(agent::kProgram)));
}

QString AutostartEntry::text(const QString& program)
{
    const MessageParams name{{QStringLiteral("name"), QString::fromUtf8(build::kProductName)}};
    // Every language in the file: the session shows it in the language of the session, not of Horalume.
    const auto localized = [&name](const QString& key, const char* label) {
        QStringList lines{
            QStringLiteral("%1=%2").arg(QLatin1String(label), escaped(Translator(u"en").t(key, name)))};
        for (const Language& l : languages()) {
            const QString code = QString::fromLatin1(l.code);
            if (code != u"en")
                lines << QStringLiteral("%1[%2]=%3")
                             .arg(QLatin1String(label), entryLocale(code),
                                  escaped(Translator(code).t(key, name)));
        }
        return lines;
    };
    QStringList lines{QStringLiteral("[Desktop Entry]"), QStringLiteral("Type=Application")};
    lines << localized(QStringLiteral("notify.agentName"), "Name")
          << localized(QStringLiteral("notify.agentComment"), "Comment")
          // Once the program is uninstalled, the session skips the entry left in the user's folder.
          << QStringLiteral("TryExec=") + escaped(program) << kExecKey + escaped(execArgument(program))
          << QStringLiteral("Icon=") + QString::fromUtf8(build::kAppId)
          << QStringLiteral("Terminal=false")
          // Nothing to show in a menu: it has no window, and the window's own entry is there.
          << QStringLiteral("NoDisplay=true") << QStringLiteral("X-GNOME-Autostart-enabled=true");
    return lines.join(u'\n') + u'\n';
}

bool AutostartEntry::ensure(const QString& path, const QString& program)
{
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly)) {
        const QString want = kExecKey + escaped(execArgument(program));
        for (const QByteArray& line : existing.readAll().split('\n'))
            if (QString::fromUtf8(line).trimmed() == want) return true;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(text(program).toUtf8());
    return file.commit();
}

bool AutostartEntry::remove(const QString& path)
{
    return !QFileInfo::exists(path) || QFile::remove(path);
}

} // namespace hl
