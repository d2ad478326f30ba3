/*
 * Drives the Search Console sheet's state. show loads the product's remembered property, and
 * chooseKey or loadSaved fill in a checked key. fetch then hands copies of the key, property and a
 * clock reading to a worker, which saves a new key if needed, rechecks it and queries the reader.
 * The completion is tied to the store rather than the form: it adds a report to the store and
 * remembers the property only once the report is accepted. The form hears the outcome only if it
 * still exists and is open, and state changes emit changed so the sheet can redraw.
 */
#include "search_console_form.h"

#include "core/background_task.h"
#include "core/uuid.h"
#include "data/user_defaults.h"
#include "measurements/measurement_store.h"
#include "measurements/search_connection.h"
#include "measurements/search_error.h"

#include <QFile>
#include <QStringDecoder>

#include <variant>

namespace Quillstar {

namespace {

using FetchResult = std::variant<SearchReport, QString>;

// Any exception that is not a connector failure becomes this single sentence, so raw exception
// text never reaches the sheet.
constexpr auto unexpectedFailure = "Search Console could not be read.";

QString keyAccountName()
{
    return QString::fromLatin1(SearchConsoleForm::keyAccount);
}

// Saves a new key, checks it and reads the report. Runs on a worker thread
// with copies of everything it needs, so the sheet may close meanwhile.
// Failures come back as their sentence, which never holds the key or a token.
FetchResult readReport(const SearchConsoleServices& services, const QString& credentials, bool saveKey,
                       const QUuid& productID, const QString& property, const QString& account, QSCore::Date now)
{
    try {
        if (saveKey) {
            // A failed save ends the fetch before the key is checked or used.
            if (const auto failure = services.keys.save(credentials, keyAccountName()))
                return failure->description();
        }
        // The key is checked again on the worker before any reader is built for it.
        SearchConnection::inspect(credentials);
        return services.reader(credentials).query(productID, property, account, now);
    } catch (const QSConnectors::ConnectorFailure& failure) {
        return failure.description();
    } catch (const std::exception&) {
        return QString::fromLatin1(unexpectedFailure);
    }
}

} // namespace

SearchConsoleServices SearchConsoleServices::standard(UserDefaults& defaults, MeasurementStore& store)
{
    // The keyring entry is looked up under keyService. The reader and clock keep their defaults,
    // and defaults and store are held as pointers, so both must outlive these services.
    return {QSAgents::APIKeyStore(QString::fromLatin1(SearchConsoleForm::keyService)), &defaults, &store};
}

SearchConsoleForm::SearchConsoleForm(const QUuid& productID, SearchConsoleServices services, QObject* parent)
    : QObject(parent), m_productID(productID), m_services(std::move(services))
{
}

QString SearchConsoleForm::propertyKey(const QUuid& productID)
{
    // The product's UUID text follows the prefix, giving one defaults entry per product.
    return QString::fromLatin1(propertyKeyPrefix) + QSCore::uuidText(productID);
}

void SearchConsoleForm::show()
{
    m_open = true;
    // A product with no remembered property starts with an empty field; the key, account and error
    // are left as they were.
    m_property = m_services.defaults->string(propertyKey(m_productID)).value_or(QString());
    emit changed();
}

void SearchConsoleForm::close()
{
    // Only the flag changes. A fetch under way continues, and its completion checks isOpen before
    // it touches the form.
    m_open = false;
}

void SearchConsoleForm::setProperty(const QString& property)
{
    // Setting the same text again emits nothing.
    if (property == m_property)
        return;
    m_property = property;
    emit changed();
}

QString SearchConsoleForm::accountText() const
{
    return m_account.value_or(QString::fromLatin1(noAccount));
}

QString SearchConsoleForm::confirmTitle() const
{
    return QString::fromLatin1(m_hasNewKey ? saveAndFetchTitle : fetchTitle);
}

bool SearchConsoleForm::confirmDisabled() const
{
    // The confirm button stays off while a fetch runs, when no key is held, or while the property
    // fails the reader's check.
    return m_running || !m_credentials || !SearchConsoleReader::validProperty(m_property);
}

void SearchConsoleForm::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    emit changed();
}

