#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

namespace hl {

/// The settings file's own format, the INI dialect QSettings reads, edited in place: a change touches the
/// one line of its key and leaves every other byte (comments, other sections, hand-made spacing) as it was.

/// `key=value` as QSettings writes a text value in the general section. `key` holds no '/'.
QByteArray iniLine(const QString& key, const QString& value);

/// `file` with the general section's `key` set to `value`: the line QSettings reads the key from is
/// replaced; a key it lacks is added after the section's last entry, or in a new "[General]" section at the
/// top. Nothing when the edit would not read back as written (a key with '/', a file that ends inside an
/// open quotation mark).
std::optional<QByteArray> withIniValue(const QByteArray& file, const QString& key, const QString& value);

/// A whole file holding `values` as QSettings would write them: the keys without '/' in "[General]", the
/// others in the section named before their first '/'.
QByteArray iniFile(const QMap<QString, QString>& values);

} // namespace hl
