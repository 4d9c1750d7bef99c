#include "i18n/catalogue.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace hl {
namespace {

// What the six partial catalogues leave to English.
const QStringList kPartialMissingNamespaces = {
    "themeGroup", "verse",       "pack",     "apostle",    "apostleRole", "apostleVerse", "festVerse",
    "animal",     "animalVerse", "plant",    "plantVerse", "tab",         "tabVerse",     "sym",
    "symVerse",   "cre",         "creVerse", "adjust",     "timer"};
const QStringList kPartialMissingKeys = {"look.artAdjust", "settings.face", "settings.randomFace",
                                         "settings.randomFaceHint", "settings.export"};
const QStringList kPartialThemes = {"volcanic", "deepspace", "ivory", "dawn", "sakura"};

/// Every leaf path of a catalogue: "ns.key", "fest.easter.name", "verses.3.text", "weekday.full.0".
void leaves(const QJsonValue& v, const QString& path, QMap<QString, QJsonValue>& out)
{
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            leaves(it.value(), path.isEmpty() ? it.key() : path + '.' + it.key(), out);
    } else if (v.isArray()) {
        const QJsonArray a = v.toArray();
        for (qsizetype i = 0; i < a.size(); ++i)
            leaves(a.at(i), path + '.' + QString::number(i), out);
    } else {
        out.insert(path, v);
    }
}

QMap<QString, QJsonValue> leavesOf(const QJsonObject& catalogue)
{
    QMap<QString, QJsonValue> out;
    leaves(catalogue, {}, out);
    return out;
}

bool partialLacks(const QString& path)
{
    const QString ns = path.section('.', 0, 0);
    if (kPartialMissingNamespaces.contains(ns)) return true;
    for (const QString& key : kPartialMissingKeys)
        if (path == key) return true;
    if (ns == "theme") {
        const QString key = path.section('.', 1, 1);
        const QString theme = key.endsWith("Tag") ? key.chopped(3) : key;
        return !kPartialThemes.contains(theme);
    }
    return false;
}

QSet<QString> placeholders(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("\\{\\{(\\w+)\\}\\}"));
    QSet<QString> names;
    for (auto it = re.globalMatch(text); it.hasNext();)
        names.insert(it.next().captured(1));
    return names;
}

class ShippedCatalogue : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedCatalogue, HasTheKeyTreeOfItsKind)
{
    const QString code = QString::fromLatin1(GetParam());
    const auto english = leavesOf(catalogue(u"en"));
    const auto own = leavesOf(catalogue(code));
    ASSERT_FALSE(own.isEmpty()) << code.toStdString() << ": catalogue missing or unreadable";
    bool complete = false;
    for (const Language& l : languages())
        if (code == QLatin1String(l.code)) complete = l.complete;

    for (auto it = english.begin(); it != english.end(); ++it) {
        const bool expected = complete || !partialLacks(it.key());
        EXPECT_EQ(own.contains(it.key()), expected)
            << code.toStdString() << ": key " << it.key().toStdString()
            << (expected ? " missing" : " should be absent");
    }
    for (auto it = own.begin(); it != own.end(); ++it)
        EXPECT_TRUE(english.contains(it.key()))
            << code.toStdString() << ": key " << it.key().toStdString() << " is not in en.json";
}

TEST_P(ShippedCatalogue, TextsKeepTheirPlaceholdersAndAreNotEmpty)
{
    const QString code = QString::fromLatin1(GetParam());
    const auto english = leavesOf(catalogue(u"en"));
    const auto own = leavesOf(catalogue(code));
    for (auto it = own.begin(); it != own.end(); ++it) {
        const std::string where = code.toStdString() + ": key " + it.key().toStdString();
        ASSERT_TRUE(it.value().isString()) << where << " is not a text";
        EXPECT_FALSE(it.value().toString().trimmed().isEmpty()) << where << " is empty";
        EXPECT_EQ(placeholders(it.value().toString()), placeholders(english.value(it.key()).toString()))
            << where;
    }
}

TEST_P(ShippedCatalogue, VersesAndWeekdaysHaveTheirShape)
{
    const QString code = QString::fromLatin1(GetParam());
    const QJsonObject c = catalogue(code);
    const QJsonArray verses = c.value("verses").toArray();
    ASSERT_EQ(verses.size(), 31) << code.toStdString() << ": verses";
    for (qsizetype i = 0; i < verses.size(); ++i) {
        const QJsonObject v = verses.at(i).toObject();
        EXPECT_TRUE(v.value("text").isString() && v.value("ref").isString())
            << code.toStdString() << ": verses." << i << " needs text and ref";
    }
    for (const char* list : {"full", "short"})
        EXPECT_EQ(c.value("weekday").toObject().value(QLatin1String(list)).toArray().size(), 7)
            << code.toStdString() << ": weekday." << list;
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, ShippedCatalogue,
                         ::testing::Values("zh-CN", "zh-TW", "en", "ja", "ko", "es", "pt-BR", "de", "fr"),
                         [](const auto& info) {
                             return QString::fromLatin1(info.param).remove('-').toStdString();
                         });

