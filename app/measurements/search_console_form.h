#pragma once

#include "agents/api_key_store.h"
#include "core/date.h"
#include "measurements/search_console_reader.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace Quillstar {

class MeasurementStore;
class UserDefaults;

// What the Search Console sheet connects to. The application passes the
// keyring, its own defaults and store and the real reader; tests put their
// own in place.
struct SearchConsoleServices {
    QSAgents::APIKeyStore keys;
    UserDefaults* defaults = nullptr;
    MeasurementStore* store = nullptr;
    // Builds the reader for a key; called on a worker thread.
    std::function<SearchConsoleReader(const QString& credentials)> reader = SearchConsoleReader::production;
    std::function<QSCore::Date()> clock = QSCore::Date::now;

    // The keyring, the application's defaults and store, the real reader.
    static SearchConsoleServices standard(UserDefaults& defaults, MeasurementStore& store);
};

// The state of the Search Console sheet of one product: the property as
// typed, the chosen key, the message shown and whether a fetch is under way.
// One service-account key, kept in the keyring, serves every product; the
// property is remembered per product.
class SearchConsoleForm : public QObject {
    Q_OBJECT

public:
    static constexpr auto keyService = "com.quillstar.search-console";
    static constexpr auto keyAccount = "service-account";
    static constexpr auto propertyKeyPrefix = "search.property.";
    static constexpr qint64 largestKeyFile = 100'000;

    static constexpr auto title = "Google Search Console";
    static constexpr auto fetchTitle = "Fetch";
    static constexpr auto saveAndFetchTitle = "Save Key and Fetch";
    static constexpr auto noAccount = "None selected";
    static constexpr auto notUTF8 = "The key file is not UTF-8 text.";

    SearchConsoleForm(const QUuid& productID, SearchConsoleServices services, QObject* parent = nullptr);

    // The user-defaults key that remembers a product's property.
    static QString propertyKey(const QUuid& productID);

    // Each time the sheet is shown: the remembered property, or empty.
    void show();
    // The sheet closed: a fetch still under way stores its report and
    // remembers the property, but leaves this form alone.
    void close();
    bool isOpen() const { return m_open; }

    const QString& property() const { return m_property; }
    void setProperty(const QString& property);
    const std::optional<QString>& account() const { return m_account; }
    const std::optional<QString>& error() const { return m_error; }
    bool isRunning() const { return m_running; }
    bool hasNewKey() const { return m_hasNewKey; }
    bool hasCredentials() const { return m_credentials.has_value(); }

    QString accountText() const;
    QString confirmTitle() const;
    bool confirmDisabled() const;

    // A key file the user chose; checked, not saved until the next fetch.
    void chooseKey(const QString& path);
    void loadSaved();
    void removeSaved();
    // Saves a new key, reads the last 28 days on a worker thread and adds
    // the report to the store; does nothing without a key.
    void fetch();

signals:
    void changed();
    // A stored report closes the sheet.
    void closeRequested();

private:
    void fetchFinished(const std::optional<QString>& failure, bool stored);
    void setError(std::optional<QString> error);

    QUuid m_productID;
    SearchConsoleServices m_services;
    bool m_open = false;

    QString m_property;
    std::optional<QString> m_credentials;
    std::optional<QString> m_account;
    std::optional<QString> m_error;
    bool m_running = false;
    bool m_hasNewKey = false;
};

} // namespace Quillstar
