#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace Quillstar {

// The user's settings: a typed key-value store that keeps text, whole
// numbers, real numbers, Booleans, data and lists of text apart, written
// atomically to one JSON file after every change.
class UserDefaults : public QObject {
    Q_OBJECT

public:
    using Value = std::variant<QString, qint64, double, bool, QByteArray, QStringList>;

    // The store kept in `file`; a missing or unreadable file starts empty.
    explicit UserDefaults(QString file, QObject* parent = nullptr);

    // The application's own settings, in the user's configuration folder under
    // the build's bundle identifier.
    static UserDefaults& standard();
    // The settings file of another bundle identifier (for example a development build's).
    static QString fileFor(const QString& bundleIdentifier);

    std::optional<Value> value(const QString& key) const;
    // Typed reads: nothing when the key is absent or holds another type.
    std::optional<QString> string(const QString& key) const;
    std::optional<qint64> integer(const QString& key) const;
    std::optional<double> real(const QString& key) const; // whole numbers read as reals too
    std::optional<bool> boolean(const QString& key) const;
    std::optional<QByteArray> data(const QString& key) const;
    std::optional<QStringList> stringList(const QString& key) const;

    void set(const QString& key, const Value& value);
    void remove(const QString& key);
    bool contains(const QString& key) const { return m_values.contains(key); }
    QStringList keys() const;

    const QString& file() const { return m_file; }

signals:
    void changed(const QString& key);

private:
    void write() const;

    QString m_file;
    QHash<QString, Value> m_values;
};

} // namespace Quillstar
