#pragma once

#include "core/json_codec.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QSaveFile;

namespace Quillstar {

// The store convention shared by every JSON file of the data folder.
//
// A store reads its file once, when it is made: a missing file is an empty
// store; a file that cannot be read or decoded locks the store (`canSave`
// false for the rest of its life) so that it is never overwritten. Every
// change rewrites the whole file atomically, and the published records
// change only after the write succeeded. Failures leave a full sentence in
// `errorMessage`, which only the main window clears, after showing it.
class JsonStore : public QObject {
    Q_OBJECT

public:
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    bool canSave() const { return m_canSave; }
    const QString& file() const { return m_file; }

    // Called by the main window once it has shown the message.
    void clearErrorMessage();

signals:
    // The published records changed (after a successful write).
    void changed();
    void errorMessageChanged();

protected:
    JsonStore(QString file, QObject* parent);

    struct Sentences {
        QString refused;           // the change was refused because the file could not be read
        QString writeFailureLeadIn; // followed at once by the reason
        bool createFolder = true;
    };

    // Reads the file as T. A missing file gives nothing and no message; an
    // unreadable one (not a regular file, too large, not JSON of T) locks the
    // store, sets the lead-in and reason, and gives nothing.
    template <class T>
    std::optional<T> readFile(const QString& openFailureLeadIn)
    {
        const auto text = readText(openFailureLeadIn);
        if (!text)
            return std::nullopt;
        try {
            return QSCore::Json::decode<T>(*text);
        } catch (const QSCore::Json::DecodeError& error) {
            failOpen(openFailureLeadIn, error.message());
            return std::nullopt;
        }
    }

    // The convention's write: refused while locked; otherwise the folder is
    // created, `next` encoded and written atomically, and on success it
    // becomes `published` and `changed` is emitted.
    template <class T>
    bool persist(T& published, T next, const Sentences& sentences)
    {
        if (!m_canSave)
            return refuse(sentences.refused);
        if (!writeWith([&](QSCore::Json::Emitter& out) { QSCore::Json::put(out, next); }, sentences.writeFailureLeadIn,
                       sentences.createFolder))
            return false;
        published = std::move(next);
        emit changed();
        return true;
    }

    // Writes the file atomically from what `write` emits, streamed into the
    // file as it is made, without consulting `canSave`; on failure (the
    // folder, an encoding error, the disk) sets the lead-in and reason and
    // returns false, and the file keeps its old bytes.
    bool writeWith(const std::function<void(QSCore::Json::Emitter&)>& write, const QString& leadIn, bool createFolder);

    // Sets the refusal sentence and returns false.
    bool refuse(const QString& sentence);
    void setErrorMessage(const QString& message);
    void lock() { m_canSave = false; }

private:
    std::optional<QSCore::Json::Text> readText(const QString& openFailureLeadIn);
    bool save(const QString& leadIn, bool createFolder, const std::function<bool(QSaveFile&)>& fill);
    void failOpen(const QString& leadIn, const QString& reason);

    QString m_file;
    std::optional<QString> m_errorMessage;
    bool m_canSave = true;
};

// The file of a store: the given one, or `fileName` in the data folder.
QString storeFile(const std::optional<QString>& file, const QString& fileName);

} // namespace Quillstar