TEST(ShippedCatalogues, DatePatternsAndWeekdaysAreTheFixedOnes)
{
    struct Row {
        const char* code;
        const char* ymd;
        const char* preview;
        const char* monthTitle;
        const char* today;
        QStringList full;
        QStringList shortNames;
    };
    const Row rows[] = {
        {"zh-CN",
         "{{y}} 年 {{m}} 月 {{d}} 日",
         "预览：{{y}} 年 {{m}} 月 {{d}} 日",
         "{{y}} 年 {{m}} 月",
         "今天",
         {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"},
         {"日", "一", "二", "三", "四", "五", "六"}},
        {"zh-TW",
         "{{y}} 年 {{m}} 月 {{d}} 日",
         "預覽：{{y}} 年 {{m}} 月 {{d}} 日",
         "{{y}} 年 {{m}} 月",
         "今天",
         {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"},
         {"日", "一", "二", "三", "四", "五", "六"}},
        {"en",
         "{{m}}/{{d}}/{{y}}",
         "Preview: {{y}}-{{m}}-{{d}}",
         "{{m}}/{{y}}",
         "Today",
         {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
         {"S", "M", "T", "W", "T", "F", "S"}},
        {"ja",
         "{{y}}年{{m}}月{{d}}日",
         "プレビュー：{{y}}年{{m}}月{{d}}日",
         "{{y}}年{{m}}月",
         "今日",
         {"日曜日", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日"},
         {"日", "月", "火", "水", "木", "金", "土"}},
        {"ko",
         "{{y}}년 {{m}}월 {{d}}일",
         "미리보기: {{y}}년 {{m}}월 {{d}}일",
         "{{y}}년 {{m}}월",
         "오늘",
         {"일요일", "월요일", "화요일", "수요일", "목요일", "금요일", "토요일"},
         {"일", "월", "화", "수", "목", "금", "토"}},
        {"es",
         "{{d}}/{{m}}/{{y}}",
         "Vista previa: {{d}}/{{m}}/{{y}}",
         "{{m}}/{{y}}",
         "Hoy",
         {"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"},
         {"D", "L", "M", "X", "J", "V", "S"}},
        {"pt-BR",
         "{{d}}/{{m}}/{{y}}",
         "Prévia: {{d}}/{{m}}/{{y}}",
         "{{m}}/{{y}}",
         "Hoje",
         {"domingo", "segunda", "terça", "quarta", "quinta", "sexta", "sábado"},
         {"D", "S", "T", "Q", "Q", "S", "S"}},
        {"de",
         "{{d}}.{{m}}.{{y}}",
         "Vorschau: {{d}}.{{m}}.{{y}}",
         "{{m}}.{{y}}",
         "Heute",
         {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"},
         {"S", "M", "D", "M", "D", "F", "S"}},
        {"fr",
         "{{d}}/{{m}}/{{y}}",
         "Aperçu : {{d}}/{{m}}/{{y}}",
         "{{m}}/{{y}}",
         "Aujourd'hui",
         {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"},
         {"D", "L", "M", "M", "J", "V", "S"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        const QJsonObject c = catalogue(QString::fromLatin1(r.code));
        EXPECT_EQ(lookupPath(c, u"date.ymd").value_or(QJsonValue()).toString(), QString::fromUtf8(r.ymd));
        EXPECT_EQ(lookupPath(c, u"preview.label").value_or(QJsonValue()).toString(),
                  QString::fromUtf8(r.preview));
        EXPECT_EQ(lookupPath(c, u"calendar.monthTitle").value_or(QJsonValue()).toString(),
                  QString::fromUtf8(r.monthTitle));
        EXPECT_EQ(lookupPath(c, u"date.today").value_or(QJsonValue()).toString(), QString::fromUtf8(r.today));
        auto list = [&](QStringView key) {
            QStringList out;
            for (const QJsonValue& v : lookupPath(c, key).value_or(QJsonValue()).toArray())
                out << v.toString();
            return out;
        };
        EXPECT_EQ(list(u"weekday.full"), r.full);
        EXPECT_EQ(list(u"weekday.short"), r.shortNames);
    }
}

} // namespace
} // namespace hl
