#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <ostream>

// GoogleTest prints values it has no printer for as raw bytes; these make failures readable. They live in the
// global namespace, next to the Qt types, where GoogleTest's lookup finds them.

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(QDate d, std::ostream* os)
{
    *os << (d.isValid() ? d.toString(Qt::ISODate).toStdString() : "(invalid date)");
}
inline void PrintTo(QTime t, std::ostream* os)
{
    *os << (t.isValid() ? t.toString(Qt::ISODateWithMs).toStdString() : "(invalid time)");
}
inline void PrintTo(const QDateTime& dt, std::ostream* os)
{
    *os << (dt.isValid() ? dt.toString(Qt::ISODateWithMs).toStdString() : "(invalid date-time)");
}
