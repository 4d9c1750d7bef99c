#include "platform/ini_file.h"

#include <QStringEncoder>

#include <vector>

namespace hl {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Letters, digits and "_-." stand for themselves; '/' separates a group and is written '\'; anything else is
// %XX, or %UXXXX beyond Latin-1.
void appendEscapedKey(QByteArray& out, QStringView key)
{
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == u'/') {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                   c == u'_' || c == u'-' || c == u'.') {
            out += char(c);
        } else if (c <= 0xff) {
            out += '%';
            out += kHexDigits[c / 16];
            out += kHexDigits[c % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHexDigits[(c >> shift) & 0xf];
        }
    }
}

QString unescapedKey(QByteArrayView bytes)
{
    QString key;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c == '\\') {
            key += u'/';
            ++i;
            continue;
        }
        if (c == '%' && i + 1 < bytes.size()) {
            const qsizetype first = bytes[i + 1] == 'U' ? i + 2 : i + 1;
            const qsizetype digits = bytes[i + 1] == 'U' ? 4 : 2;
            if (first + digits <= bytes.size()) {
                int value = 0;
                bool ok = true;
                for (qsizetype d = first; d < first + digits && ok; ++d) {
                    const int h = hexValue(bytes[d]);
                    ok = h >= 0;
                    value = value * 16 + h;
                }
                if (ok) {
                    key += QChar(char16_t(value));
                    i = first + digits;
                    continue;
                }
            }
        }
        key += QLatin1Char(c);
        ++i;
    }
    return key;
}

// A text value as QSettings stores it: a leading '@' marks a typed value, so a text's own is doubled, and a
// text holding NUL goes inside @String(...).
QString storedText(const QString& value)
{
    if (value.contains(QChar::Null)) return QStringLiteral("@String(") + value + u')';
    if (value.startsWith(u'@')) return u'@' + value;
    return value;
}

