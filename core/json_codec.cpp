/*
 * Holds the out-of-line parts of the JSON codec: the error that records where decoding failed,
 * strict readers for each plain type, QJsonValue builders, and the streaming Emitter with its put
 * overloads. Readers throw DecodeError, and the header's templates catch it on the way out to
 * prepend the index, key and record, so the path grows from the inside out. Writing goes either
 * through write() into QJsonValue or through put() into an Emitter. The Emitter keeps one member
 * count per open array or object to place commas and indentation, and FieldList gathers a record's
 * fields so they go out in key order.
 */
#include "json_codec.h"

#include "uuid.h"


#include <algorithm>
#include <charconv>
#include <cstring>
#include <numeric>
#include <cmath>
#include <limits>

namespace QSCore::Json {

// --- errors --------------------------------------------------------------------

DecodeError::DecodeError(QString problem, QString record, QString key)
    : m_problem(std::move(problem)), m_record(std::move(record)), m_key(std::move(key))
{
}

// Prepends the index: "name" becomes "[3].name", and "[1]" becomes "[3][1]", because an index
// joins a following index without a dot.
void DecodeError::enterIndex(qsizetype index)
{
    const QString part = QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
    m_path = m_path.isEmpty() || m_path.startsWith(QLatin1Char('[')) ? part + m_path : part + QLatin1Char('.') + m_path;
}

void DecodeError::enterKey(const char* key)
{
    enterKey(QString::fromLatin1(key));
}

void DecodeError::enterKey(const QString& key)
{
    // Keys follow the same rule: "items" then "list" gives "list.items", while "[2]" then "list"
    // gives "list[2]".
    m_path = m_path.isEmpty() || m_path.startsWith(QLatin1Char('[')) ? key + m_path : key + QLatin1Char('.') + m_path;
}

void DecodeError::nameRecord(const char* record, const char* key)
{
    // The innermost record and key are the ones that failed; outer ones only extend the path.
    if (m_record.isEmpty()) {
        m_record = QString::fromLatin1(record);
        m_key = QString::fromLatin1(key);
    }
    // The key joins the path for outer records as well as the innermost one.
    enterKey(key);
}

// With record "ProductLink", key "url", problem "is not text" and path "links[0].url", the
// sentence reads: The data could not be read: ProductLink “url” is not text (at links[0].url).
QString DecodeError::message() const
{
    QString text = QStringLiteral("The data could not be read: ");
    if (!m_record.isEmpty())
        text += QStringLiteral("%1 \u201c%2\u201d ").arg(m_record, m_key);
    text += m_problem;
    if (!m_path.isEmpty())
        text += QStringLiteral(" (at %1)").arg(m_path);
    return text + QLatin1Char('.');
}

namespace {

// Throws with no record or path; the templates up the stack add them as the exception passes.
[[noreturn]] void fail(const char* problem)
{
    throw DecodeError(QString::fromLatin1(problem));
}

} // namespace

// The key goes into the path here because ObjectReader calls missing() outside its try block, so
// nameRecord never runs for this error.
void failMissing(const char* record, const char* key)
{
    DecodeError error(QStringLiteral("is missing"), QString::fromLatin1(record), QString::fromLatin1(key));
    error.enterKey(key);
    throw error;
}

void ObjectReader::missing(const char* key) const
{
    failMissing(m_record, key);
}

// A length that is not a multiple of four is refused first, so "QQ" fails while "QQ==" decodes to
// one byte; the abort option then refuses characters outside the standard alphabet.
std::optional<QByteArray> strictBase64(QByteArrayView text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(text.toByteArray(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.decoded);
}

void failUnknownText(const QString& text)
{
    // Only the first 80 characters are quoted, so a huge bad value cannot swell the message.
    throw DecodeError(QStringLiteral("has the unknown value \u201c%1\u201d").arg(text.left(80)));
}

// --- reading -------------------------------------------------------------------

void read(const QJsonValue& value, QString& out)
{
    if (!value.isString())
        fail("is not text");
    out = value.toString();
}

void read(const QJsonValue& value, bool& out)
{
    if (!value.isBool())
        fail("is not true or false");
    out = value.toBool();
}

void read(const QJsonValue& value, double& out)
{
    if (!value.isDouble())
        fail("is not a number");
    out = value.toDouble();
}

void read(const QJsonValue& value, qint64& out)
{
    if (!value.isDouble())
        fail("is not a number");
    // toInteger() gives the default unless the number is a whole number that a
    // 64-bit integer holds exactly; two different defaults tell that case apart.
    const qint64 first = value.toInteger(0);
    // 3.5 gives 0 and then 1, so it fails; 0 gives 0 twice and passes; 7 gives 7 at once and needs
    // no second call.
    if (first == 0 && value.toInteger(1) != 0)
        fail("is not a whole number");
    out = first;
}

void read(const QJsonValue& value, int& out)
{
    qint64 wide = 0;
    read(value, wide);
    // A whole number such as 3000000000 fits qint64 but not int, so it fails here instead of
    // wrapping.
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        fail("is out of range");
    out = int(wide);
}

void read(const QJsonValue& value, Date& out)
{
    // Any number is accepted, fractions included, unlike the whole-number readers.
    if (!value.isDouble())
        fail("is not a date in seconds");
    out = Date{value.toDouble()};
}

void read(const QJsonValue& value, QUuid& out)
{
    if (!value.isString())
        fail("is not an identifier");
    const auto id = parseUuid(value.toString());
    if (!id)
        fail("is not a valid identifier");
    out = *id;
}

void read(const QJsonValue& value, QByteArray& out)
{
    if (!value.isString())
        fail("is not base64 data");
    // toLatin1 turns any character outside Latin-1 into a question mark, which the strict decoder
    // then refuses.
    auto decoded = strictBase64(value.toString().toLatin1());
    if (!decoded)
        fail("is not valid base64 data");
    out = std::move(*decoded);
}

void read(const QJsonValue& value, QJsonValue& out)
{
    out = value;
}

void read(const QJsonValue& value, QJsonObject& out)
{
    if (!value.isObject())
        fail("is not an object");
    out = value.toObject();
}

// The caller's storage holds the array copy, so the returned reference stays valid after this
// call.
const QJsonArray& expectArray(const QJsonValue& value, QJsonArray& storage)
{
    if (!value.isArray())
        fail("is not a list");
    storage = value.toArray();
    return storage;
}

const QJsonObject& expectObject(const QJsonValue& value, QJsonObject& storage)
{
    if (!value.isObject())
        fail("is not an object");
    storage = value.toObject();
    return storage;
}

// --- writing -------------------------------------------------------------------

QJsonValue write(const QString& value) { return value; }
QJsonValue write(bool value) { return value; }
QJsonValue write(qint64 value) { return value; }
// Widened so that an int and a qint64 of equal value give the same JSON number.
QJsonValue write(int value) { return qint64(value); }
QJsonValue write(Date value) { return write(value.seconds); }
QJsonValue write(const QUuid& value) { return uuidText(value); }
// Default toBase64 output is padded standard base64, the form strictBase64 reads back.
QJsonValue write(const QByteArray& value) { return QString::fromLatin1(value.toBase64()); }
QJsonValue write(const QJsonValue& value) { return value; }
QJsonValue write(const QJsonObject& value) { return value; }

QJsonValue write(double value)
{
    // JSON has no form for NaN or infinity, so they are refused instead of written.
    if (!std::isfinite(value))
        throw EncodeError(QStringLiteral("A number that is not finite cannot be saved."));
    return value;
}

// --- documents -------------------------------------------------------------------

// --- emitting -------------------------------------------------------------------

Emitter::Emitter(Format format, QIODevice* sink) : m_pretty(format == Format::Pretty), m_sink(sink)
{
    // Room for sixteen levels of nesting before the list grows.
    m_counts.reserve(16);
    // A quarter more than the flush threshold, because item() checks the size only before a
    // member, and that member then adds bytes.
    if (m_sink)
        m_out.reserve(chunk + chunk / 4);
}

void Emitter::flush()
{
    // After one failed write nothing more is sent; finish reports the failure.
    if (!m_sinkFailed && !m_out.isEmpty() && m_sink->write(m_out) != m_out.size())
        m_sinkFailed = true;
    m_out.resize(0); // keeps the buffer's room
}

bool Emitter::finish()
{
    if (m_sink)
        flush();
    return !m_sinkFailed;
}

void Emitter::newline()
{
    // Compact output has no line breaks and no indentation.
    if (!m_pretty)
        return;
    m_out += '\n';
    // Two spaces per open array or object: with three open, a member starts on a new line after
    // six spaces.
    m_out.append(m_counts.size() * 2, ' ');
}

void Emitter::beginArray()
{
    m_out += '[';
    m_counts.append(0);
}

void Emitter::endArray()
{
    // The count is popped before newline(), so the closing bracket sits one level out, under its
    // opening line; an empty array stays "[]".
    const int count = m_counts.takeLast();
    if (count > 0)
        newline();
    m_out += ']';
}

void Emitter::beginObject()
{
    m_out += '{';
    m_counts.append(0);
}

void Emitter::endObject()
{
    const int count = m_counts.takeLast();
    if (count > 0)
        newline();
    m_out += '}';
}

void Emitter::item()
{
    // Flushing only between members means output can pass chunk by up to one member before it is
    // sent.
    if (m_sink && m_out.size() >= chunk)
        flush();
    // The first member gets no comma and each later one does.
    if (m_counts.last()++ > 0)
        m_out += ',';
    newline();
}

void Emitter::key(const char* name)
{
    item();
    m_out += '"';
    m_out += name;
    // The name is copied unescaped, so it must be plain ASCII needing no escapes.
    m_out += m_pretty ? "\" : " : "\":";
}

void Emitter::key(QStringView name)
{
    item();
    string(name);
    m_out += m_pretty ? " : " : ":";
}

void Emitter::null() { m_out += "null"; }
void Emitter::boolean(bool value) { m_out += value ? "true" : "false"; }

void Emitter::number(double value)
{
    if (!std::isfinite(value))
        throw EncodeError(QStringLiteral("A number that is not finite cannot be saved."));
    // Whole numbers are written without a fraction, everything else in the
    // shortest form that reads back as the same double.
    char buffer[32];
    // Whole values under 9.2e18 in size fit qint64 and print as digits, so 3.0 gives "3"; 0.1 goes
    // to the double form and gives "0.1", the shortest text that reads back as the same double.
    const bool whole = value == std::trunc(value) && std::fabs(value) < 9.2e18;
    const auto result = whole ? std::to_chars(buffer, buffer + sizeof buffer, qint64(value))
                              : std::to_chars(buffer, buffer + sizeof buffer, value);
    m_out.append(buffer, result.ptr - buffer);
}

void Emitter::integer(qint64 value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_out.append(buffer, result.ptr - buffer);
}

void Emitter::string(QStringView text)
{
    static const char hex[] = "0123456789abcdef";
    // Room for the worst case (every unit escaped as \u00XX), trimmed afterwards.
    const qsizetype start = m_out.size();
    // An escaped control unit takes six bytes and any other unit at most three; a surrogate pair
    // takes four for two units. Two more bytes cover the quotes.
    m_out.resize(start + text.size() * 6 + 2);
    char* o = m_out.data() + start;
    *o++ = '"';
    const char16_t* p = text.utf16();
    const char16_t* end = p + text.size();
    for (; p < end; ++p) {
        const char16_t c = *p;
        if (c < 0x80) {
            const char* escape = nullptr;
            switch (c) {
            case u'"': escape = "\\\""; break;
            case u'\\': escape = "\\\\"; break;
            case u'/': escape = "\\/"; break;
            case u'\n': escape = "\\n"; break;
            case u'\r': escape = "\\r"; break;
            case u'\t': escape = "\\t"; break;
            case u'\b': escape = "\\b"; break;
            case u'\f': escape = "\\f"; break;
            default:
                if (c < 0x20) {
                    *o++ = '\\', *o++ = 'u', *o++ = '0', *o++ = '0';
                    *o++ = hex[c >> 4], *o++ = hex[c & 15];
                } else {
                    *o++ = char(c);
                }
            }
            if (escape)
                *o++ = escape[0], *o++ = escape[1];
        } else if (c < 0x800) {
            *o++ = char(0xC0 | (c >> 6));
            *o++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && p + 1 < end && QChar::isLowSurrogate(p[1])) {
            // A high and low surrogate together form one code point and one four-byte sequence;
            // both units are consumed.
            const char32_t u = QChar::surrogateToUcs4(c, p[1]);
            ++p;
            *o++ = char(0xF0 | (u >> 18));
            *o++ = char(0x80 | ((u >> 12) & 0x3F));
            *o++ = char(0x80 | ((u >> 6) & 0x3F));
            *o++ = char(0x80 | (u & 0x3F));
        } else {
            // A lone surrogate has no UTF-8 form; write the replacement character.
            const char16_t unit = QChar::isSurrogate(c) ? char16_t(0xFFFD) : c;
            *o++ = char(0xE0 | (unit >> 12));
            *o++ = char(0x80 | ((unit >> 6) & 0x3F));
            *o++ = char(0x80 | (unit & 0x3F));
        }
    }
    *o++ = '"';
    // Cuts off the unused part of the worst-case room.
    m_out.truncate(o - m_out.constData());
}

void Emitter::value(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        null();
        break;
    case QJsonValue::Bool:
        boolean(v.toBool());
        break;
    case QJsonValue::Double: {
        // A stored integer keeps all its digits, beyond what a double holds.
        constexpr qint64 sentinel = std::numeric_limits<qint64>::min();
        const qint64 whole = v.toInteger(sentinel);
        // 2^53+1 stored as an integer gives whole != sentinel and keeps every digit; 1.5 gives the
        // sentinel from both calls and goes to number(). The second call separates qint64's
        // minimum, which equals the sentinel, from a non-integer.
        if (whole != sentinel || v.toInteger(0) == sentinel) {
            // number() throws for a value that is not finite, so integer() is not reached then.
            if (!std::isfinite(v.toDouble()))
                number(v.toDouble());
            integer(whole);
        } else {
            number(v.toDouble());
        }
        break;
    }
    case QJsonValue::String:
        string(v.toString());
        break;
    case QJsonValue::Array:
        beginArray();
        for (const QJsonValue& element : v.toArray()) {
            // item() places the comma and newline before each element.
            item();
            value(element);
        }
        endArray();
        break;
    case QJsonValue::Object: {
        // QJsonObject keeps its keys sorted, which is the order every file uses.
        const QJsonObject object = v.toObject();
        beginObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            key(it.key());
            value(it.value());
        }
        endObject();
        break;
    }
    }
}

