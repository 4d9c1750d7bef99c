/*
 * Describes each Settings field once, as a row of StoredField giving its flag, its storage key and
 * three function pointers: compare, load from stored text, save to text. Small templates over
 * pointers to member build the rows for plain text, on/off switches and enum choices. The
 * remaining rows use lambdas that parse JSON or numbers and keep the current value whenever the
 * text is not usable. storedFields hands the table out in its order, and differences walks it to
 * collect the flags of the fields that differ. The JSON helpers below the table are what its
 * loaders and savers call.
 */
#include "settings/stored_fields.h"

#include "util/json_text.h"
#include "util/number_format.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <type_traits>

namespace hl {

namespace {

// Compares one field through a pointer to member, so every row gets its same function from this
// one template; Member is the field, e.g. &Settings::deskSize.
template <auto Member> bool sameMember(const Settings& a, const Settings& b)
{
    return a.*Member == b.*Member;
}

// A plain text value: an empty one is not taken.
template <QString Settings::*Member> void loadText(Settings& s, const QString& text)
{
    if (!text.isEmpty()) s.*Member = text;
}
template <QString Settings::*Member> QString saveText(const Settings& s)
{
    return s.*Member;
}

// A switch: only "1" turns it on; "true", "0" and anything else leave the default.
template <bool Settings::*Member> void loadSwitch(Settings& s, const QString& text)
{
    if (text == u"1") s.*Member = true;
}
template <bool Settings::*Member> QString saveSwitch(const Settings& s)
{
    // Writes exactly "1" or "0". A "0" reads back correctly only because loadSwitch leaves the
    // field untouched, and each switch built from these templates (randomFace, moreFeasts,
    // deskMode, deskAbove) defaults to false in Settings.
    return s.*Member ? QStringLiteral("1") : QStringLiteral("0");
}

// A closed choice stored by its name; a name this version does not know leaves the default.
template <auto Member> void loadChoice(Settings& s, const QString& text)
{
    using E = std::remove_reference_t<decltype(s.*Member)>;
    // E is the field's enum type with the reference from s.*Member stripped; enumFromName gives
    // nothing for a name it does not know, and the field keeps its value.
    if (const std::optional<E> value = enumFromName<E>(text)) s.*Member = *value;
}
template <auto Member> QString saveChoice(const Settings& s)
{
    return enumName(s.*Member);
}

// Rows are in writing order, not bit order: Layers comes before ArtXforms here although its bit is
// higher. ViewDate's row has a null key, load and save, so that field takes part in comparison
// only.
constexpr StoredField kFields[] = {
    {SettingsField::Theme, "theme", sameMember<&Settings::themeKey>, loadText<&Settings::themeKey>,
     saveText<&Settings::themeKey>},
    {SettingsField::Face, "face", sameMember<&Settings::faceKey>, loadText<&Settings::faceKey>,
     saveText<&Settings::faceKey>},
    {SettingsField::Layers, "layers", sameMember<&Settings::layers>,
     [](Settings& s, const QString& text) {
         // The merge starts from the current layers, so keys absent from the stored text keep
         // their present state; text that is not a JSON object leaves s.layers unchanged.
         if (std::optional<Layers> layers = mergeStoredLayers(s.layers, text)) s.layers = std::move(*layers);
     },
     [](const Settings& s) { return layersToJson(s.layers); }},
    {SettingsField::ArtXforms, "artXforms", sameMember<&Settings::artXforms>,
     [](Settings& s, const QString& text) {
         // Only a text that reads as a JSON object is used, and it replaces the whole map: a dial
         // in the old map but not in the text loses its entry rather than being merged.
         if (std::optional<ArtXforms> xforms = artXformsFromJson(text)) {
             // A hand-edited or foreign value may lie outside the ranges the dial is drawn for.
             for (auto& [id, x] : *xforms)
                 x = clampArtTransform(x);
             s.artXforms = std::move(*xforms);
         }
     },
     [](const Settings& s) { return artXformsToJson(s.artXforms); }},
    {SettingsField::RandomFace, "randomFace", sameMember<&Settings::randomFace>,
     loadSwitch<&Settings::randomFace>, saveSwitch<&Settings::randomFace>},
    {SettingsField::RandomFaceDate, "randomFaceDate", sameMember<&Settings::randomFaceDate>,
     loadText<&Settings::randomFaceDate>, saveText<&Settings::randomFaceDate>},
    {SettingsField::Reminders, kRemindersStorageKey, sameMember<&Settings::reminders>,
     [](Settings& s, const QString& text) {
         // Text that is not a JSON list leaves the current reminders; otherwise the parsed list
         // replaces them wholesale.
         if (std::optional<QList<Reminder>> reminders = remindersFromStoredJson(text))
             s.reminders = std::move(*reminders);
     },
     [](const Settings& s) { return remindersToJson(s.reminders); }},
    {SettingsField::Tradition, "tradition", sameMember<&Settings::tradition>, loadText<&Settings::tradition>,
     saveText<&Settings::tradition>},
    {SettingsField::MoreFeasts, "moreFeasts", sameMember<&Settings::moreFeasts>,
     loadSwitch<&Settings::moreFeasts>, saveSwitch<&Settings::moreFeasts>},
    {SettingsField::SeasonRing, "seasonRing", sameMember<&Settings::seasonRing>,
     loadChoice<&Settings::seasonRing>, saveChoice<&Settings::seasonRing>},
    {SettingsField::Hemisphere, "hemisphere", sameMember<&Settings::hemisphere>,
     loadChoice<&Settings::hemisphere>, saveChoice<&Settings::hemisphere>},
    {SettingsField::RemindersWhenClosed, kRemindersWhenClosedStorageKey,
     sameMember<&Settings::remindersWhenClosed>,
     [](Settings& s, const QString& text) { s.remindersWhenClosed = remindersWhenClosedFromStored(text); },
     [](const Settings& s) { return remindersWhenClosedToStored(s.remindersWhenClosed); }},
    {SettingsField::DeskMode, "deskMode", sameMember<&Settings::deskMode>, loadSwitch<&Settings::deskMode>,
     saveSwitch<&Settings::deskMode>},
    {SettingsField::DeskSize, "deskSize", sameMember<&Settings::deskSize>,
     [](Settings& s, const QString& text) {
         // A size out of range from a hand edit is brought into it; text that is no whole number is not
         // taken.
         bool ok = false;
         const int px = text.toInt(&ok);
         // For example "900" becomes 600 and "100" becomes 160, while "300px" fails toInt and the
         // size stays as it was.
         if (ok) s.deskSize = std::clamp(px, Settings::kDeskSizeMin, Settings::kDeskSizeMax);
     },
     [](const Settings& s) { return QString::number(s.deskSize); }},
    {SettingsField::DeskPlace, "deskPlace", sameMember<&Settings::deskPlace>,
     [](Settings& s, const QString& text) {
         // deskPlace is optional: a usable text sets it, an unusable one leaves it as it was
         // (possibly still unset), and the saver writes an empty string while it is unset.
         if (const std::optional<QPoint> place = deskPlaceFromJson(text)) s.deskPlace = place;
     },
     [](const Settings& s) { return s.deskPlace ? deskPlaceToJson(*s.deskPlace) : QString(); }},
    {SettingsField::DeskAbove, "deskAbove", sameMember<&Settings::deskAbove>,
     loadSwitch<&Settings::deskAbove>, saveSwitch<&Settings::deskAbove>},
    {SettingsField::DeskOpacity, "deskOpacity", sameMember<&Settings::deskOpacity>,
     [](Settings& s, const QString& text) {
         // Only the offered steps: a window at 3 % would be lost on the desktop.
         bool ok = false;
         const int percent = text.toInt(&ok);
         // For example "85" is taken, while "80", though between the steps, is not one of 100, 85,
         // 70 or 50 and leaves the current value.
         if (ok && std::ranges::find(Settings::kDeskOpacities, percent) != std::end(Settings::kDeskOpacities))
             s.deskOpacity = percent;
     },
     [](const Settings& s) { return QString::number(s.deskOpacity); }},
    {SettingsField::ViewDate, nullptr, sameMember<&Settings::viewDate>, nullptr, nullptr},
};

} // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const StoredField> storedFields()
{
    return kFields;
}

CalendarChoices calendarChoices(const Settings& settings)
{
    // Only the tradition is passed through traditionOrWestern; the other three fields are copied
    // unchanged.
    return {.tradition = traditionOrWestern(settings.tradition),
            .moreFeasts = settings.moreFeasts,
            .seasonRing = settings.seasonRing,
            .hemisphere = settings.hemisphere};
}

// Starts with no flags and ORs in the flag of each row whose same function reports a difference.
// Equal settings give an empty set; settings differing only in deskSize and viewDate give DeskSize
// | ViewDate.
SettingsFields differences(const Settings& a, const Settings& b)
{
    SettingsFields fields;
    for (const StoredField& f : kFields)
        if (!f.same(a, b)) fields |= f.flag;
    return fields;
}

QString deskPlaceToJson(QPoint place)
{
    // Written by hand so the keys come out as x then y with no spaces, e.g. QPoint(-20, 35) gives
    // {"x":-20,"y":35}.
    return QStringLiteral("{\"x\":%1,\"y\":%2}").arg(place.x()).arg(place.y());
}

std::optional<QPoint> deskPlaceFromJson(const QString& text)
{
    // No error object is passed; a parse failure yields a null document, which is not an object,
    // so the function returns nothing.
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject()) return std::nullopt;
    int xy[2] = {};
    for (int i = 0; i < 2; ++i) {
        // Pass 0 reads "x" and pass 1 reads "y"; a missing key gives an undefined value, which
        // fails isDouble.
        const QJsonValue v = doc.object().value(i == 0 ? u"x" : u"y");
        if (!v.isDouble()) return std::nullopt;
        const double d = v.toDouble();
        // Fractions and magnitudes above a million are rejected before the int cast, e.g. 12.0
        // passes as 12, while 12.5 and 2e6 give nothing.
        if (d != std::trunc(d) || std::abs(d) > 1e6) return std::nullopt;
        xy[i] = static_cast<int>(d);
    }
    return QPoint(xy[0], xy[1]);
}

