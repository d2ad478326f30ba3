#pragma once

// The one JSON codec of every stored record.
//
// A record declares its fields once, in a static member template:
//
//     struct ProductLink {
//         QUuid id; QString label; QString url;
//         static constexpr const char* jsonName = "ProductLink";
//         static void fields(auto& f, auto& r) { f("id", r.id); f("label", r.label); f("url", r.url); }
//     };
//
// and the codec derives both directions from it: every key is required on
// reading unless its field is a std::optional (absent or null gives an unset
// field; unset fields are left out on writing), keys that a record does not
// know are ignored, enumerations are their text (see EnumText), integers must
// be exact, data is padded standard base64, dates are seconds since 2001.
// `f.defaulted(key, field)` declares a key that may be absent or null on
// reading and keeps the field's current value then; it is always written.
// `f.lenient(key, field)` goes one step further: a present value that cannot
// be read keeps the field's current value too. It is meant for the rare field
// whose bad value must not cost the user the whole record.
// Maps from text to a value (`QMap<QString, T>`) are JSON objects.

#include "date.h"
#include "shared_optional.h"

#include <QByteArray>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

#include <concepts>
#include <optional>
#include <utility>

namespace QSCore::Json {

// Thrown when JSON cannot be read into a record. `message()` is the sentence
// shown after a store's lead-in; it names the record and the key that failed.
class DecodeError {
public:
    DecodeError(QString problem, QString record = {}, QString key = {});

    QString message() const;
    const QString& problem() const { return m_problem; }
    const QString& record() const { return m_record; }
    const QString& key() const { return m_key; }
    const QString& path() const { return m_path; }

    // Called while unwinding through arrays and objects to record where it failed.
    void enterIndex(qsizetype index);
    void enterKey(const char* key);
    void enterKey(const QString& key);
    void nameRecord(const char* record, const char* key);

private:
    QString m_problem;
    QString m_record;
    QString m_key;
    QString m_path;
};

// Thrown when a value cannot be written (a number that is not finite).
class EncodeError {
public:
    explicit EncodeError(QString message) : m_message(std::move(message)) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Specialise for each enumeration stored as text:
//     template <> struct EnumText<ResearchStatus> {
//         static constexpr std::pair<ResearchStatus, const char*> items[] = {{ResearchStatus::planned, "saved"}, ...};
//     };
template <class E> struct EnumText;

template <class E>
concept TextEnum = std::is_enum_v<E> && requires { EnumText<E>::items; };

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsOptional<SharedOptional<T>> : std::true_type {};

template <class R>
concept Record = requires { { R::jsonName } -> std::convertible_to<const char*>; };

template <TextEnum E>
QString enumText(E value)
{
    for (const auto& [item, text] : EnumText<E>::items)
        if (item == value)
            return QString::fromLatin1(text);
    return {};
}

template <TextEnum E>
std::optional<E> enumFromText(QStringView text)
{
    for (const auto& [item, name] : EnumText<E>::items)
        if (text == QLatin1StringView(name))
            return item;
    return std::nullopt;
}

// --- reading -----------------------------------------------------------------

void read(const QJsonValue& value, QString& out);
void read(const QJsonValue& value, bool& out);
void read(const QJsonValue& value, double& out);
void read(const QJsonValue& value, qint64& out);
void read(const QJsonValue& value, int& out);
void read(const QJsonValue& value, Date& out);
void read(const QJsonValue& value, QUuid& out);
void read(const QJsonValue& value, QByteArray& out);
void read(const QJsonValue& value, QJsonValue& out);
void read(const QJsonValue& value, QJsonObject& out);
const QJsonArray& expectArray(const QJsonValue& value, QJsonArray& storage);
const QJsonObject& expectObject(const QJsonValue& value, QJsonObject& storage);
[[noreturn]] void failUnknownText(const QString& text);
[[noreturn]] void failMissing(const char* record, const char* key);
// Base64 as every file stores it: the standard alphabet, padded, nothing else.
std::optional<QByteArray> strictBase64(QByteArrayView text);

// Declared before they are defined so that each finds the others for nested values.
template <TextEnum E> void read(const QJsonValue& value, E& out);
template <class T> void read(const QJsonValue& value, std::optional<T>& out);
template <class T> void read(const QJsonValue& value, SharedOptional<T>& out);
template <class T> void read(const QJsonValue& value, QList<T>& out);
template <class T> void read(const QJsonValue& value, QMap<QString, T>& out);
template <Record R> void read(const QJsonValue& value, R& out);

template <TextEnum E>
void read(const QJsonValue& value, E& out)
{
    QString text;
    read(value, text);
    const auto item = enumFromText<E>(text);
    if (!item)
        failUnknownText(text);
    out = *item;
}

template <class T>
void read(const QJsonValue& value, std::optional<T>& out)
{
    if (value.isNull() || value.isUndefined()) {
        out.reset();
        return;
    }
    T item{};
    read(value, item);
    out = std::move(item);
}

template <class T>
void read(const QJsonValue& value, SharedOptional<T>& out)
{
    if (value.isNull() || value.isUndefined()) {
        out.reset();
        return;
    }
    SharedOptional<T> item;
    read(value, item.emplace());
    out = std::move(item);
}

template <class T>
void read(const QJsonValue& value, QList<T>& out)
{
    QJsonArray storage;
    const QJsonArray& array = expectArray(value, storage);
    QList<T> items;
    items.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        try {
            read(array.at(i), items.emplace_back());
        } catch (DecodeError& error) {
            error.enterIndex(i);
            throw;
        }
    }
    out = std::move(items);
}

template <class T>
void read(const QJsonValue& value, QMap<QString, T>& out)
{
    QJsonObject storage;
    const QJsonObject& object = expectObject(value, storage);
    QMap<QString, T> items;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        try {
            T item{};
            read(it.value(), item);
            items.insert(it.key(), std::move(item));
        } catch (DecodeError& error) {
            error.enterKey(it.key());
            throw;
        }
    }
    out = std::move(items);
}

