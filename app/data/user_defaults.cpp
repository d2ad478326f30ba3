#include "user_defaults.h"

#include "core/json_codec.h"
#include "info_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace Quillstar {

namespace {

// Each value is stored as a one-key object naming its type, so that a whole
// number and a real number, or text and data, never read back as each other.
QJsonValue encodeValue(const UserDefaults::Value& value)
{
    return std::visit(
        [](const auto& v) -> QJsonValue {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>)
                return QJsonObject{{"text", v}};
            else if constexpr (std::is_same_v<T, qint64>)
                return QJsonObject{{"integer", v}};
            else if constexpr (std::is_same_v<T, double>)
                return QJsonObject{{"real", v}};
            else if constexpr (std::is_same_v<T, bool>)
                return QJsonObject{{"bool", v}};
            else if constexpr (std::is_same_v<T, QByteArray>)
                return QJsonObject{{"data", QString::fromLatin1(v.toBase64())}};
            else
                return QJsonObject{{"list", QJsonArray::fromStringList(v)}};
        },
        value);
}

std::optional<UserDefaults::Value> decodeValue(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    if (object.size() != 1)
        return std::nullopt;
    const QString type = object.begin().key();
    const QJsonValue v = object.begin().value();
    if (type == u"text" && v.isString())
        return v.toString();
    if (type == u"integer" && v.isDouble()) {
        qint64 n = 0;
        try {
            QSCore::Json::read(v, n);
        } catch (const QSCore::Json::DecodeError&) {
            return std::nullopt;
        }
        return n;
    }
    if (type == u"real" && v.isDouble())
        return v.toDouble();
    if (type == u"bool" && v.isBool())
        return v.toBool();
    if (type == u"data" && v.isString()) {
        auto decoded = QByteArray::fromBase64Encoding(v.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        return *decoded;
    }
    if (type == u"list" && v.isArray()) {
        QStringList list;
        for (const QJsonValue& item : v.toArray()) {
            if (!item.isString())
                return std::nullopt;
            list.append(item.toString());
        }
        return list;
    }
    return std::nullopt;
}

template <class T>
std::optional<T> typed(const std::optional<UserDefaults::Value>& value)
{
    if (value)
        if (const T* v = std::get_if<T>(&*value))
            return *v;
    return std::nullopt;
}

} // namespace

UserDefaults::UserDefaults(QString file, QObject* parent) : QObject(parent), m_file(std::move(file))
{
    QFile input(m_file);
    if (!input.open(QIODevice::ReadOnly))
        return;
    try {
        QJsonObject stored;
        QSCore::Json::read(QSCore::Json::parse(input.readAll()), stored);
        for (auto it = stored.begin(); it != stored.end(); ++it)
            if (auto value = decodeValue(it.value()))
                m_values.insert(it.key(), *value);
    } catch (const QSCore::Json::DecodeError&) {
        // A damaged settings file starts the settings afresh, as a missing one does.
    }
}

QString UserDefaults::fileFor(const QString& bundleIdentifier)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(folder).filePath(QStringLiteral("Quillstar/%1.json").arg(bundleIdentifier));
}

UserDefaults& UserDefaults::standard()
{
    static UserDefaults* defaults = new UserDefaults(fileFor(InfoList::main().bundleIdentifier));
    return *defaults;
}

std::optional<UserDefaults::Value> UserDefaults::value(const QString& key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QString> UserDefaults::string(const QString& key) const { return typed<QString>(value(key)); }
std::optional<qint64> UserDefaults::integer(const QString& key) const { return typed<qint64>(value(key)); }
std::optional<bool> UserDefaults::boolean(const QString& key) const { return typed<bool>(value(key)); }
std::optional<QByteArray> UserDefaults::data(const QString& key) const { return typed<QByteArray>(value(key)); }
std::optional<QStringList> UserDefaults::stringList(const QString& key) const { return typed<QStringList>(value(key)); }

std::optional<double> UserDefaults::real(const QString& key) const
{
    const auto v = value(key);
    if (auto whole = typed<qint64>(v))
        return double(*whole);
    return typed<double>(v);
}

QStringList UserDefaults::keys() const
{
    QStringList list = m_values.keys();
    std::sort(list.begin(), list.end());
    return list;
}

void UserDefaults::set(const QString& key, const Value& value)
{
    m_values.insert(key, value);
    write();
    emit changed(key);
}

void UserDefaults::remove(const QString& key)
{
    if (m_values.remove(key) == 0)
        return;
    write();
    emit changed(key);
}

void UserDefaults::write() const
{
    QJsonObject object;
    for (auto it = m_values.begin(); it != m_values.end(); ++it)
        object.insert(it.key(), encodeValue(it.value()));
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    QSaveFile file(m_file);
    // Settings writes report no failure; the values stay in memory for this run.
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QSCore::Json::serialize(object));
        file.commit();
    }
}

} // namespace Quillstar
