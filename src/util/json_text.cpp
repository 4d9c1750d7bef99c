/*
 * Writes JSON string literals by hand and cuts JSON object and array texts into their top-level
 * parts. Qt checks the whole text first. Only then does splitTopLevel walk it, tracking nothing
 * but string quotes and bracket depth, and parseValue reads each part's text again.
 * jsonObjectParts then folds repeated member names together, and isTruthy judges a read value the
 * way JavaScript would.
 */
#include "util/json_text.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace hl {

void appendJsonString(QString& out, QStringView text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += u'"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        // A character with a short escape is written and the loop moves on; every other character
        // falls through to the generic checks.
        switch (u) {
        case u'"':
            out += QLatin1String("\\\"");
            continue;
        case u'\\':
            out += QLatin1String("\\\\");
            continue;
        case u'\b':
            out += QLatin1String("\\b");
            continue;
        case u'\f':
            out += QLatin1String("\\f");
            continue;
        case u'\n':
            out += QLatin1String("\\n");
            continue;
        case u'\r':
            out += QLatin1String("\\r");
            continue;
        case u'\t':
            out += QLatin1String("\\t");
            continue;
        default:
            break;
        }
        bool escape = u < 0x20;
        if (c.isHighSurrogate()) {
            // A high surrogate followed by a low one is a valid pair, copied as is, and the index
            // steps past both.
            if (i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                out += c;
                out += text.at(++i);
                continue;
            }
            escape = true;
        } else if (c.isLowSurrogate()) {
            escape = true;
        }
        if (escape) {
            out += QLatin1String("\\u");
            for (int shift = 12; shift >= 0; shift -= 4)
                out += QLatin1Char(kHex[(u >> shift) & 0xf]);
        } else {
            out += c;
        }
    }
    out += u'"';
}

QString jsonString(QStringView text)
{
    QString out;
    out.reserve(text.size() + 2);
    appendJsonString(out, text);
    return out;
}

namespace {

bool isJsonSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// A value parsed on its own: Qt reads only whole documents, so it is wrapped in a one-element array.
QJsonValue parseValue(QStringView raw)
{
    const QByteArray wrapped = '[' + raw.toUtf8() + ']';
    return QJsonDocument::fromJson(wrapped).array().at(0);
}

// Splits a text that Qt has already accepted as an object or array into its top-level parts. Only string
// quotes and nesting need tracking, since the text is known to be valid.
std::vector<JsonPart> splitTopLevel(QStringView text, bool isObject)
{
    std::vector<JsonPart> parts;
    // Starts just past the container's opening bracket.
    qsizetype i = text.indexOf(isObject ? u'{' : u'[') + 1;
    const auto skipSpace = [&] {
        while (i < text.size() && isJsonSpace(text.at(i)))
            ++i;
    };
    const auto skipString = [&] { // from the opening quote to just past the closing one
        ++i;
        // A backslash skips the character it escapes, so \" does not end the string.
        while (i < text.size() && text.at(i) != u'"')
            i += text.at(i) == u'\\' ? 2 : 1;
        ++i;
    };
    while (true) {
        skipSpace();
        // A closing bracket here ends the container, which is also how an empty container gives no
        // parts.
        if (i >= text.size() || text.at(i) == u'}' || text.at(i) == u']') break;
        JsonPart part;
        if (isObject) {
            const qsizetype nameStart = i;
            skipString();
            part.name = parseValue(text.mid(nameStart, i - nameStart)).toString();
            skipSpace();
            ++i; // the colon
            skipSpace();
        }
        const qsizetype valueStart = i;
        // Depth counts brackets opened inside this value, so commas within nested values do not
        // end it; a closing bracket at depth zero belongs to the container.
        int depth = 0;
        while (i < text.size()) {
            const QChar c = text.at(i);
            if (c == u'"') {
                skipString();
                continue;
            }
            if (c == u'{' || c == u'[') {
                ++depth;
            } else if (c == u'}' || c == u']') {
                if (depth == 0) break;
                --depth;
            } else if (c == u',' && depth == 0) {
                break;
            }
            ++i;
        }
        qsizetype valueEnd = i;
        // Trailing whitespace is dropped so that raw is exactly the value's text.
        while (valueEnd > valueStart && isJsonSpace(text.at(valueEnd - 1)))
            --valueEnd;
        part.raw = text.mid(valueStart, valueEnd - valueStart).toString();
        part.value = parseValue(part.raw);
        parts.push_back(std::move(part));
        if (i < text.size() && text.at(i) == u',') ++i;
    }
    return parts;
}

std::optional<QJsonDocument> parseDocument(QStringView text)
{
    QJsonParseError error{};
    QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) return std::nullopt;
    return doc;
}

} // namespace

std::optional<std::vector<JsonPart>> jsonObjectParts(QStringView text)
{
    const std::optional<QJsonDocument> doc = parseDocument(text);
    // The text is validated first, since splitTopLevel trusts it to be well formed.
    if (!doc || !doc->isObject()) return std::nullopt;
    std::vector<JsonPart> parts = splitTopLevel(text, true);
    // A repeated name: the first place, the last value.
    QHash<QString, size_t> first;
    std::vector<JsonPart> unique;
    unique.reserve(parts.size());
    for (JsonPart& part : parts) {
        // For {"a":1,"b":2,"a":3} the parts are a, with value 3 and raw "3", then b with 2; first
        // maps each name to its index in unique.
        if (const auto it = first.constFind(part.name); it != first.cend()) {
            unique[*it].value = std::move(part.value);
            unique[*it].raw = std::move(part.raw);
            continue;
        }
        first.insert(part.name, unique.size());
        unique.push_back(std::move(part));
    }
    return unique;
}

std::optional<std::vector<JsonPart>> jsonArrayParts(QStringView text)
{
    const std::optional<QJsonDocument> doc = parseDocument(text);
    if (!doc || !doc->isArray()) return std::nullopt;
    return splitTopLevel(text, false);
}

bool isTruthy(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Zero, negative zero and NaN count as false.
        return d != 0 && !std::isnan(d);
    }
    case QJsonValue::String:
        return !value.toString().isEmpty();
    case QJsonValue::Array:
    case QJsonValue::Object:
        return true;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return false;
}

} // namespace hl