class ObjectReader {
public:
    ObjectReader(const QJsonObject& object, const char* record) : m_object(object), m_record(record) {}

    template <class T>
    void operator()(const char* key, T& out) { readKey(key, out, false); }

    template <class T>
    void defaulted(const char* key, T& out) { readKey(key, out, true); }

    template <class T>
    void lenient(const char* key, T& out)
    {
        T item = out;
        try {
            readKey(key, item, true);
        } catch (const DecodeError&) {
            return;
        }
        out = std::move(item);
    }

    const QJsonObject& object() const { return m_object; }

private:
    template <class T>
    void readKey(const char* key, T& out, bool mayBeAbsent)
    {
        const QJsonValue value = m_object.value(QLatin1StringView(key));
        if (value.isNull() || value.isUndefined()) {
            if constexpr (IsOptional<T>::value) {
                out.reset();
                return;
            } else {
                if (mayBeAbsent)
                    return;
                missing(key);
            }
        }
        try {
            read(value, out);
        } catch (DecodeError& error) {
            error.nameRecord(m_record, key);
            throw;
        }
    }
    [[noreturn]] void missing(const char* key) const;

    const QJsonObject& m_object;
    const char* m_record;
};

template <Record R>
void read(const QJsonValue& value, R& out)
{
    QJsonObject storage;
    ObjectReader reader(expectObject(value, storage), R::jsonName);
    R::fields(reader, out);
}

// --- writing -----------------------------------------------------------------

QJsonValue write(const QString& value);
QJsonValue write(bool value);
QJsonValue write(double value);
QJsonValue write(qint64 value);
QJsonValue write(int value);
QJsonValue write(Date value);
QJsonValue write(const QUuid& value);
QJsonValue write(const QByteArray& value);
QJsonValue write(const QJsonValue& value);
QJsonValue write(const QJsonObject& value);

template <TextEnum E> QJsonValue write(E value);
template <class T> QJsonValue write(const QList<T>& items);
template <class T> QJsonValue write(const QMap<QString, T>& items);
template <Record R> QJsonValue write(const R& record);

template <TextEnum E>
QJsonValue write(E value) { return enumText(value); }

template <class T>
QJsonValue write(const QList<T>& items)
{
    QJsonArray array;
    for (const T& item : items)
        array.append(write(item));
    return array;
}

template <class T>
QJsonValue write(const QMap<QString, T>& items)
{
    QJsonObject object;
    for (auto it = items.constBegin(); it != items.constEnd(); ++it)
        object.insert(it.key(), write(it.value()));
    return object;
}

class ObjectWriter {
public:
    template <class T>
    void operator()(const char* key, const T& value)
    {
        if constexpr (IsOptional<T>::value) {
            if (value.has_value())
                m_object.insert(QLatin1StringView(key), write(*value));
        } else {
            m_object.insert(QLatin1StringView(key), write(value));
        }
    }

    template <class T>
    void defaulted(const char* key, const T& value) { (*this)(key, value); }

    template <class T>
    void lenient(const char* key, const T& value) { (*this)(key, value); }

    QJsonObject take() { return std::move(m_object); }

private:
    QJsonObject m_object;
};

template <Record R>
QJsonValue write(const R& record)
{
    ObjectWriter writer;
    R::fields(writer, record);
    return writer.take();
}

// --- documents ---------------------------------------------------------------

enum class Format {
    Pretty,  // indented by two spaces, "key" : value, slashes escaped
    Compact, // no white space, slashes escaped
};