void put(Emitter& out, const QString& value) { out.string(value); }
void put(Emitter& out, bool value) { out.boolean(value); }
void put(Emitter& out, double value) { out.number(value); }
void put(Emitter& out, qint64 value) { out.integer(value); }
void put(Emitter& out, int value) { out.integer(value); }
// Dates go through number(), so a whole count of seconds prints with no fraction.
void put(Emitter& out, Date value) { out.number(value.seconds); }
// The same base64 as write(QByteArray), so both writing paths store data alike.
void put(Emitter& out, const QByteArray& value) { out.string(QString::fromLatin1(value.toBase64())); }
void put(Emitter& out, const QJsonValue& value) { out.value(value); }
void put(Emitter& out, const QJsonObject& value) { out.value(value); }

void put(Emitter& out, const QUuid& value)
{
    out.string(uuidText(value));
}

void FieldList::add(const Field& field)
{
    // A record may declare at most maxFields fields.
    Q_ASSERT(m_count < maxFields);
    m_fields[m_count++] = field;
}

QList<int> FieldList::keyOrder() const
{
    QList<int> order(m_count);
    std::iota(order.begin(), order.end(), 0);
    // strcmp compares bytes; for ASCII keys this gives the order QJsonObject and QMap keep.
    std::sort(order.begin(), order.end(), [this](int a, int b) { return std::strcmp(m_fields[a].key, m_fields[b].key) < 0; });
    return order;
}

void FieldList::putObject(Emitter& out, const QList<int>& order) const
{
    out.beginObject();
    for (int index : order) {
        const Field& field = m_fields[index];
        // An unset optional has a null value pointer and is left out, as ObjectWriter leaves it
        // out.
        if (!field.value)
            continue;
        out.key(field.key);
        field.put(out, field.value);
    }
    out.endObject();
}

QByteArray serialize(const QJsonValue& value, Format format)
{
    // With no device, all output collects in one buffer that take() hands back.
    Emitter out(format);
    out.value(value);
    return out.take();
}

} // namespace QSCore::Json
