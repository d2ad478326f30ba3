/*
 * Tests SearchConsoleForm, the sheet that picks a service account key and a property and then
 * fetches a search report for one product. Each parameterised test runs against both secret
 * backends of the fixture. Tests queue the fake Google answers first, call fetch(), and wait for
 * closeRequested, changed, or isRunning going false. Then they check the saved key, the remembered
 * property, the stored report and the form's error text.
 */
#include "measurements/search_console_form.h"

#include "tests/support/event_wait.h"
#include "tests/app/measurements/search_console_fixture.h"

using namespace SearchConsoleTesting;

namespace {

class SearchConsoleFormTest : public SearchConsoleFixture {
protected:
    // Each call makes a new form over fresh services. A property remembered in defaults before the
    // call is what the form shows.
    std::unique_ptr<SearchConsoleForm> openForm()
    {
        auto form = std::make_unique<SearchConsoleForm>(productID, services());
        form->show();
        return form;
    }
};

} // namespace

TEST(SearchConsoleServices, TheApplicationKeepsTheKeyUnderItsOwnService)
{
    DataFolder folder;
    UserDefaults defaults(folder.path("defaults.json"));
    MeasurementStore store(folder.path("measurements.json"));
    // The standard services keep the key under a fixed service name, separate from the per-run
    // names the fixture uses.
    EXPECT_EQ(SearchConsoleServices::standard(defaults, store).keys.service(), "com.quillstar.search-console");
    // The property key ends in the product UUID, in upper case and without braces.
    EXPECT_EQ(SearchConsoleForm::propertyKey(productID), "search.property.6B29FC40-CA47-1067-B31D-00DD010662DA");
}

TEST_P(SearchConsoleFormTest, ShowingFillsTheRememberedPropertyButNoKey)
{
    // Even with a key already saved, a fresh form shows no account and cannot fetch.
    saveKey(serviceAccountJSON());
    auto empty = openForm();
    EXPECT_EQ(empty->property(), QString());
    EXPECT_EQ(empty->accountText(), "None selected");
    EXPECT_TRUE(empty->confirmDisabled());

    m_defaults->set(SearchConsoleForm::propertyKey(productID), QStringLiteral("sc-domain:example.com"));
    auto form = openForm();
    EXPECT_EQ(form->property(), "sc-domain:example.com");
    // A saved key is not used until "Use Saved Key" is pressed.
    EXPECT_FALSE(form->hasCredentials());
    EXPECT_TRUE(form->confirmDisabled());
    form->loadSaved();
    EXPECT_EQ(form->account(), account);
    EXPECT_EQ(form->confirmTitle(), "Fetch");
    EXPECT_FALSE(form->confirmDisabled());
    // Leading or trailing spaces, a bare domain and an empty property all disable the button, so
    // spaces are refused rather than trimmed.
    for (const char* property : {" sc-domain:example.com", "sc-domain:example.com ", "example.com", ""}) {
        form->setProperty(QString::fromLatin1(property));
        EXPECT_TRUE(form->confirmDisabled()) << property;
    }
}

