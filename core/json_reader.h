#pragma once

// Reading JSON text straight into records, without a document tree.
//
// `Reader` walks the text once, front to back, and the `take` functions fill
// a record's fields as their keys come by, with every rule of the record codec
// (see json_codec.h): required and optional keys, unknown keys ignored (but
// still checked to be JSON), enumerations as text, exact integers, exact
// doubles, padded base64, and errors that name the record, key and path.
// Strings are strict: a lone surrogate escape (`"\ud800"`) is refused, since it
// has no Unicode form to keep.

#include "json_codec.h"
#include "json_text.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <memory>
#include <string_view>

namespace QSCore::Json {

class Reader {
public:
    enum class Kind { array, object, number, string, boolean, null };

    // Reads `text`, which must outlive the reader. Throws DecodeError when
    // the text is not JSON.
    explicit Reader(const Text& text);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // The value at hand: first the document's root, then each key's value or
    // array element in turn. A value is read once; one that is not read is
    // checked and passed over when the reader moves on.
    Kind kind();

    // Each reads the value at hand; a value of another kind throws DecodeError.
    void string(QString& out);
    // The text of a string value as UTF-8, valid until the next read.
    std::string_view utf8();
    qint64 integer(); // only numbers that are exact whole 64-bit integers
    double number();
    bool boolean();
    // Reads the value when it is null and says so; otherwise leaves it.
    bool null();
    QJsonValue value();

    void beginObject();
    // The next key of the innermost object, its value now at hand; false at the object's end.
    bool nextKey(std::string_view& key);
    // Returns the number of elements when it is known at no cost (the root
    // list), otherwise 0.
    qsizetype beginArray();
    // Moves to the next element of the innermost array; false at its end.
    bool nextItem();
    // Reads and checks the value at hand, keeping nothing.
    void skip();

    // Open arrays and objects; after a failure inside a value that is to be
    // passed over, `passOver` checks and skips the rest of it, back to the
    // depth it started at.
    qsizetype depth() const;
    void passOver(qsizetype depth);
    // True once the text itself was found not to be JSON: nothing can be
    // passed over after that.
    bool broken() const { return m_broken; }

    // Throws unless the root value was the whole text.
    void finish();

    // Converts a key read by `nextKey` into text.
    QString keyText(std::string_view key);

private:
    struct Impl;
    [[noreturn]] void failSyntax(int code);
    [[noreturn]] static void failKind(const char* problem);
    void check(int code);
    void decodeString(const char* raw, QString& out);

