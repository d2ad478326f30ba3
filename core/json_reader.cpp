/*
 * Reads JSON text front to back with simdjson's on-demand parser and hands its values to the take
 * functions, which fill records and Qt values from it. Reader keeps a stack of open object and
 * array iterators: beginObject and nextKey, or beginArray and nextItem, step through a container,
 * and each scalar reader marks the value at hand as consumed. That flag tells skip and passOver
 * whether the value still has to be read. Strings are decoded here rather than by the parser, with
 * a fast path for strings that hold no escape. Failures throw DecodeError, and syntax failures
 * also mark the reader broken and, once the text is indexed, give a byte offset.
 */
#include "json_reader.h"

#include <QJsonArray>
#include <QJsonObject>

#include <simdjson.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace QSCore::Json {

namespace od = simdjson::ondemand;

namespace {

// Below the parser's own limit, so that generic values never recurse far.
constexpr qsizetype maxDepth = 512;

// Kind and value failures end here; unlike failSyntax this leaves the reader unbroken, so a
// lenient field can still pass over the rest of its value.
[[noreturn]] void fail(const char* problem)
{
    throw DecodeError(QString::fromLatin1(problem));
}

// For example 'b' and 'B' both give 11.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Four hex digits after "\u"; -1 when they are not.
int hexUnit(const char* p)
{
    int unit = 0;
    // Builds the value from the most significant digit first: "00e9" gives 0, 0, 14, then 14 * 16
    // + 9 = 233. It reads exactly four bytes, so callers check that four remain.
    for (int i = 0; i < 4; ++i) {
        const int digit = hexDigit(p[i]);
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

// The first quote or backslash from `p` on: where a string without escapes
// ends. The parser has checked that the string is closed within the text,
// and the text's padding keeps the last block's bytes readable.
const char* plainEnd(const char* p)
{
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    for (;; p += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // One mask bit per byte, lowest first, is set where the byte is a quote or backslash, so
        // countr_zero gives the offset: a mask of 0b100000 means byte 5.
        const unsigned mask = unsigned(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, quote), _mm_cmpeq_epi8(block, backslash))));
        if (mask)
            return p + std::countr_zero(mask);
    }
#else
    while (*p != '"' && *p != '\\')
        ++p;
    return p;
#endif
}

// Raised by each Reader built on this thread; freshValue compares against it, so its cached
// default is made again once per read.
thread_local quint64 currentRead = 0;

} // namespace

quint64 readNumber()
{
    return currentRead;
}

struct Reader::Impl {
    // Only one of the two iterators is used, as `object` says; `started` means the iterator
    // already stands on an element that was handed out, so the next step must advance first.
    struct Frame {
        bool object = false;
        bool started = false;
        od::object_iterator objectAt;
        od::array_iterator arrayAt;
    };

    // The parser's capacity is storeFileLimit plus one byte, so iterate refuses longer text.
    od::parser parser{std::size_t(storeFileLimit) + 1};
    od::document document;
    od::value current;
    std::vector<Frame> frames;
    // Offsets in error messages are counted from here, that is after any byte order mark.
    const char* base = nullptr;
    // The root is read through the document, which checks that the text ends where it does.
    bool atRoot = true;
    bool started = false; // the text was indexed, so positions in it can be told
};

Reader::Reader(const Text& text) : m_impl(std::make_unique<Impl>())
{
    // Raised before parsing, so a failed read still makes later defaults fresh.
    ++currentRead;
    // A byte order mark, as some editors write, is no part of the JSON text.
    const std::size_t skip = text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    m_impl->base = text.data() + skip;
    // The padded size passed is the buffer's capacity past the skipped bytes, which covers the
    // bytes that simdjson and plainEnd read beyond the text's end.
    check(m_impl->parser.iterate(simdjson::padded_string_view(text.data() + skip, text.size() - skip, text.capacity() - skip))
              .get(m_impl->document));
    // Set only once iterate succeeded, so a failure inside iterate reports no offset.
    m_impl->started = true;
    od::json_type type;
    check(m_impl->document.type().get(type));
    if (type != od::json_type::array && type != od::json_type::object)
        fail("is not a JSON list or object");
}