TEST_P(SearchConsoleFormTest, ChoosingAFileChecksItsSizeAndKey)
{
    auto form = openForm();
    const QByteArray key = serviceAccountJSON().toUtf8();
    // Exactly 100,000 bytes are read; one more is refused and the earlier choice stays.
    form->chooseKey(keyFile(key + QByteArray(100000 - key.size(), ' ')));
    EXPECT_EQ(form->error(), std::nullopt);
    EXPECT_EQ(form->account(), account);
    EXPECT_TRUE(form->hasNewKey());
    EXPECT_EQ(form->confirmTitle(), "Save Key and Fetch");
    EXPECT_EQ(savedKey(), std::nullopt); // saved only by the next fetch

    struct Case {
        QByteArray bytes;
        QString error;
    };
    // Refused in turn: one byte over the limit, a key missing its other fields, a key whose
    // token_uri points away from Google, and bytes that are not valid UTF-8.
    const Case cases[] = {
        {key + QByteArray(100001 - key.size(), ' '), invalidKey},
        {"{\"client_email\":\"a@b.c\"}", invalidKey},
        {serviceAccountJSON(R"("token_uri":"https://attacker.example/token")").toUtf8(), invalidKey},
        {"\xff\xfe{}", "The key file is not UTF-8 text."},
    };
    for (const Case& c : cases) {
        form->chooseKey(keyFile(c.bytes));
        EXPECT_EQ(form->error(), c.error) << c.bytes.left(40).toStdString();
        // A refused file leaves the earlier valid choice in place, with its account and its
        // pending new key.
        EXPECT_EQ(form->account(), account);
        EXPECT_TRUE(form->hasNewKey());
    }
    form->chooseKey(folder.path("missing.json"));
    // A missing file reports the system's own text.
    EXPECT_EQ(form->error(), "No such file or directory");
    // A good choice clears the message.
    form->chooseKey(keyFile(key));
    EXPECT_EQ(form->error(), std::nullopt);
}

TEST_P(SearchConsoleFormTest, UsingAndRemovingTheSavedKey)
{
    auto form = openForm();
    form->loadSaved();
    EXPECT_EQ(form->error(), "Choose a Google service account key first.");
    EXPECT_FALSE(form->hasCredentials());

    // A saved key that is not a complete service account key is refused when loaded.
    saveKey(QStringLiteral("{\"client_email\":\"x\"}"));
    form->loadSaved();
    EXPECT_EQ(form->error(), invalidKey);

    saveKey(serviceAccountJSON());
    form->chooseKey(keyFile(serviceAccountJSON().toUtf8()));
    // Loading the saved key replaces the chosen file, so no new key is pending and the button
    // title drops "Save Key and".
    form->loadSaved();
    EXPECT_EQ(form->error(), std::nullopt);
    EXPECT_FALSE(form->hasNewKey());
    EXPECT_EQ(form->confirmTitle(), "Fetch");

    form->removeSaved();
    EXPECT_EQ(savedKey(), std::nullopt);
    EXPECT_FALSE(form->hasCredentials());
    EXPECT_EQ(form->accountText(), "None selected");
    // Without a saved key, removal still clears a chosen file and says nothing.
    form->chooseKey(keyFile(serviceAccountJSON().toUtf8()));
    form->removeSaved();
    EXPECT_FALSE(form->hasCredentials());
    EXPECT_FALSE(form->hasNewKey());
    EXPECT_EQ(form->error(), std::nullopt);
}

TEST_P(SearchConsoleFormTest, AFetchSavesTheNewKeyStoresTheReportAndRemembersTheProperty)
{
    auto form = openForm();
    form->setProperty(QStringLiteral("sc-domain:example.com"));
    form->chooseKey(keyFile(serviceAccountJSON().toUtf8()));
    // Two answers for two requests: the token exchange, then the query using that token.
    answerToken();
    answerRows();
    QSignalSpy closed(form.get(), &SearchConsoleForm::closeRequested);
    form->fetch();
    EXPECT_TRUE(form->isRunning());
    EXPECT_TRUE(form->confirmDisabled());
    // requestCount being 2 below shows that this press sent nothing more.
    form->fetch(); // a second press while running starts nothing
    ASSERT_TRUE(waitFor(closed));

    EXPECT_FALSE(form->isRunning());
    EXPECT_EQ(savedKey(), serviceAccountJSON());
    EXPECT_EQ(rememberedProperty(), "sc-domain:example.com");
    ASSERT_EQ(m_store->data().searchReports.size(), 1);
    const SearchReport& report = m_store->data().searchReports.first();
    EXPECT_EQ(report.productID, productID);
    EXPECT_EQ(report.account, account);
    EXPECT_EQ(report.days, (QList<SearchDay>{{"2024-03-01", 4, 90}}));
    ASSERT_EQ(service.server.requestCount(), 2);
    // The query carries the token from the first answer as a Bearer header.
    EXPECT_EQ(service.server.requests().at(1).header("authorization"), QByteArray("Bearer ") + token);
    // Neither the key nor the token is written outside the keyring.
    for (const char* file : {"measurements.json", "defaults.json"}) {
        EXPECT_FALSE(folder.read(file).contains(token)) << file;
        EXPECT_FALSE(folder.read(file).contains("PRIVATE KEY")) << file;
    }
}

TEST_P(SearchConsoleFormTest, AFailedFetchShowsTheSentenceAndKeepsTheNewKeyPending)
{
    auto form = openForm();
    form->setProperty(QStringLiteral("https://www.example.com/"));
    form->chooseKey(keyFile(serviceAccountJSON().toUtf8()));
    answerToken();
    // The token succeeds and the query is refused with 403. This gives the denied-access sentence
    // and leaves no report and no remembered property.
    service.server.enqueue(HttpAnswer::json(R"({"error":{"code":403,"message":"denied"}})", 403));
    QSignalSpy changed(form.get(), &SearchConsoleForm::changed);
    form->fetch();
    ASSERT_TRUE(TestSupport::processEventsUntil([&] { return !form->isRunning(); }));

    EXPECT_EQ(form->error(), "Search Console denied access to this property.");
    EXPECT_EQ(rememberedProperty(), std::nullopt);
    EXPECT_TRUE(m_store->data().searchReports.isEmpty());
    // The key saved on the way stays saved, and the next fetch saves it again.
    EXPECT_EQ(savedKey(), serviceAccountJSON());
    EXPECT_TRUE(form->hasNewKey());
    EXPECT_EQ(form->confirmTitle(), "Save Key and Fetch");
    EXPECT_FALSE(form->confirmDisabled());

    // A rejected token: the connector's sentence, never the key.
    service.server.enqueue(HttpAnswer::json(R"({"error":"invalid_grant"})", 400));
    form->fetch();
    ASSERT_TRUE(TestSupport::processEventsUntil([&] { return !form->isRunning(); }));
    EXPECT_EQ(form->error(), "Google rejected this service account.");
}

TEST_P(SearchConsoleFormTest, AReportTheStoreRefusesLeavesTheSheetOpenWithoutAMessage)
{
    // goals holds a number, so the store cannot open the file and refuses to save.
    folder.write("locked.json", "{\"goals\":5}");
    m_store.emplace(folder.path("locked.json"));
    ASSERT_FALSE(m_store->canSave());
    saveKey(serviceAccountJSON());
    auto form = openForm();
    form->setProperty(QStringLiteral("sc-domain:example.com"));
    form->loadSaved();
    answerToken();
    answerRows();
    QSignalSpy closed(form.get(), &SearchConsoleForm::closeRequested);
    QSignalSpy storeError(&*m_store, &MeasurementStore::errorMessageChanged);
    form->fetch();
    ASSERT_TRUE(TestSupport::processEventsUntil([&] { return !form->isRunning(); }));
    // The form neither closes nor shows an error. The store's own error message carries the
    // failure.
    EXPECT_TRUE(closed.isEmpty());
    EXPECT_EQ(form->error(), std::nullopt);
    EXPECT_FALSE(form->confirmDisabled());
    EXPECT_EQ(m_store->errorMessage(), "Measurements could not be opened, so changes cannot be saved.");
    EXPECT_EQ(rememberedProperty(), std::nullopt);
}

TEST_P(SearchConsoleFormTest, AFetchThatEndsAfterTheSheetClosedStillStoresButLeavesTheSheetAlone)
{
    saveKey(serviceAccountJSON());
    // The run is repeated with the sheet closed and with it destroyed. Both times the fetch must
    // still finish and store its report.
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "sheet destroyed" : "sheet closed");
        auto form = openForm();
        form->setProperty(QStringLiteral("sc-domain:example.com"));
        form->loadSaved();
        answerToken();
        answerRows();
        QSignalSpy stored(&*m_store, &MeasurementStore::changed);
        QSignalSpy touched(form.get(), &SearchConsoleForm::changed);
        form->fetch();
        // Clearing after fetch() counts only the changes that arrive after the sheet is closed.
        touched.clear();
        form->close();
        if (destroyed)
            form.reset();
        ASSERT_TRUE(waitFor(stored));
        EXPECT_EQ(rememberedProperty(), "sc-domain:example.com");
        if (!destroyed) {
            EXPECT_TRUE(touched.isEmpty());
            // A closed sheet gets no changed signal when the fetch ends, and it still reports
            // itself running.
            EXPECT_TRUE(form->isRunning());
        }
        // The property is forgotten so the next pass proves that it is remembered again.
        m_defaults->remove(SearchConsoleForm::propertyKey(productID));
    }
    // One report is stored for each pass.
    EXPECT_EQ(m_store->data().searchReports.size(), 2);
}

// Each Backend's name is the test-name suffix, giving the memory and keyring variants.
INSTANTIATE_TEST_SUITE_P(Keys, SearchConsoleFormTest,
                         testing::Values(Backend{"memory", false}, Backend{"keyring", true}),
                         [](const testing::TestParamInfo<Backend>& info) { return std::string(info.param.name); });
