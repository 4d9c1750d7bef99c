/*
 * Derives the agent's bus name, object path and per-user lock file from the build's bundle id, and
 * locates the agent program. The object path is the bus name with dots turned into slashes, so
 * "a.b.Reminders" becomes "/a/b/Reminders".
 */
#include "agent/agent_names.h"

#include "build_info.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace hl::agent {

QString busName()
{
    QString base = QString::fromUtf8(build::kBundleId);
    // Drops as many trailing characters as ".desktop" has, without checking that the id ends with
    // it.
    base.chop(QStringLiteral(".desktop").size());
    return base + QStringLiteral(".Reminders");
}

QString objectPath()
{
    return u'/' + busName().replace(u'.', u'/');
}

QString lockPath()
{
    QString user;
#ifdef Q_OS_UNIX
    // Outside Unix the user part stays empty and the name ends in "-.lock".
    user = QString::number(::getuid());
#endif
    const QString name = QStringLiteral("%1-%2.lock").arg(QString::fromLatin1(kProgram), user);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return QDir(runtime).filePath(name);
    return QDir::temp().filePath(name);
}

QString findProgram(const QString& program)
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(program);
    if (QFileInfo(beside).isExecutable()) return beside;
    // A program beside the application wins over one found on PATH; the result is empty when
    // neither exists.
    return QStandardPaths::findExecutable(program);
}

} // namespace hl::agent