ArtTransform clampArtTransform(ArtTransform xform)
{
    // Each member is clamped on its own, e.g. scale 3, offX -0.8, offY 0.2 becomes 1.9, -0.5, 0.2.
    xform.scale = std::clamp(xform.scale, ArtTransform::kMinScale, ArtTransform::kMaxScale);
    xform.offX = std::clamp(xform.offX, -ArtTransform::kMaxOffset, ArtTransform::kMaxOffset);
    xform.offY = std::clamp(xform.offY, -ArtTransform::kMaxOffset, ArtTransform::kMaxOffset);
    return xform;
}

QString layersToJson(const Layers& layers)
{
    // Built by hand so the members keep this order (known keys in LayerKey order, then extras in
    // stored order); a QJsonObject would sort its keys.
    QString out(u'{');
    const auto member = [&out](const QString& name, QStringView raw) {
        // A size above 1 means something already follows the opening brace, so every member but
        // the first is preceded by a comma.
        if (out.size() > 1) out += u',';
        appendJsonString(out, name);
        out += u':';
        out += raw;
    };
    for (const auto& row : enumValues<LayerKey>()) {
        // A known layer with stored non-boolean text is written back with that text; otherwise its
        // state is written as true or false, so a stored "week":1 goes out as 1, not true.
        const QString& raw = layers.storedText(row.value);
        member(QString::fromLatin1(row.name),
               !raw.isEmpty() ? QStringView(raw) : layers.isOn(row.value) ? u"true" : u"false");
    }
    // Unknown keys follow the six known ones, each written with its raw stored text.
    for (const auto& [name, raw] : layers.extras())
        member(name, raw);
    out += u'}';
    return out;
}

