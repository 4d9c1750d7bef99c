/*
 * Checks the JSON text helpers: splitting an object or array into ordered parts, each with its
 * name, raw source text and parsed value; writing a string as a JSON literal; and JavaScript-style
 * truthiness.
 */
#include "util/json_text.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace hl {
namespace {

TEST(JsonText, ObjectPartsKeepOrderAndTheirOwnText)
{
    // Four members give three parts. The "}" inside a string closes nothing, and the second "zé"
    // overwrites the value of the first entry.
    const auto parts = jsonObjectParts(uR"( { "z\u00e9" : [1, {"b":2,"a":"}"}] ,"a":false, "z\u00e9":"last" , "n":1.50} )");
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 3u);
    EXPECT_EQ((*parts)[0].name, QString::fromUtf8("zé")) << "escapes in names are undone";
    EXPECT_EQ((*parts)[0].raw, R"("last")") << "a repeated name keeps its first place and its last value";
    EXPECT_EQ((*parts)[0].value, QJsonValue("last"));
    EXPECT_EQ((*parts)[1].name, "a");
    EXPECT_EQ((*parts)[1].value, QJsonValue(false));
    EXPECT_EQ((*parts)[2].raw, "1.50") << "numbers keep the way they were written";

    const auto nested = jsonArrayParts(uR"([ {"b":1, "a":[2,"]"]}, "x,y", null ])");
    ASSERT_TRUE(nested);
    ASSERT_EQ(nested->size(), 3u);
    EXPECT_EQ((*nested)[0].raw, R"({"b":1, "a":[2,"]"]})");
    EXPECT_TRUE((*nested)[0].value.isObject());
    EXPECT_EQ((*nested)[1].raw, R"("x,y")");
    EXPECT_TRUE((*nested)[2].value.isNull());

    // Rejected inputs: empty text, an array, an unclosed object, trailing text after the object,
    // and a bare word.
    for (QStringView bad : {u"", u"[1]", u"{\"a\":1", u"{\"a\":1} x", u"nope"}) {
        SCOPED_TRACE(bad.toString().toStdString());
        EXPECT_FALSE(jsonObjectParts(bad));
    }
    EXPECT_FALSE(jsonArrayParts(u"{}"));
    EXPECT_EQ(jsonArrayParts(u" [ ] ")->size(), 0u);
}

TEST(JsonText, StringsAreEscapedAsJavaScriptWritesThem)
{
    EXPECT_EQ(jsonString(u"a\"b\\c\n\t\u0001"), R"("a\"b\\c\n\t\u0001")");
    EXPECT_EQ(jsonString(QString::fromUtf8("祈祷 🕊")), QString::fromUtf8("\"祈祷 🕊\""));
    const QString lone = QString(QChar(0xdc01)) + u'x' + QChar(0xd800);
    EXPECT_EQ(jsonString(lone), R"("\udc01x\ud800")") << "lone surrogates cannot be written as UTF-8";
}

TEST(JsonText, TruthinessAsJavaScriptCountsIt)
{
    struct Case {
        QJsonValue value;
        bool truthy;
    };
    // Zero, -0.0, the empty string, null and undefined are false. A non-empty string such as "0"
    // is true, and so is every array or object, even an empty one.
    const Case cases[] = {{true, true},       {false, false},       {0, false},           {-0.0, false},
                          {2, true},          {0.5, true},          {QString(), false},   {"0", true},
                          {QJsonArray{}, true}, {QJsonObject{}, true}, {QJsonValue(), false},
                          {QJsonValue(QJsonValue::Undefined), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.value.type()));
        EXPECT_EQ(isTruthy(c.value), c.truthy);
    }
}

} // namespace
} // namespace hl
