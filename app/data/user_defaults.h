#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace Quillstar {

// The key that remembers a product's Search Console property is this
// followed by the product's id.
inline constexpr auto searchPropertyKeyPrefix = "search.property.";

// The user's settings: a typed key-value store that keeps text, whole
// numbers, real numbers, Booleans, data and lists of text apart, written
// atomically to one JSON file after every change.
class UserDefaults : public QObject {
    Q_OBJECT

public:
    using Value = std::variant<QString, qint64, double, bool, QByteArray, QStringList>;

    // The store kept in `file`; a missing file starts empty. A file that cannot
    // be read is never overwritten: it is moved aside under a dated name in its
    // folder (`keptDamagedFile`), and the store starts empty.
    explicit UserDefaults(QString file, QObject* parent = nullptr);

    // The application's own settings, in the user's configuration folder under
    // the build's bundle identifier.
    static UserDefaults& standard();
    // The settings file of another bundle identifier (for example a development build's).
    static QString fileFor(const QString& bundleIdentifier);
    // Removes what killed writes of the settings file `file` left beside it
    // ("com.quillstar.app.json.XXXXXX"), and nothing else. Call it only while
    // holding the single-instance lock. Returns the names removed.
    static QStringList removeLeftoverTemporaryFiles(const QString& file);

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

    // Where the unreadable settings file of this start was kept (its own place
    // when it could not be moved: then nothing is written over it this run).
    const std::optional<QString>& keptDamagedFile() const { return m_keptDamagedFile; }
    // What the user is told, once, about the kept file.
    static QString damagedFileTitle();
    static QString damagedFileMessage(const QString& keptFile);

signals:
    void changed(const QString& key);

private:
    void write() const;
    void keepDamagedFile();

    QString m_file;
    QHash<QString, Value> m_values;
    std::optional<QString> m_keptDamagedFile;
    bool m_writable = true;
};

} // namespace Quillstar