std::optional<Layers> mergeStoredLayers(const Layers& base, const QString& text)
{
    // Each member comes with its name, its parsed value and its raw text, in text order; when the
    // text is not an object, nothing is returned and the caller's layers stay as they were.
    const std::optional<std::vector<JsonPart>> members = jsonObjectParts(text);
    if (!members) return std::nullopt;
    Layers merged = base;
    // A reference into merged, so the edits below change the record that is returned.
    std::vector<std::pair<QString, QString>>& extras = merged.extras();
    // Looked up by name so that a record of many unknown keys merges in linear time.
    QHash<QString, size_t> extraAt;
    // Indexes the extras already carried over from base, so a stored key with the same name
    // updates that entry in place.
    for (size_t i = 0; i < extras.size(); ++i)
        extraAt.insert(extras[i].first, i);
    for (const JsonPart& m : *members) {
        // A known key with a boolean is set plainly, which clears any stored text. Any other value
        // keeps its raw text and counts as on when isTruthy says so, e.g. "week":1 is on, with
        // text 1.
        if (const std::optional<LayerKey> key = enumFromName<LayerKey>(m.name)) {
            if (m.value.isBool())
                merged.set(*key, m.value.toBool());
            else
                merged.setStored(*key, isTruthy(m.value), m.raw);
        } else if (const auto it = extraAt.constFind(m.name); it != extraAt.cend()) {
            // A known extra keeps its first position and takes the later text.
            extras[*it].second = m.raw;
        } else {
            // A new unknown key is indexed as it is appended, so a duplicate later in the same
            // text updates this entry instead of adding another.
            extraAt.insert(m.name, extras.size());
            extras.emplace_back(m.name, m.raw);
        }
    }
    return merged;
}

QString artXformsToJson(const ArtXforms& xforms)
{
    QString out(u'{');
    // std::map iterates in key order, so dial ids come out sorted by QString comparison.
    for (const auto& [id, x] : xforms) {
        if (out.size() > 1) out += u',';
        appendJsonString(out, id);
        // Every entry carries all three numbers, formatted by shortestNumber, in the fixed order
        // scale, offX, offY.
        out += QLatin1String(":{\"scale\":") + shortestNumber(x.scale) + QLatin1String(",\"offX\":") +
               shortestNumber(x.offX) + QLatin1String(",\"offY\":") + shortestNumber(x.offY) + u'}';
    }
    out += u'}';
    return out;
}

std::optional<ArtXforms> artXformsFromJson(const QString& text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject()) return std::nullopt;
    ArtXforms xforms;
    const QJsonObject stored = doc.object();
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        // An entry that is not an object is skipped and has no key in the result.
        if (!it.value().isObject()) continue;
        const QJsonObject entry = it.value().toObject();
        // A default ArtTransform supplies the fallbacks, e.g. {"scale":2} gives scale 2, offX 0,
        // offY 0, still unclamped.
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

} // namespace hl
