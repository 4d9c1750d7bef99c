#pragma once

#include "util/enum_names.h"

#include <QString>
#include <QStringView>

namespace hl {

/// How a church keeps its year: which computus fixes Easter, which calendar the fixed feasts stand on, and
/// which feasts move to a Sunday. The names are the stored and command-line words; each also keys the
/// catalogue texts `tradition.<name>.name` and `tradition.<name>.rule`. Table order is the order a list of
/// traditions shows them.
enum class Tradition { Western, WesternSunday, Orthodox, OrthodoxOld };
template <> struct EnumNames<Tradition> {
    static constexpr EnumName<Tradition> table[] = {{Tradition::Western, "western"},
                                                    {Tradition::WesternSunday, "western-sunday"},
                                                    {Tradition::Orthodox, "orthodox"},
                                                    {Tradition::OrthodoxOld, "orthodox-old"}};
};

/// What the dial's outermost ring shows. Each name keys the catalogue text `seasonRing.<name>`.
enum class SeasonRing { Nature, Church };
template <> struct EnumNames<SeasonRing> {
    static constexpr EnumName<SeasonRing> table[] = {{SeasonRing::Nature, "nature"},
                                                     {SeasonRing::Church, "church"}};
};

/// Where the user lives, for the seasons of nature. Each name keys the catalogue text `hemisphere.<name>`.
enum class Hemisphere { North, South };
template <> struct EnumNames<Hemisphere> {
    static constexpr EnumName<Hemisphere> table[] = {{Hemisphere::North, "north"},
                                                     {Hemisphere::South, "south"}};
};

/// The user's choices of how the church year is kept and shown. The defaults are the eight feasts of the
/// Western church and the northern seasons of nature.
struct CalendarChoices {
    Tradition tradition = Tradition::Western;
    bool moreFeasts = false; ///< adds Advent Sunday, Maundy Thursday, Trinity (or All Saints) and All Saints
    SeasonRing seasonRing = SeasonRing::Nature;
    Hemisphere hemisphere = Hemisphere::North;

    bool operator==(const CalendarChoices&) const = default;
};

/// The tradition a stored or typed word names; Western for any word this version does not know.
Tradition traditionOrWestern(QStringView name);

/// Whether the tradition keeps the Orthodox calendar of feasts (Easter by the Julian computus).
constexpr bool isOrthodox(Tradition t)
{
    return t == Tradition::Orthodox || t == Tradition::OrthodoxOld;
}

/// The catalogue keys of a tradition's name and of the text that says how it reckons.
QString traditionNameKey(Tradition t);
QString traditionRuleKey(Tradition t);

} // namespace hl
