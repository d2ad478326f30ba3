/*
 * Runs TessarynSendCommand::run against real stores in a temporary folder. The order checked is:
 * save the chosen Tessaryn product id on the product when needed, write the handoff file into the
 * inbox, then record the send on the stored action. A failure at either earlier step stops the run
 * and leaves the stored action unchanged.
 */
#include "companion/tessaryn_send_command.h"

#include "companion/tessaryn_handoff_store.h"
#include "companion_fixture.h"
#include "core/uuid.h"
#include "data/action_store.h"
#include "data/product_store.h"
#include "fake_handoff_clock.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

// Holds one saved product and one saved action with a single history event, so tests can check
// that a send appends a second.
struct SendFixture {
    CompanionFolder companion;
    // Both XDG data variables point at paths inside the companion folder, keeping the run away
    // from the user's real data folders.
    ScopedEnvironment noApplications{"XDG_DATA_DIRS", companion.path("no-data-dirs")};
    ScopedEnvironment noHome{"XDG_DATA_HOME", companion.path("no-data-home")};
    QTemporaryDir data;
    ProductStore products{QDir(data.path()).filePath("products.json")};
    ActionStore actions{QDir(data.path()).filePath("actions.json")};
    TessarynHandoffStore handoffs{std::make_shared<FakeHandoffClock>()};
    Product product{QSCore::newUuid(), "Ink", "", "", ""};
    GrowthAction action;
    const QSCore::Date now{800'000'000};

    SendFixture()
    {
        EXPECT_TRUE(products.save(product));
        action.id = QSCore::newUuid();
        action.productID = product.id;
        action.title = "Record a clip";
        action.history = QList<ActionEvent>{{QSCore::newUuid(), QSCore::Date{1}, "Rescheduled", std::nullopt}};
        EXPECT_TRUE(actions.save(action));
    }

    // The handoff path is named by the action id, relative to the companion folder.
    QString handoffFile() const { return "Inbox/" + QSCore::uuidText(action.id) + ".json"; }
};

} // namespace

TEST(TessarynSendCommand, RemembersTheChosenProductHandsOverAndRecordsIt)
{
    SendFixture f;
    const TessarynProduct target{QSCore::newUuid(), "Ink in Tessaryn"};
    GrowthAction shown = f.action;
    shown.title = "An older copy of the action";

    // An out-of-date copy of the action is passed; the stored action with the same id is the one
    // updated.
    const auto outcome = TessarynSendCommand::run(f.products, f.actions, f.handoffs, shown, f.product, target, f.now);
    EXPECT_EQ(outcome.kind, TessarynSendCommand::Outcome::Kind::sent);
    // The target id differs from the product's id, so it is saved as tessarynID.
    EXPECT_EQ(f.products.products()[0].tessarynID, target.id);
    EXPECT_FALSE(f.companion.read(f.handoffFile()).isEmpty());

    const GrowthAction& stored = f.actions.actions()[0];
    EXPECT_EQ(stored.title, QString("Record a clip")); // the stored action is the one updated
    EXPECT_EQ(stored.tessarynSentAt, f.now);
    ASSERT_EQ(stored.history->size(), 2);
    EXPECT_EQ(stored.history->last().kind, QString("Sent to Tessaryn"));
    EXPECT_EQ(stored.history->last().date, f.now);
    EXPECT_EQ(stored.history->last().publishedURL, std::nullopt);
}

TEST(TessarynSendCommand, AnImportedProductSavesNothing)
{
    SendFixture f;
    // The target id equals the product's own id, so no product save is needed.
    QFile::remove(f.products.file()); // any save would recreate the file
    const auto outcome = TessarynSendCommand::run(f.products, f.actions, f.handoffs, f.action, f.product,
                                                  {f.product.id, "Ink"}, f.now);
    EXPECT_EQ(outcome.kind, TessarynSendCommand::Outcome::Kind::sent);
    EXPECT_FALSE(QFileInfo::exists(f.products.file()));
}

TEST(TessarynSendCommand, AFailedHandoffKeepsTheActionAsItWas)
{
    SendFixture f;
    // A file named Inbox blocks the inbox folder, so the handoff cannot be written. The message
    // adds a detail after its fixed first sentence.
    f.companion.write("Inbox", "not a folder");
    const auto outcome = TessarynSendCommand::run(f.products, f.actions, f.handoffs, f.action, f.product,
                                                  {f.product.id, "Ink"}, f.now);
    EXPECT_EQ(outcome.kind, TessarynSendCommand::Outcome::Kind::notSent);
    EXPECT_TRUE(outcome.errorMessage.startsWith("The action could not be sent to Tessaryn. "));
    EXPECT_GT(outcome.errorMessage.size(), QString("The action could not be sent to Tessaryn. ").size());
    EXPECT_EQ(f.actions.actions()[0], f.action);
}

TEST(TessarynSendCommand, AFailedProductSaveSendsNothing)
{
    SendFixture f;
    QFile::remove(f.products.file());
    // A folder at the store's file path makes the save fail. The absent handoff file shows that
    // the product is saved before any handoff is written.
    ASSERT_TRUE(QDir().mkpath(f.products.file())); // a folder where the file must be written
    const auto outcome = TessarynSendCommand::run(f.products, f.actions, f.handoffs, f.action, f.product,
                                                  {QSCore::newUuid(), "Other"}, f.now);
    EXPECT_EQ(outcome.kind, TessarynSendCommand::Outcome::Kind::productNotSaved);
    EXPECT_TRUE(f.products.errorMessage().has_value());
    EXPECT_FALSE(QFileInfo::exists(f.companion.path(f.handoffFile())));
    EXPECT_EQ(f.actions.actions()[0], f.action);
}
