/*
 * Checks the calendar model's widget-free helpers. It covers how a reminder's stored fields become
 * the reminder editor's values, how a stepped hour or minute wraps back into its range, and how a
 * leading glyph is cut from a label before it is spoken. The table tests wrap each case in
 * SCOPED_TRACE, so a failure names its input.
 */
#include "screens/calendar/calendar_model.h"

#include "i18n/catalogue.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace hl {
namespace {

TEST(CalendarModel, EditorOpensAtTheTimeTheNotificationWouldRing)
{
    struct Case {
        std::optional<QString> time;
        int hour;
        int minute;
    };
    // A missing time, the out-of-range 24:00 and an unparsable text each fall back to 09:00, while
    // valid times are kept as written.
    const Case cases[] = {{.time = QStringLiteral("07:35"), .hour = 7, .minute = 35},
                          {.time = QStringLiteral("23:59"), .hour = 23, .minute = 59},
                          {.time = std::nullopt, .hour = 9, .minute = 0},
                          {.time = QStringLiteral("24:00"), .hour = 9, .minute = 0},
                          {.time = QStringLiteral("soon"), .hour = 9, .minute = 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time.value_or(QStringLiteral("(none)")).toStdString());
        const Reminder r{.id = QStringLiteral("a"),
                         .title = QStringLiteral("Sext"),
                         .date = QStringLiteral("2024-03-05"),
                         .time = c.time,
                         .repeat = Repeat::Monthly,
                         .notify = false};
        // Title, repeat and notify pass through unchanged; only the time text is parsed into hour
        // and minute.
        EXPECT_EQ(editorValuesOf(r), (EditorValues{.title = QStringLiteral("Sext"),
                                                   .hour = c.hour,
                                                   .minute = c.minute,
                                                   .repeat = Repeat::Monthly,
                                                   .notify = false}));
    }
}

TEST(CalendarModel, WrapStepStaysInRangeForAnyStep)
{
    struct Case {
        int value, step, modulo, expected;
    };
    // Each result lands in 0..modulo-1, even for steps larger than the modulo: 3 - 130 = -127, and
    // -127 + 3·60 = 53. A value already out of range with step 0 is reduced too, 75 to 15.
    const Case cases[] = {{.value = 0, .step = -1, .modulo = 24, .expected = 23},
                          {.value = 23, .step = 1, .modulo = 24, .expected = 0},
                          {.value = 0, .step = -5, .modulo = 60, .expected = 55},
                          {.value = 7, .step = -5, .modulo = 60, .expected = 2},
                          {.value = 3, .step = -130, .modulo = 60, .expected = 53},
                          {.value = 75, .step = 0, .modulo = 60, .expected = 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " + " << c.step << " mod " << c.modulo);
        EXPECT_EQ(wrapStep(c.value, c.step, c.modulo), c.expected);
    }
}

TEST(CalendarModel, GlyphsAreDroppedFromSpokenTexts)
{
    // The leading character and the space after it are stripped, and a text that starts with a
    // letter comes back unchanged.
    EXPECT_EQ(withoutLeadingGlyph(QStringLiteral("\u2039 Month")), "Month");
    EXPECT_EQ(withoutLeadingGlyph(QStringLiteral("\uff0b Add reminder")), "Add reminder");
    EXPECT_EQ(withoutLeadingGlyph(QStringLiteral("Save")), "Save");
}

} // namespace
} // namespace hl