Reader::~Reader() = default;

void Reader::failSyntax(int code)
{
    // Once this is set, readObject rethrows from a lenient field instead of trying to skip text
    // that is not JSON.
    m_broken = true;
    QString problem = QString::fromUtf8(simdjson::error_message(simdjson::error_code(code)));
    const char* location = nullptr;
    if (m_impl->started && m_impl->document.current_location().get(location) == simdjson::SUCCESS && location)
        problem += QStringLiteral(" at offset %1").arg(location - m_impl->base);
    throw DecodeError(problem);
}

void Reader::failKind(const char* problem)
{
    fail(problem);
}

void Reader::check(int code)
{
    if (code != simdjson::SUCCESS)
        failSyntax(code);
}

Reader::Kind Reader::kind()
{
    od::json_type type;
    // Until the first container is entered, the value at hand is the root, which only the document
    // can read.
    check(m_impl->atRoot ? m_impl->document.type().get(type) : m_impl->current.type().get(type));
    switch (type) {
    case od::json_type::array: return Kind::array;
    case od::json_type::object: return Kind::object;
    case od::json_type::number: return Kind::number;
    case od::json_type::string: return Kind::string;
    case od::json_type::boolean: return Kind::boolean;
    case od::json_type::null: return Kind::null;
    }
    // A type outside the six cases is reported as a syntax error.
    failSyntax(simdjson::TAPE_ERROR);
}

