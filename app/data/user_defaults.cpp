/*
 * Keeps the user's settings as a map from key to a typed variant, loaded once from a JSON file
 * when the store is built and rewritten whole after each set or remove. Loading reads the file
 * under a size limit, decodes the top-level object and keeps only entries whose one-key type
 * wrapper decodes cleanly. A file that fails to read or parse is renamed aside by keepDamagedFile,
 * which may also turn writing off for the run. Typed getters return nothing for absent keys or
 * other types, and set and remove write before they emit changed.
 */
#include "user_defaults.h"

#include "app_data.h"
#include "core/json_codec.h"
#include "info_list.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace Quillstar {

namespace {

// Each value is stored as a one-key object naming its type, so that a whole
// number and a real number, or text and data, never read back as each other.
QJsonValue encodeValue(const UserDefaults::Value& value)
{
    // std::visit picks the branch by the held type at compile time; the final else is QStringList,
    // the only type left in Value. Data goes out as Base64, e.g. the bytes "hi" become {"data":
    // "aGk="}.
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

// An object with zero or several members, an unknown type name, or a member of the wrong JSON kind
// gives nothing, and the caller then drops just that key.
std::optional<UserDefaults::Value> decodeValue(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    if (object.size() != 1)
        return std::nullopt;
    const QString type = object.begin().key();
    const QJsonValue v = object.begin().value();
    if (type == u"text" && v.isString())
        return v.toString();
    // JSON numbers are all doubles; the library read turns one into qint64 and throws DecodeError
    // when it cannot, which drops the entry.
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
        auto decoded = QSCore::Json::strictBase64(v.toString().toLatin1());
        if (!decoded)
            return std::nullopt;
        return *decoded;
    }
    if (type == u"list" && v.isArray()) {
        QStringList list;
        // One non-text item rejects the whole list, e.g. ["a", 1] is dropped, not kept as ["a"].
        for (const QJsonValue& item : v.toArray()) {
            if (!item.isString())
                return std::nullopt;
            list.append(item.toString());
        }
        return list;
    }
    return std::nullopt;
}

// Settings are a few kilobytes; anything near this is not a settings file.
constexpr qint64 settingsFileLimit = 64 * 1024 * 1024;
constexpr int maxKeptNames = 100;

const QString damagedTitle = QStringLiteral("Your settings could not be read");
const QString damagedMessage = QStringLiteral(
    "Quillstar started with its default settings. The settings file it could not read was kept as \u201c%1\u201d.");

template <class T>
std::optional<T> typed(const std::optional<UserDefaults::Value>& value)
{
    // A key holding another type reads as absent, e.g. typed<bool> of a stored qint64 1 gives
    // nothing.
    if (value)
        if (const T* v = std::get_if<T>(&*value))
            return *v;
    return std::nullopt;
}

} // namespace

UserDefaults::UserDefaults(QString file, QObject* parent) : QObject(parent), m_file(std::move(file))
{
    // A missing file leaves the store empty and writable, so the first set creates it.
    auto read = QSCore::Json::Text::readFile(m_file, settingsFileLimit);
    if (read.status == QSCore::Json::Text::Status::missing)
        return;
    if (read.status == QSCore::Json::Text::Status::failed) {
        keepDamagedFile();
        return;
    }
    QJsonObject stored;
    try {
        // Text that does not parse as a JSON object is handled like an unreadable file and moved
        // aside.
        stored = QSCore::Json::decode<QJsonObject>(read.text);
    } catch (const QSCore::Json::DecodeError&) {
        keepDamagedFile();
        return;
    }
    // Entries that fail decodeValue are skipped one by one; the rest of the file still loads.
    for (auto it = stored.begin(); it != stored.end(); ++it)
        if (auto value = decodeValue(it.value()))
            m_values.insert(it.key(), *value);
}

void UserDefaults::keepDamagedFile()
{
    // The user's connections, models, budgets and tool paths may still be in
    // there: the bytes move aside, under a name no other file has, before
    // anything is written.
    const QFileInfo info(m_file);
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QByteArray from = QFile::encodeName(m_file);
    // RENAME_NOREPLACE makes the rename fail with EEXIST rather than replace an earlier kept file,
    // so each try takes the next name: for settings.json, settings-damaged-<stamp>.json, then
    // settings-damaged-<stamp>-2.json, up to -100.
    for (int attempt = 1; attempt <= maxKeptNames; ++attempt) {
        const QString suffix = attempt == 1 ? QString() : QStringLiteral("-%1").arg(attempt);
        const QString kept = info.dir().filePath(
            QStringLiteral("%1-damaged-%2%3.%4").arg(info.completeBaseName(), stamp, suffix, info.suffix()));
        const QByteArray to = QFile::encodeName(kept);
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
            m_keptDamagedFile = kept;
            return;
        }
        // No other name will cure any other failure, so the loop stops.
        if (errno != EEXIST)
            break;
    }
    // It stays where it is, and this run writes nothing over it.
    m_keptDamagedFile = m_file;
    // With writing off, write() never puts a fresh file over the unread one.
    m_writable = false;
}

QString UserDefaults::damagedFileTitle()
{
    return damagedTitle;
}

QString UserDefaults::damagedFileMessage(const QString& keptFile)
{
    return damagedMessage.arg(keptFile);
}

QString UserDefaults::fileFor(const QString& bundleIdentifier)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(folder).filePath(QStringLiteral("Quillstar/%1.json").arg(bundleIdentifier));
}

QStringList UserDefaults::removeLeftoverTemporaryFiles(const QString& file)
{
    const QFileInfo info(file);
    return AppData::removeLeftoverTemporaryFiles(info.absolutePath(), {info.fileName()});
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
    // A stored whole number converts, e.g. integer 3 reads as real 3.0; a stored double comes back
    // as it is.
    if (auto whole = typed<qint64>(v))
        return double(*whole);
    return typed<double>(v);
}

QStringList UserDefaults::keys() const
{
    QStringList list = m_values.keys();
    // QHash has no set order, so the keys are sorted to give callers a stable list.
    std::sort(list.begin(), list.end());
    return list;
}

void UserDefaults::set(const QString& key, const Value& value)
{
    // This replaces a value of any type under the key, and the store is written and changed
    // emitted even when the new value equals the old.
    m_values.insert(key, value);
    write();
    emit changed(key);
}

void UserDefaults::remove(const QString& key)
{
    // Removing an absent key writes nothing and emits no signal.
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
    if (!m_writable || AppData::createFolder(QFileInfo(m_file).absolutePath()))
        return;
    // QSaveFile writes to a temporary file beside the target and replaces the target only on
    // commit, so an interrupted write leaves the old settings whole.
    QSaveFile file(m_file);
    // Settings writes report no failure; the values stay in memory for this run.
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QSCore::Json::serialize(object));
        file.commit();
    }
}

} // namespace Quillstar
