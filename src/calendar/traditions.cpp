/*
 * Maps stored words to traditions, falling back to Western, and builds catalogue keys such as
 * tradition.western-sunday.name.
 */
#include "calendar/traditions.h"

namespace hl {

Tradition traditionOrWestern(QStringView name)
{
    return enumFromName<Tradition>(name).value_or(Tradition::Western);
}

QString traditionNameKey(Tradition t)
{
    return QLatin1String("tradition.") + enumName(t) + QLatin1String(".name");
}

QString traditionRuleKey(Tradition t)
{
    return QLatin1String("tradition.") + enumName(t) + QLatin1String(".rule");
}

} // namespace hl