// `raw` points just past the opening quote; the parser has checked that the string is closed.
void Reader::decodeString(const char* raw, QString& out)
{
    // The common case holds no escape: the bytes are already checked UTF-8.
    const char* end = plainEnd(raw);
    if (*end == '"') {
        out = QString::fromUtf8(raw, end - raw);
        return;
    }
    // Steps over each escape's first two bytes, so an escaped quote does not end the string.
    while (*end != '"')
        end += *end == '\\' ? 2 : 1;

    out.resize(end - raw);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    char16_t* const start = o;
    const auto* p = reinterpret_cast<const unsigned char*>(raw);
    const auto* const stop = reinterpret_cast<const unsigned char*>(end);
    // The UTF-8 check already done by the parser is relied on: a lead byte below 0xE0 starts two
    // bytes, below 0xF0 three, otherwise four; C3 A9 gives ((0xC3 & 0x1F) << 6) | (0xA9 & 0x3F) =
    // 0xE9.
    while (p < stop) {
        const unsigned char c = *p;
        if (c == '\\') {
            const char e = char(p[1]);
            p += 2;
            switch (e) {
            case '"': *o++ = u'"'; break;
            case '\\': *o++ = u'\\'; break;
            case '/': *o++ = u'/'; break;
            case 'b': *o++ = u'\b'; break;
            case 'f': *o++ = u'\f'; break;
            case 'n': *o++ = u'\n'; break;
            case 'r': *o++ = u'\r'; break;
            case 't': *o++ = u'\t'; break;
            case 'u': {
                // The four hex digits must lie before the closing quote.
                const int unit = stop - p >= 4 ? hexUnit(reinterpret_cast<const char*>(p)) : -1;
                if (unit < 0)
                    failSyntax(simdjson::STRING_ERROR);
                p += 4;
                if (unit >= 0xDC00 && unit <= 0xDFFF)
                    fail("holds a lone surrogate escape");
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    const int low = stop - p >= 6 && p[0] == '\\' && p[1] == 'u' ? hexUnit(reinterpret_cast<const char*>(p + 2)) : -1;
                    if (low < 0xDC00 || low > 0xDFFF)
                        fail("holds a lone surrogate escape");
                    p += 6;
                    *o++ = char16_t(unit);
                    *o++ = char16_t(low);
                } else {
                    *o++ = char16_t(unit);
                }
                break;
            }
            default:
                failSyntax(simdjson::STRING_ERROR);
            }
        } else if (c < 0x80) {
            // Raw control characters below 0x20 are refused, as JSON requires them escaped.
            if (c < 0x20)
                failSyntax(simdjson::UNESCAPED_CHARS);
            *o++ = c;
            ++p;
        } else if (c < 0xE0) {
            *o++ = char16_t(((c & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if (c < 0xF0) {
            *o++ = char16_t(((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            p += 3;
        } else {
            // A code point above 0xFFFF, such as 0x1F600, is stored as a surrogate pair.
            const char32_t u = ((c & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
            *o++ = QChar::highSurrogate(u);
            *o++ = QChar::lowSurrogate(u);
            p += 4;
        }
    }
    // Cuts the string down to the units actually written.
    out.truncate(o - start);
}

void Reader::string(QString& out)
{
    od::raw_json_string raw;
    check(m_impl->current.get_raw_json_string().get(raw));
    m_consumed = true;
    decodeString(raw.raw(), out);
}

// Unescaped strings come back as a view into the text itself; escaped ones are decoded and
// re-encoded into m_scratch, which the next escaped string or key overwrites.
std::string_view Reader::utf8()
{
    od::raw_json_string raw;
    check(m_impl->current.get_raw_json_string().get(raw));
    m_consumed = true;
    const char* end = plainEnd(raw.raw());
    if (*end == '"')
        return {raw.raw(), std::size_t(end - raw.raw())};
    QString text;
    decodeString(raw.raw(), text);
    m_scratch = text.toStdString();
    return m_scratch;
}

qint64 Reader::integer()
{
    od::number number;
    check(m_impl->current.get_number().get(number));
    m_consumed = true;
    switch (number.get_number_type()) {
    case od::number_type::signed_integer:
        // simdjson reports a whole number as signed whenever it fits in 64 bits, so the unsigned
        // case holds only larger values, which fail.
        return number.get_int64();
    case od::number_type::unsigned_integer:
        break;
    case od::number_type::floating_point_number: {
        // A whole number written with a fraction or exponent ("2.0", "1e3") is exact too.
        const double value = number.get_double();
        // The bounds are -2^63 and 2^63, the upper one excluded since it does not fit; "1e3" gives
        // 1000, while "1.5" or "1e19" fail.
        if (value == std::trunc(value) && value >= -9223372036854775808.0 && value < 9223372036854775808.0)
            return qint64(value);
        break;
    }
    }
    fail("is not a whole number");
}

double Reader::number()
{
    double value = 0;
    // Any JSON number, whole or not, is accepted here as a double.
    check(m_impl->current.get_double().get(value));
    m_consumed = true;
    return value;
}

bool Reader::boolean()
{
    bool value = false;
    check(m_impl->current.get_bool().get(value));
    m_consumed = true;
    return value;
}

bool Reader::null()
{
    bool isNull = false;
    check(m_impl->current.is_null().get(isNull));
    // When is_null says no but the value's type is null, the atom is malformed (such as "nul"),
    // which is a syntax error, not a kind error.
    if (!isNull && kind() == Kind::null)
        failSyntax(simdjson::N_ATOM_ERROR);
    // A value that is not null stays unread, so the caller can read it another way.
    m_consumed = m_consumed || isNull;
    return isNull;
}

void Reader::beginObject()
{
    // The frame stack bounds the recursion of skip and value.
    if (qsizetype(m_impl->frames.size()) >= maxDepth)
        fail("is nested too deeply");
    od::object object;
    check(m_impl->atRoot ? m_impl->document.get_object().get(object) : m_impl->current.get_object().get(object));
    // From here on every read goes through `current`.
    m_impl->atRoot = false;
    m_consumed = true;
    Impl::Frame frame;
    frame.object = true;
    check(object.begin().get(frame.objectAt));
    m_impl->frames.push_back(frame);
}

bool Reader::nextKey(std::string_view& key)
{
    Impl::Frame& frame = m_impl->frames.back();
    if (frame.started)
        ++frame.objectAt;
    frame.started = true;
    // simdjson's iterator comparison ignores its argument and tells whether the container is still
    // open, so comparing the iterator with itself asks whether elements remain.
    if (!(frame.objectAt != frame.objectAt)) {
        // The frame is popped as soon as the end is seen, so depth drops before the caller
        // returns.
        m_impl->frames.pop_back();
        return false;
    }
    od::field field;
    check((*frame.objectAt).get(field));
    const char* raw = field.key().raw();
    const char* end = plainEnd(raw);
    // Same fast path as utf8: the key is a view into the text, or into m_scratch when escaped,
    // valid until the next escaped string.
    if (*end == '"') {
        key = {raw, std::size_t(end - raw)};
    } else {
        QString text;
        decodeString(raw, text);
        m_scratch = text.toStdString();
        key = m_scratch;
    }
    m_impl->current = std::move(field.value());
    m_consumed = false;
    return true;
}

QString Reader::keyText(std::string_view key)
{
    // Keys are UTF-8 that the reader has checked (or decoded itself).
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

qsizetype Reader::beginArray()
{
    if (qsizetype(m_impl->frames.size()) >= maxDepth)
        fail("is nested too deeply");
    od::array array;
    std::size_t count = 0;
    // Only the root comes from the document; count_elements leaves the array to be read from its
    // start.
    if (m_impl->atRoot) {
        check(m_impl->document.get_array().get(array));
        m_impl->atRoot = false;
        // The root list is counted so that its records are made in place, never
        // moved as it grows; counting leaves it to be read from its start.
        // (Nested lists are short, and counting each would scan the text again.)
        check(array.count_elements().get(count));
    } else {
        check(m_impl->current.get_array().get(array));
    }
    m_consumed = true;
    Impl::Frame frame;
    check(array.begin().get(frame.arrayAt));
    m_impl->frames.push_back(frame);
    return qsizetype(count);
}

bool Reader::nextItem()
{
    Impl::Frame& frame = m_impl->frames.back();
    if (frame.started)
        ++frame.arrayAt;
    frame.started = true;
    if (!(frame.arrayAt != frame.arrayAt)) {
        m_impl->frames.pop_back();
        return false;
    }
    check((*frame.arrayAt).get(m_impl->current));
    m_consumed = false;
    return true;
}

qsizetype Reader::depth() const
{
    return qsizetype(m_impl->frames.size());
}

void Reader::passOver(qsizetype depth)
{
    // Whatever is left of the value, down to the depth it started at, is
    // still read, so that a text that is not JSON never passes.
    if (!m_consumed)
        skip();
    while (qsizetype(m_impl->frames.size()) > depth) {
        std::string_view key;
        if (m_impl->frames.back().object) {
            while (nextKey(key))
                skip();
        } else {
            while (nextItem())
                skip();
        }
    }
}

void Reader::skip()
{
    // Each case goes through the normal readers, so everything skipped is still checked as JSON.
    switch (kind()) {
    case Kind::object: {
        beginObject();
        std::string_view key;
        while (nextKey(key))
            skip();
        break;
    }
    case Kind::array:
        beginArray();
        while (nextItem())
            skip();
        break;
    case Kind::string: {
        QString text;
        string(text);
        break;
    }
    case Kind::number:
        number();
        break;
    case Kind::boolean:
        boolean();
        break;
    case Kind::null:
        null();
        break;
    }
}

QJsonValue Reader::value()
{
    switch (kind()) {
    case Kind::object: {
        QJsonObject object;
        beginObject();
        std::string_view key;
        while (nextKey(key)) {
            QString name = keyText(key);
            // QJsonObject::insert replaces, so with duplicate keys the last one wins.
            object.insert(name, value());
        }
        return object;
    }
    case Kind::array: {
        QJsonArray array;
        beginArray();
        while (nextItem())
            array.append(value());
        return array;
    }
    case Kind::string: {
        QString text;
        string(text);
        return text;
    }
    case Kind::number: {
        // Whole numbers keep every digit, as the codec's integers need.
        od::number number;
        check(m_impl->current.get_number().get(number));
        m_consumed = true;
        // Whole numbers that fit 64 bits stay exact as qint64; every other number becomes a
        // double.
        if (number.get_number_type() == od::number_type::signed_integer)
            return qint64(number.get_int64());
        return number.as_double();
    }
    case Kind::boolean:
        return boolean();
    case Kind::null:
        null();
        return QJsonValue::Null;
    }
    return {};
}

void Reader::finish()
{
    const char* location = nullptr;
    // OUT_OF_BOUNDS means the parser has passed the end of the text; any other answer means
    // something follows the root value.
    if (m_impl->document.current_location().get(location) != simdjson::OUT_OF_BOUNDS)
        failSyntax(simdjson::TRAILING_CONTENT);
}

// --- values ------------------------------------------------------------------------

void take(Reader& in, QString& out)
{
    if (in.kind() != Reader::Kind::string)
        fail("is not text");
    in.string(out);
}

void take(Reader& in, bool& out)
{
    if (in.kind() != Reader::Kind::boolean)
        fail("is not true or false");
    out = in.boolean();
}

void take(Reader& in, double& out)
{
    if (in.kind() != Reader::Kind::number)
        fail("is not a number");
    out = in.number();
}

void take(Reader& in, qint64& out)
{
    if (in.kind() != Reader::Kind::number)
        fail("is not a number");
    out = in.integer();
}

void take(Reader& in, int& out)
{
    qint64 wide = 0;
    // Read as 64 bits first, so "3000000000" fails as out of range rather than wrapping.
    take(in, wide);
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        fail("is out of range");
    out = int(wide);
}

void take(Reader& in, Date& out)
{
    if (in.kind() != Reader::Kind::number)
        fail("is not a date in seconds");
    out = Date{in.number()};
}

void take(Reader& in, QUuid& out)
{
    if (in.kind() != Reader::Kind::string)
        fail("is not an identifier");
    // 8-4-4-4-12 hex digits in either case, nothing else: read straight from the text.
    const std::string_view text = in.utf8();
    // 32 hex digits and 4 dashes make 36 bytes.
    if (text.size() != 36)
        fail("is not a valid identifier");
    std::uint8_t bytes[16];
    int count = 0;
    for (std::size_t i = 0; i < 36;) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-')
                fail("is not a valid identifier");
            ++i;
            continue;
        }
        const int high = hexDigit(text[i]);
        const int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            fail("is not a valid identifier");
        // Bytes are kept in text order, the big-endian order fromRfc4122 reads.
        bytes[count++] = std::uint8_t(high * 16 + low);
        i += 2;
    }
    out = QUuid::fromRfc4122(QByteArrayView(bytes, 16));
}

void take(Reader& in, QByteArray& out)
{
    if (in.kind() != Reader::Kind::string)
        fail("is not base64 data");
    auto decoded = strictBase64(in.utf8());
    if (!decoded)
        fail("is not valid base64 data");
    out = std::move(*decoded);
}

void take(Reader& in, QJsonValue& out)
{
    out = in.value();
}

void take(Reader& in, QJsonObject& out)
{
    if (in.kind() != Reader::Kind::object)
        fail("is not an object");
    // The kind check comes first, since toObject would quietly turn any other value into an empty
    // object.
    out = in.value().toObject();
}

// --- records -----------------------------------------------------------------------

void FieldReader::add(const Field& field)
{
    // At most 64 fields, the width of the `seen` mask in readObject.
    Q_ASSERT(m_count < maxFields);
    m_fields[m_count++] = field;
}

void FieldReader::sortKeys()
{
    for (int i = 0; i < m_count; ++i)
        m_positions[i] = std::uint8_t(i);
    // strcmp and std::string_view compare bytes as unsigned, so this order is the one readObject's
    // comparisons and lower_bound rely on.
    std::sort(m_positions, m_positions + m_count,
              [this](int a, int b) { return std::strcmp(m_fields[a].key, m_fields[b].key) < 0; });
    for (int i = 0; i < m_count; ++i)
        m_keys[i] = m_fields[m_positions[i]].key;
}

void FieldReader::readField(Reader& in, const Field& field, void* value, const char* name)
{
    // Optional fields (those with a reset) take null themselves and are unset by it; for any other
    // field null counts as absent and the value is left as it was.
    if (!field.reset && in.null()) {
        // Null is as good as absent, which only a required key may not be.
        if (field.rule == Rule::required)
            failMissing(name, field.key);
        return;
    }
    try {
        field.take(in, value);
    } catch (DecodeError& error) {
        // The record's name and key are added before the error goes on.
        error.nameRecord(name, field.key);
        throw;
    }
}

void FieldReader::readObject(Reader& in, const char* name, void* record) const
{
    if (in.kind() != Reader::Kind::object)
        fail("is not an object");
    char* const base = static_cast<char*>(record);
    std::uint64_t seen = 0;
    int next = 0; // files list their keys sorted, so the next key is most likely the next field
    in.beginObject();
    std::string_view key;
    while (in.nextKey(key)) {
        // Keys usually come sorted, so the cursor moves forward: with fields a, b, c and keys a
        // then c, the cursor passes b and finds c without a search.
        while (next < m_count && m_keys[next] < key)
            ++next;
        int found = -1;
        if (next < m_count && m_keys[next] == key) {
            found = next++;
        } else {
            // Keys out of order, or given twice, are found by binary search; a repeated key is
            // read again and its last value kept.
            const auto it = std::lower_bound(m_keys, m_keys + m_count, key);
            if (it != m_keys + m_count && *it == key)
                found = int(it - m_keys);
        }
        if (found < 0) {
            try {
                // An unknown key's value is still checked as JSON, and any error names the key.
                in.skip();
            } catch (DecodeError& error) {
                error.enterKey(in.keyText(key));
                throw;
            }
            continue;
        }
        // `found` indexes the sorted keys; m_positions maps it back to the declared field, whose
        // bit is set in `seen`.
        const int position = m_positions[found];
        const Field& field = m_fields[position];
        void* const value = base + field.offset;
        seen |= std::uint64_t(1) << position;
        if (field.rule != Rule::lenient) {
            readField(in, field, value, name);
            continue;
        }
        // A lenient field keeps its value when what is stored cannot be read,
        // as long as the text itself is JSON.
        const qsizetype depth = in.depth();
        try {
            // takeCopy reads into a copy, so a value that fails leaves the field as it was.
            if (field.reset || !in.null())
                field.takeCopy(in, value);
        } catch (const DecodeError&) {
            // When the text itself is not JSON, nothing after it can be trusted, so the error goes
            // on.
            if (in.broken())
                throw;
            in.passOver(depth);
        }
    }
    // Fields never seen: any with a reset is unset, whatever its rule; other required fields fail;
    // the rest keep the value they had.
    for (int i = 0; i < m_count; ++i) {
        if (seen & (std::uint64_t(1) << i))
            continue;
        const Field& field = m_fields[i];
        if (field.reset)
            field.reset(base + field.offset);
        else if (field.rule == Rule::required)
            failMissing(name, field.key);
    }
}

// --- documents -------------------------------------------------------------------

QJsonValue parse(const QByteArray& bytes)
{
    // Copying into a Text gives the buffer the padding the parser needs.
    const Text text = Text::copy(bytes);
    Reader in(text);
    QJsonValue value = in.value();
    in.finish();
    return value;
}

} // namespace QSCore::Json
