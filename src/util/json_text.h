#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace hl {

/// Appends `text` as a JSON string literal: quote, backslash and control characters escaped, and lone
/// surrogates written as \uXXXX escapes so the text stays valid UTF-8 on disk (as JavaScript writes them).
void appendJsonString(QString& out, QStringView text);
/// `text` as a JSON string literal.
QString jsonString(QStringView text);

/// A member of a JSON object text, or an element of an array text: its value as Qt reads it, and its own text
/// exactly as written, so a value the program does not understand can be written back unchanged.
struct JsonPart {
    QString name; ///< the member name, escapes undone; empty for array elements
    QJsonValue value;
    QString raw; ///< the value's text, without the whitespace around it
};

/// The members of a JSON object text in the order the text lists them; nothing when the text is not one
/// valid JSON object. A name given twice keeps its first place and takes its last value, as JavaScript reads
/// it. Linear in the length of the text.
std::optional<std::vector<JsonPart>> jsonObjectParts(QStringView text);
/// The elements of a JSON array text in order; nothing when the text is not one valid JSON array.
std::optional<std::vector<JsonPart>> jsonArrayParts(QStringView text);

/// Whether JavaScript counts the value as true: false, 0, NaN, "", null and an absent value do not; every
/// other number, string, array and object does.
bool isTruthy(const QJsonValue& value);

} // namespace hl
