/*
 * Reads and writes the JSON texts stored for layers, illustration transforms and reminders.
 * Reading goes through parse, which gives nothing on any syntax error. Writing builds compact text
 * by hand, with jsonString escaping each name, so keys keep the record's order. mergeStoredLayers
 * needs the order in which the stored text lists its keys, which QJsonObject does not keep, so
 * memberOrder recovers it by scanning the text for the outer object's member names.
 */
#include "settings/stored_json.h"

#include "util/number_format.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <vector>

namespace hl {

namespace {

// The error object is checked, so empty or malformed text gives nothing rather than a null
// document.
std::optional<QJsonDocument> parse(const QString& text)
{
    QJsonParseError error{};
    QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) return std::nullopt;
    return doc;
}

// A JSON string literal. Qt's writer escapes exactly what JSON requires; only its habit of sorting object
// keys keeps us from handing it whole records.
QString jsonString(const QString& text)
{
    // The text is wrapped in a one-element array and written compactly, e.g. x gives ["x"]; mid
    // then drops the two brackets, leaving the quoted, escaped literal.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// The member names of a JSON object text in the order it lists them, duplicates included. QJsonObject sorts
// its keys, so the order has to be read from the text itself. Expects text that parsed as an object.
std::vector<QString> memberOrder(const QString& text)
{
    std::vector<QString> names;
    int depth = 0;
    bool expectName = false;
    // One pass over the text tracking bracket depth; depth 1 is the outer object, so names inside
    // nested values are never collected.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"') {
            qsizetype end = i + 1;
            // Skips to the closing quote, jumping two characters at a backslash so an escaped
            // quote does not end the string. Value strings are skipped here too, so braces or
            // commas inside them are not counted.
            while (end < text.size() && text.at(end) != u'"')
                end += text.at(end) == u'\\' ? 2 : 1;
            if (depth == 1 && expectName) {
                // Let the parser undo the escapes of the name.
                const QString literal = QLatin1Char('[') + text.mid(i, end - i + 1) + QLatin1Char(']');
                // Wrapped in brackets, the literal parses as an array, and its one element is the
                // name with its escapes undone.
                if (const auto doc = parse(literal)) names.push_back(doc->array().at(0).toString());
                expectName = false;
            }
            i = end;
        } else if (c == u'{' || c == u'[') {
            ++depth;
            // Opening the outer object means its first name comes next.
            if (depth == 1) expectName = true;
        } else if (c == u'}' || c == u']') {
            --depth;
        } else if (c == u',' && depth == 1) {
            // A comma at depth 1 separates members, so the next string at that depth is a name;
            // commas inside nested values sit at greater depth.
            expectName = true;
        }
    }
    return names;
}

} // namespace

QString layersToJson(const Layers& layers)
{
    QString out(u'{');
    for (const auto& [key, on] : layers.entries) {
        // A comma goes before every entry but the first.
        if (out.size() > 1) out += u',';
        out += jsonString(key);
        out += on ? QLatin1String(":true") : QLatin1String(":false");
    }
    out += u'}';
    return out;
}

std::optional<Layers> mergeStoredLayers(const Layers& base, const QString& text)
{
    const std::optional<QJsonDocument> doc = parse(text);
    if (!doc || !doc->isObject()) return std::nullopt;
    const QJsonObject stored = doc->object();
    Layers merged = base;
    // Names are walked in text order, so keys that are new to base are appended in that order; a
    // duplicated name is visited once per occurrence.
    for (const QString& key : memberOrder(text)) {
        const QJsonValue value = stored.value(key);
        // A value that is not a boolean is skipped, and the key keeps its state from base.
        if (value.isBool()) merged.set(key, value.toBool());
    }
    return merged;
}

QString artXformsToJson(const ArtXforms& xforms)
{
    QString out(u'{');
    for (const auto& [id, x] : xforms) {
        if (out.size() > 1) out += u',';
        out += jsonString(id);
        out += QLatin1String(":{\"scale\":") + shortestNumber(x.scale) + QLatin1String(",\"offX\":") +
               shortestNumber(x.offX) + QLatin1String(",\"offY\":") + shortestNumber(x.offY) + u'}';
    }
    out += u'}';
    return out;
}

std::optional<ArtXforms> artXformsFromJson(const QString& text)
{
    const std::optional<QJsonDocument> doc = parse(text);
    if (!doc || !doc->isObject()) return std::nullopt;
    ArtXforms xforms;
    const QJsonObject stored = doc->object();
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        // An entry that is not an object is dropped from the result.
        if (!it.value().isObject()) continue;
        const QJsonObject entry = it.value().toObject();
        // A default ArtTransform supplies the fallback for each missing or non-number field.
        const ArtTransform designed;
        auto number = [&entry](QStringView name, double fallback) {
            const QJsonValue v = entry.value(name);
            return v.isDouble() ? v.toDouble() : fallback;
        };
        xforms[it.key()] = ArtTransform{.scale = number(u"scale", designed.scale),
                                        .offX = number(u"offX", designed.offX),
                                        .offY = number(u"offY", designed.offY)};
    }
    return xforms;
}

std::optional<QList<Reminder>> remindersFromStoredJson(const QString& text)
{
    const std::optional<QJsonDocument> doc = parse(text);
    // Text that parses but is not a JSON array gives nothing; otherwise the whole array is handed
    // to remindersFromJson.
    if (!doc || !doc->isArray()) return std::nullopt;
    return remindersFromJson(doc->array());
}

} // namespace hl