// Writes JSON text straight from values, in the form of `Format`: into one
// byte array to `take`, or, given a device, through a fixed buffer that is
// handed to the device as it fills, so that no whole-file copy is ever built.
class Emitter {
public:
    explicit Emitter(Format format, QIODevice* sink = nullptr);

    void beginArray();
    void endArray();
    void beginObject();
    void endObject();
    // Starts the next array element.
    void item();
    // Starts the next object member; `name` is a plain ASCII key.
    void key(const char* name);
    // Starts the next object member under any text, escaped as needed.
    void key(QStringView name);

    void null();
    void boolean(bool value);
    void number(double value); // throws EncodeError when not finite
    void integer(qint64 value);
    void string(QStringView text);
    void value(const QJsonValue& value); // keys of objects in sorted order

    QByteArray take() { return std::move(m_out); }
    // Hands what is left to the device; false when any write to it failed.
    bool finish();

private:
    static constexpr qsizetype chunk = 256 * 1024;
    void newline();
    void flush();

    bool m_pretty;
    QIODevice* m_sink;
    bool m_sinkFailed = false;
    QByteArray m_out;
    QList<int> m_counts; // members written so far, per open array or object
};

void put(Emitter& out, const QString& value);
void put(Emitter& out, bool value);
void put(Emitter& out, double value);
void put(Emitter& out, qint64 value);
void put(Emitter& out, int value);
void put(Emitter& out, Date value);
void put(Emitter& out, const QUuid& value);
void put(Emitter& out, const QByteArray& value);
void put(Emitter& out, const QJsonValue& value);
void put(Emitter& out, const QJsonObject& value);

template <TextEnum E> void put(Emitter& out, E value);
template <class T> void put(Emitter& out, const std::optional<T>& value);
template <class T> void put(Emitter& out, const SharedOptional<T>& value);
template <class T> void put(Emitter& out, const QList<T>& items);
template <class T> void put(Emitter& out, const QMap<QString, T>& items);
template <Record R> void put(Emitter& out, const R& record);

template <TextEnum E>
void put(Emitter& out, E value)
{
    out.string(enumText(value));
}

template <class T>
void put(Emitter& out, const std::optional<T>& value)
{
    if (value)
        put(out, *value);
    else
        out.null();
}

template <class T>
void put(Emitter& out, const SharedOptional<T>& value)
{
    if (value)
        put(out, *value);
    else
        out.null();
}

template <class T>
void put(Emitter& out, const QList<T>& items)
{
    out.beginArray();
    for (const T& item : items) {
        out.item();
        put(out, item);
    }
    out.endArray();
}

template <class T>
void put(Emitter& out, const QMap<QString, T>& items)
{
    // QMap orders its keys as every object's keys are ordered.
    out.beginObject();
    for (auto it = items.constBegin(); it != items.constEnd(); ++it) {
        out.key(it.key());
        put(out, it.value());
    }
    out.endObject();
}

// The fields of one record, gathered so that they can be written in key order.
class FieldList {
public:
    struct Field {
        const char* key;
        const void* value; // null for an unset optional
        void (*put)(Emitter&, const void*);
    };

    template <class T>
    void operator()(const char* key, const T& value)
    {
        if constexpr (IsOptional<T>::value)
            add({key, value ? &*value : nullptr, &putErased<typename T::value_type>});
        else
            add({key, &value, &putErased<T>});
    }

    template <class T>
    void defaulted(const char* key, const T& value) { (*this)(key, value); }

    template <class T>
    void lenient(const char* key, const T& value) { (*this)(key, value); }

    // Writes the set fields as an object; `order` lists the fields by key.
    void putObject(Emitter& out, const QList<int>& order) const;
    // The fields' positions sorted by key.
    QList<int> keyOrder() const;

private:
    template <class T>
    static void putErased(Emitter& out, const void* value) { put(out, *static_cast<const T*>(value)); }
    void add(const Field& field);

    static constexpr int maxFields = 64;
    Field m_fields[maxFields];
    int m_count = 0;
};

template <Record R>
void put(Emitter& out, const R& record)
{
    FieldList fields;
    R::fields(fields, record);
    static const QList<int> order = fields.keyOrder(); // the same for every record of a type
    fields.putObject(out, order);
}

// Parses bytes as one JSON list or object (with the reader of json_reader.h);
// throws DecodeError with the reader's reason.
QJsonValue parse(const QByteArray& bytes);

// Serialises with keys sorted, in the form of `Format`; throws EncodeError
// for numbers that are not finite.
QByteArray serialize(const QJsonValue& value, Format format = Format::Pretty);

template <class T>
QByteArray encode(const T& value, Format format = Format::Pretty)
{
    Emitter out(format);
    put(out, value);
    return out.take();
}

} // namespace QSCore::Json

// Reading text straight into records: `decode<T>(bytes)`.
#include "json_reader.h"
