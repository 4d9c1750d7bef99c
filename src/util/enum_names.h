#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <optional>
#include <span>

namespace hl {

/// One value of a closed vocabulary and the word that stands for it where data enters or leaves the program
/// (stored JSON, catalogue keys, the command line, SVG).
template <typename E> struct EnumName {
    E value;
    const char* name;
};

/// Each closed vocabulary specialises this with its one table: `static constexpr EnumName<E> table[]`.
template <typename E> struct EnumNames;

/// The word for `value`; empty for a value the table lacks.
template <typename E> QString enumName(E value)
{
    for (const EnumName<E>& row : EnumNames<E>::table)
        if (row.value == value) return QString::fromLatin1(row.name);
    return {};
}

/// The value a word stands for (exact and case-sensitive), or nothing.
template <typename E> std::optional<E> enumFromName(QStringView name)
{
    for (const EnumName<E>& row : EnumNames<E>::table)
        if (name == QLatin1StringView(row.name)) return row.value;
    return std::nullopt;
}

/// Every value of the vocabulary, in table order.
template <typename E> constexpr std::span<const EnumName<E>> enumValues()
{
    return EnumNames<E>::table;
}

} // namespace hl