void appendEscapedValue(QByteArray& out, const QString& value)
{
    const QString text = storedText(value);
    const qsizetype start = out.size();
    bool needsQuotes = false;
    // After \0 or \xNN a hex digit would be read as part of the escape, so it is escaped too.
    bool escapeHexDigit = false;
    // One character at a time, as QSettings does, so a surrogate pair still becomes one UTF-8 sequence and a
    // lone surrogate the same replacement.
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u';' || c == u',' || c == u'=') needsQuotes = true;
        if (escapeHexDigit && isHexDigit(c)) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeHexDigit = false;
        switch (c) {
        case u'\0':
            out += "\\0";
            escapeHexDigit = true;
            break;
        case u'\a':
            out += "\\a";
            break;
        case u'\b':
            out += "\\b";
            break;
        case u'\f':
            out += "\\f";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'\t':
            out += "\\t";
            break;
        case u'\v':
            out += "\\v";
            break;
        case u'"':
        case u'\\':
            out += '\\';
            out += char(c);
            break;
        default:
            if (c <= 0x1f) {
                out += "\\x" + QByteArray::number(c, 16);
                escapeHexDigit = true;
            } else if (c >= 0x7f) {
                out += toUtf8(qc);
            } else {
                out += char(c);
            }
        }
    }
    // Separators split a value into a list, and outer spaces are trimmed on reading, unless quoted.
    if (needsQuotes || (out.size() > start && (out.at(start) == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

// One logical line as QSettings splits the file: [start, end), with the first '=' outside quotation marks.
struct Line {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype equals = -1;
};

bool isLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

// The next logical line from `pos`, which moves past it. A line may run over several physical lines inside
// quotation marks or after a backslash; a ';' begins a comment at the start of a line, and ends the line
// outside quotation marks elsewhere.
bool nextLine(QByteArrayView data, qsizetype& pos, Line& line)
{
    const qsizetype n = data.size();
    qsizetype start = pos;
    while (start < n && (data[start] == ' ' || data[start] == '\t' || isLineBreak(data[start])))
        ++start;
    qsizetype equals = -1;
    bool inQuotes = false;
    qsizetype i = start;
    while (i < n) {
        const char c = data[i++];
        if (c == '=') {
            if (!inQuotes && equals < 0) equals = i - 1;
        } else if (isLineBreak(c)) {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < n) {
                const char escaped = data[i++];
                if (i < n) {
                    const char next = data[i];
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n')) ++i;
                }
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ';') {
            if (i == start + 1) {
                while (i < n && !isLineBreak(data[i]))
                    ++i;
                start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    pos = i;
    line = {.start = start, .end = i, .equals = equals};
    return i > start;
}

struct GeneralSection {
    qsizetype bodyStart = 0;                       ///< after a byte order mark
    std::optional<Line> header;                    ///< the first "[General]" line
    std::vector<std::pair<Line, QString>> entries; ///< its keys in file order, with their lines
};

GeneralSection generalSection(QByteArrayView data)
{
    GeneralSection section;
    if (data.startsWith("\xef\xbb\xbf")) section.bodyStart = 3;
    qsizetype pos = section.bodyStart;
    Line line;
    bool inGeneral = true; // keys before any section header belong to the general section
    while (nextLine(data, pos, line)) {
        const QByteArrayView text = data.sliced(line.start, line.end - line.start);
        if (text.front() == '[') {
            const qsizetype close = text.indexOf(']');
            const QByteArray name =
                text.sliced(1, (close < 0 ? text.size() : close) - 1).toByteArray().trimmed();
            inGeneral = qstricmp(name.constData(), "general") == 0;
            if (inGeneral && !section.header) section.header = line;
        } else if (inGeneral && line.equals >= 0) {
            qsizetype keyEnd = line.equals;
            while (keyEnd > line.start && (data[keyEnd - 1] == ' ' || data[keyEnd - 1] == '\t'))
                --keyEnd;
            section.entries.emplace_back(line, unescapedKey(data.sliced(line.start, keyEnd - line.start)));
        }
    }
    return section;
}

const Line* lastEntry(const GeneralSection& section, const QString& key)
{
    for (auto it = section.entries.rbegin(); it != section.entries.rend(); ++it)
        if (it->second == key) return &it->first;
    return nullptr;
}

// Just past the physical line break that ends `line`: a comment after it stays with it.
qsizetype afterLine(QByteArrayView data, const Line& line)
{
    qsizetype p = line.end;
    while (p < data.size() && !isLineBreak(data[p]))
        ++p;
    if (p < data.size() && data[p] == '\r') ++p;
    if (p < data.size() && data[p] == '\n') ++p;
    return p;
}

} // namespace

QByteArray iniLine(const QString& key, const QString& value)
{
    QByteArray line;
    appendEscapedKey(line, key);
    line += '=';
    appendEscapedValue(line, value);
    return line;
}

std::optional<QByteArray> withIniValue(const QByteArray& file, const QString& key, const QString& value)
{
    if (key.isEmpty() || key.contains(u'/')) return std::nullopt;
    const QByteArray line = iniLine(key, value);
    const GeneralSection section = generalSection(file);
    QByteArray result = file;
    if (const Line* existing = lastEntry(section, key)) {
        result.replace(existing->start, existing->end - existing->start, line);
    } else if (!section.entries.empty() || section.header) {
        const qsizetype at =
            afterLine(file, section.entries.empty() ? *section.header : section.entries.back().first);
        const bool unterminated = at == file.size() && at > 0 && !isLineBreak(file.back());
        result.insert(at, (unterminated ? QByteArray("\n") : QByteArray()) + line + '\n');
    } else {
        const bool more = section.bodyStart < file.size();
        result.insert(section.bodyStart, "[General]\n" + line + (more ? "\n\n" : "\n"));
    }
    const GeneralSection check = generalSection(result);
    const Line* written = lastEntry(check, key);
    if (!written || QByteArrayView(result).sliced(written->start, written->end - written->start) != line)
        return std::nullopt;
    return result;
}

QByteArray iniFile(const QMap<QString, QString>& values)
{
    QMap<QString, QByteArray> sections; // "" is the general section
    for (auto it = values.begin(); it != values.end(); ++it) {
        const qsizetype slash = it.key().indexOf(u'/');
        const QString name = slash < 0 ? QString() : it.key().left(slash);
        QByteArray& body = sections[name];
        appendEscapedKey(body, slash < 0 ? QStringView(it.key()) : QStringView(it.key()).sliced(slash + 1));
        body += '=';
        appendEscapedValue(body, it.value());
        body += '\n';
    }
    QByteArray out;
    for (auto it = sections.begin(); it != sections.end(); ++it) {
        if (!out.isEmpty()) out += '\n';
        QByteArray header;
        appendEscapedKey(header, it.key());
        if (header.isEmpty())
            header = "General";
        else if (qstricmp(header.constData(), "general") == 0)
            header = "%General";
        out += '[' + header + "]\n" + it.value();
    }
    return out;
}

} // namespace hl
