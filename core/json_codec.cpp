#include "json_codec.h"

#include "uuid.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <charconv>
#include <cmath>
#include <limits>

namespace QSCore::Json {

// --- errors --------------------------------------------------------------------

DecodeError::DecodeError(QString problem, QString record, QString key)
    : m_problem(std::move(problem)), m_record(std::move(record)), m_key(std::move(key))
{
}

void DecodeError::enterIndex(qsizetype index)
{
    m_path.prepend(QLatin1Char('[') + QString::number(index) + QLatin1Char(']'));
}

void DecodeError::enterKey(const char* key)
{
    enterKey(QString::fromLatin1(key));
}

void DecodeError::enterKey(const QString& key)
{
    m_path = m_path.isEmpty() || m_path.startsWith(QLatin1Char('[')) ? key + m_path : key + QLatin1Char('.') + m_path;
}

void DecodeError::nameRecord(const char* record, const char* key)
{
    // The innermost record and key are the ones that failed; outer ones only extend the path.
    if (m_record.isEmpty()) {
        m_record = QString::fromLatin1(record);
        m_key = QString::fromLatin1(key);
    }
    enterKey(key);
}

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

[[noreturn]] void fail(const char* problem)
{
    throw DecodeError(QString::fromLatin1(problem));
}

} // namespace

void ObjectReader::missing(const char* key) const
{
    DecodeError error(QStringLiteral("is missing"), QString::fromLatin1(m_record), QString::fromLatin1(key));
    error.enterKey(key);
    throw error;
}

void failUnknownText(const QString& text)
{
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
    if (first == 0 && value.toInteger(1) != 0)
        fail("is not a whole number");
    out = first;
}

void read(const QJsonValue& value, int& out)
{
    qint64 wide = 0;
    read(value, wide);
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        fail("is out of range");
    out = int(wide);
}

void read(const QJsonValue& value, Date& out)
{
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
    auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        fail("is not valid base64 data");
    out = std::move(decoded.decoded);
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
QJsonValue write(int value) { return qint64(value); }
QJsonValue write(Date value) { return write(value.seconds); }
QJsonValue write(const QUuid& value) { return uuidText(value); }
QJsonValue write(const QByteArray& value) { return QString::fromLatin1(value.toBase64()); }
QJsonValue write(const QJsonValue& value) { return value; }
QJsonValue write(const QJsonObject& value) { return value; }

QJsonValue write(double value)
{
    if (!std::isfinite(value))
        throw EncodeError(QStringLiteral("A number that is not finite cannot be saved."));
    return value;
}

// --- documents -------------------------------------------------------------------

QJsonValue parse(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw DecodeError(QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset));
    if (document.isArray())
        return document.array();
    if (document.isObject())
        return document.object();
    fail("is not a JSON list or object");
}

namespace {

class Serializer {
public:
    explicit Serializer(Format format) : m_pretty(format == Format::Pretty) {}

    QByteArray take() { return std::move(m_out); }

    void value(const QJsonValue& v, int depth)
    {
        switch (v.type()) {
        case QJsonValue::Null:
        case QJsonValue::Undefined:
            m_out += "null";
            break;
        case QJsonValue::Bool:
            m_out += v.toBool() ? "true" : "false";
            break;
        case QJsonValue::Double:
            number(v);
            break;
        case QJsonValue::String:
            string(v.toString());
            break;
        case QJsonValue::Array:
            array(v.toArray(), depth);
            break;
        case QJsonValue::Object:
            object(v.toObject(), depth);
            break;
        }
    }

private:
    void newline(int depth)
    {
        if (!m_pretty)
            return;
        m_out += '\n';
        m_out.append(qsizetype(depth) * 2, ' ');
    }

    void array(const QJsonArray& items, int depth)
    {
        if (items.isEmpty()) {
            m_out += "[]";
            return;
        }
        m_out += '[';
        bool first = true;
        for (const QJsonValue& item : items) {
            if (!first)
                m_out += ',';
            first = false;
            newline(depth + 1);
            value(item, depth + 1);
        }
        newline(depth);
        m_out += ']';
    }

    void object(const QJsonObject& members, int depth)
    {
        if (members.isEmpty()) {
            m_out += "{}";
            return;
        }
        m_out += '{';
        bool first = true;
        // QJsonObject keeps its keys sorted, which is the order every file uses.
        for (auto it = members.constBegin(); it != members.constEnd(); ++it) {
            if (!first)
                m_out += ',';
            first = false;
            newline(depth + 1);
            string(it.key());
            m_out += m_pretty ? " : " : ":";
            value(it.value(), depth + 1);
        }
        newline(depth);
        m_out += '}';
    }

    void number(const QJsonValue& v)
    {
        const double d = v.toDouble();
        if (!std::isfinite(d))
            throw EncodeError(QStringLiteral("A number that is not finite cannot be saved."));
        char buffer[32];
        constexpr qint64 sentinel = std::numeric_limits<qint64>::min();
        const qint64 whole = v.toInteger(sentinel);
        const bool isWhole = whole != sentinel || v.toInteger(0) == sentinel;
        const auto result = isWhole ? std::to_chars(buffer, buffer + sizeof buffer, whole)
                                    : std::to_chars(buffer, buffer + sizeof buffer, d);
        m_out.append(buffer, result.ptr - buffer);
    }

    void string(const QString& text)
    {
        static const char hex[] = "0123456789abcdef";
        m_out += '"';
        const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
        const char16_t* end = p + text.size();
        for (; p < end; ++p) {
            const char16_t c = *p;
            if (c < 0x80) {
                switch (c) {
                case u'"': m_out += "\\\""; break;
                case u'\\': m_out += "\\\\"; break;
                case u'/': m_out += "\\/"; break;
                case u'\n': m_out += "\\n"; break;
                case u'\r': m_out += "\\r"; break;
                case u'\t': m_out += "\\t"; break;
                case u'\b': m_out += "\\b"; break;
                case u'\f': m_out += "\\f"; break;
                default:
                    if (c < 0x20) {
                        const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
                        m_out.append(escape, 6);
                    } else {
                        m_out += char(c);
                    }
                }
            } else if (c < 0x800) {
                m_out += char(0xC0 | (c >> 6));
                m_out += char(0x80 | (c & 0x3F));
            } else if (QChar::isHighSurrogate(c) && p + 1 < end && QChar::isLowSurrogate(p[1])) {
                const char32_t u = QChar::surrogateToUcs4(c, p[1]);
                ++p;
                m_out += char(0xF0 | (u >> 18));
                m_out += char(0x80 | ((u >> 12) & 0x3F));
                m_out += char(0x80 | ((u >> 6) & 0x3F));
                m_out += char(0x80 | (u & 0x3F));
            } else {
                // A lone surrogate has no UTF-8 form; write the replacement character.
                const char16_t unit = QChar::isSurrogate(c) ? char16_t(0xFFFD) : c;
                m_out += char(0xE0 | (unit >> 12));
                m_out += char(0x80 | ((unit >> 6) & 0x3F));
                m_out += char(0x80 | (unit & 0x3F));
            }
        }
        m_out += '"';
    }

    bool m_pretty;
    QByteArray m_out;
};

} // namespace

QByteArray serialize(const QJsonValue& value, Format format)
{
    Serializer serializer(format);
    serializer.value(value, 0);
    return serializer.take();
}

} // namespace QSCore::Json