void SearchConsoleForm::chooseKey(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return setError(file.errorString());
    // A file whose size cannot be told (a pipe) is read all the same, but
    // never past the limit.
    if (file.size() > largestKeyFile)
        return setError(SearchError::invalidAccount().description());
    // Reading one byte past the limit catches files whose size is not reported: if 100,001 bytes
    // come back, the file is too large.
    const QByteArray bytes = file.read(largestKeyFile + 1);
    if (file.error() != QFileDevice::NoError)
        return setError(file.errorString());
    if (bytes.size() > largestKeyFile)
        return setError(SearchError::invalidAccount().description());

    // The whole buffer is decoded at once; any invalid sequence sets hasError and the file is
    // refused.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return setError(QString::fromLatin1(notUTF8));
    try {
        const SearchServiceAccount account = SearchConnection::inspect(text);
        // A key replaces the held one only after inspect accepts it; on failure the previous key
        // and account stay.
        m_credentials = text;
        m_account = account.client_email;
        // A chosen file counts as new, so the next fetch saves it to the keyring first.
        m_hasNewKey = true;
        setError(std::nullopt);
    } catch (const SearchError& error) {
        setError(error.description());
    }
}

void SearchConsoleForm::loadSaved()
{
    const auto saved = m_services.keys.key(keyAccountName());
    // A missing keyring entry reports noCredentials and leaves any key already chosen in place.
    if (!saved)
        return setError(SearchError::noCredentials().description());
    try {
        const SearchServiceAccount account = SearchConnection::inspect(*saved);
        m_credentials = *saved;
        m_account = account.client_email;
        // The key came from the keyring, so it is not saved again.
        m_hasNewKey = false;
        setError(std::nullopt);
    } catch (const SearchError& error) {
        setError(error.description());
    }
}

void SearchConsoleForm::removeSaved()
{
    if (const auto failure = m_services.keys.remove(keyAccountName()))
        return setError(failure->description());
    m_credentials.reset();
    m_account.reset();
    m_hasNewKey = false;
    setError(std::nullopt);
}

void SearchConsoleForm::fetch()
{
    // A second fetch while one is running is ignored.
    if (!m_credentials || !m_account || m_running)
        return;
    m_running = true;
    emit changed();

    // The store receives the answer: it outlives the sheet, and a report
    // that arrives after the sheet closed is still kept.
    QPointer<SearchConsoleForm> form(this);
    QSCore::startBackgroundTask(
        m_services.store,
        [services = m_services, credentials = *m_credentials, saveKey = m_hasNewKey, productID = m_productID,
         property = m_property, account = *m_account, now = m_services.clock()](const QSCore::CancelToken&) {
            return readReport(services, credentials, saveKey, productID, property, account, now);
        },
        [form, store = m_services.store, defaults = m_services.defaults, productID = m_productID,
         property = m_property](FetchResult result) {
            // stored stays false for a failure and for a report the store refused.
            bool stored = false;
            if (const auto* report = std::get_if<SearchReport>(&result)) {
                // A refused report leaves its sentence in the store, which the main window shows.
                stored = store->addReport(*report);
                // The property is remembered only for an accepted report, so a failed or refused
                // fetch keeps the earlier remembered value.
                if (stored)
                    defaults->set(propertyKey(productID), property);
            }
            // The QPointer is null if the form was destroyed; a form that still exists but is
            // closed is also left untouched.
            if (form && form->isOpen())
                form->fetchFinished(std::get_if<QString>(&result) ? std::optional(std::get<QString>(result)) : std::nullopt,
                                    stored);
        });
}

void SearchConsoleForm::fetchFinished(const std::optional<QString>& failure, bool stored)
{
    m_running = false;
    // A failure keeps the sheet open showing the sentence, and setError emits changed.
    if (failure)
        return setError(*failure);
    emit changed();
    // The sheet closes only for a stored report; a refused one stays open with no error of the
    // form's own.
    if (stored)
        emit closeRequested();
}

} // namespace Quillstar