    std::unique_ptr<Impl> m_impl;
    std::string m_scratch;
    bool m_broken = false;
    bool m_consumed = false; // the value at hand was read
};

// --- reading values ------------------------------------------------------------

// The number of the read under way; records made for it start from one
// default value per type and read, copied, since a record's defaults may be
// costly (a fresh identifier, the time of reading) and every stored record
// overwrites them anyway.
quint64 readNumber();

template <class T>
const T& freshValue()
{
    thread_local std::optional<T> value;
    thread_local quint64 madeFor = 0;
    if (!value || madeFor != readNumber()) {
        value.emplace();
        madeFor = readNumber();
    }
    return *value;
}

void take(Reader& in, QString& out);
void take(Reader& in, bool& out);
void take(Reader& in, double& out);
void take(Reader& in, qint64& out);
void take(Reader& in, int& out);
void take(Reader& in, Date& out);
void take(Reader& in, QUuid& out);
void take(Reader& in, QByteArray& out);
void take(Reader& in, QJsonValue& out);
void take(Reader& in, QJsonObject& out);

template <TextEnum E> void take(Reader& in, E& out);
template <class T> void take(Reader& in, std::optional<T>& out);
template <class T> void take(Reader& in, SharedOptional<T>& out);
template <class T> void take(Reader& in, QList<T>& out);
template <class T> void take(Reader& in, QMap<QString, T>& out);
template <Record R> void take(Reader& in, R& out);

template <TextEnum E>
void take(Reader& in, E& out)
{
    if (in.kind() != Reader::Kind::string)
        throw DecodeError(QStringLiteral("is not text"));
    const std::string_view text = in.utf8();
    for (const auto& [item, name] : EnumText<E>::items) {
        if (text == name) {
            out = item;
            return;
        }
    }
    failUnknownText(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

// Null unsets an optional; anything else must read as its value.
template <class Optional>
void takeOptional(Reader& in, Optional& out)
{
    if (in.null()) {
        out.reset();
        return;
    }
    typename Optional::value_type item = freshValue<typename Optional::value_type>();
    take(in, item);
    out = std::move(item);
}

template <class T>
void take(Reader& in, std::optional<T>& out) { takeOptional(in, out); }

template <class T>
void take(Reader& in, SharedOptional<T>& out) { takeOptional(in, out); }

template <class T>
void take(Reader& in, QList<T>& out)
{
    if (in.kind() != Reader::Kind::array)
        throw DecodeError(QStringLiteral("is not a list"));
    QList<T> items;
    items.reserve(in.beginArray());
    for (qsizetype i = 0; in.nextItem(); ++i) {
        try {
            take(in, items.emplace_back(freshValue<T>()));
        } catch (DecodeError& error) {
            error.enterIndex(i);
            throw;
        }
    }
    out = std::move(items);
}

template <class T>
void take(Reader& in, QMap<QString, T>& out)
{
    if (in.kind() != Reader::Kind::object)
        throw DecodeError(QStringLiteral("is not an object"));
    QMap<QString, T> items;
    in.beginObject();
    std::string_view key;
    while (in.nextKey(key)) {
        QString name = in.keyText(key);
        try {
            T item = freshValue<T>();
            take(in, item);
            items.insert(std::move(name), std::move(item));
        } catch (DecodeError& error) {
            error.enterKey(name);
            throw;
        }
    }
    out = std::move(items);
}

// Where the fields of a record type lie and how each is read, found by key as
// the file names them. Made once per type, from the declaration of its fields.
class FieldReader {
public:
    enum class Rule : std::uint8_t { required, optional, defaulted, lenient };

    struct Field {
        const char* key;
        std::ptrdiff_t offset; // of the member within its record
        void (*take)(Reader&, void*);
        void (*takeCopy)(Reader&, void*); // reads into a copy, kept only when it reads whole
        void (*reset)(void*);             // unsets an optional; null for other types
        Rule rule;
    };

    explicit FieldReader(const void* record) : m_record(static_cast<const char*>(record)) {}

    template <class T>
    void operator()(const char* key, T& value) { add(key, value, IsOptional<T>::value ? Rule::optional : Rule::required); }

    template <class T>
    void defaulted(const char* key, T& value) { add(key, value, Rule::defaulted); }

    template <class T>
    void lenient(const char* key, T& value) { add(key, value, Rule::lenient); }

    // Sorts the keys once all fields are declared.
    void sortKeys();

    // Reads the object at hand into the record at `record`.
    void readObject(Reader& in, const char* name, void* record) const;

private:
    template <class T>
    void add(const char* key, T& value, Rule rule)
    {
        Field field{key, reinterpret_cast<const char*>(&value) - m_record, &takeErased<T>, &takeCopyErased<T>, nullptr, rule};
        if constexpr (IsOptional<T>::value)
            field.reset = &resetErased<T>;
        add(field);
    }
    template <class T>
    static void takeErased(Reader& in, void* value) { take(in, *static_cast<T*>(value)); }
    template <class T>
    static void takeCopyErased(Reader& in, void* value)
    {
        T item = *static_cast<T*>(value);
        take(in, item);
        *static_cast<T*>(value) = std::move(item);
    }
    template <class T>
    static void resetErased(void* value) { static_cast<T*>(value)->reset(); }
    void add(const Field& field);
    static void readField(Reader& in, const Field& field, void* value, const char* name);

    static constexpr int maxFields = 64;
    const char* m_record;
    Field m_fields[maxFields];
    int m_count = 0;
    // The keys in sorted order, with their positions among the fields.
    std::string_view m_keys[maxFields];
    std::uint8_t m_positions[maxFields];
};

template <Record R>
void take(Reader& in, R& out)
{
    static const FieldReader layout = [&out] {
        FieldReader fields(&out);
        R::fields(fields, out);
        fields.sortKeys();
        return fields;
    }();
    layout.readObject(in, R::jsonName, &out);
}

// --- documents -------------------------------------------------------------------

template <class T>
T decode(const Text& text)
{
    Reader in(text);
    T value{};
    const Reader::Kind root = in.kind();
    if (root != Reader::Kind::array && root != Reader::Kind::object)
        throw DecodeError(QStringLiteral("is not a JSON list or object"));
    take(in, value);
    in.finish();
    return value;
}

template <class T>
T decode(const QByteArray& bytes)
{
    return decode<T>(Text::copy(bytes));
}

} // namespace QSCore::Json
