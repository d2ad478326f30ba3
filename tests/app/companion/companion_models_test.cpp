#include "companion/import_sheet_model.h"
#include "companion/tessaryn_ai_import_model.h"
#include "companion/tessaryn_handoff_store.h"
#include "companion/tessaryn_send_sheet_model.h"
#include "companion/tessaryn_status_line_model.h"

#include "companion_fixture.h"
#include "core/uuid.h"
#include "fake_handoff_clock.h"

#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

struct SheetFixture {
    CompanionFolder companion;
    ScopedEnvironment noApplications{"XDG_DATA_DIRS", companion.path("no-data-dirs")};
    ScopedEnvironment noHome{"XDG_DATA_HOME", companion.path("no-data-home")};
    TessarynHandoffStore handoffs{std::make_shared<FakeHandoffClock>()};
    GrowthAction action;
    Product product{QSCore::newUuid(), " ink ", "", "", ""};
};

} // namespace

TEST(TessarynSendSheetModel, ACounterpartIsFixedAndSendableAtOnce)
{
    SheetFixture f;
    const QUuid remembered = QSCore::newUuid();
    f.companion.addProduct(remembered, "Ink (work)");
    f.companion.addProduct(QSCore::newUuid(), "Ink");
    f.product.tessarynID = remembered;
    TessarynSendSheetModel sheet(f.action, f.product, f.handoffs);
    sheet.shown();
    EXPECT_FALSE(sheet.showsTeaser());
    EXPECT_EQ(sheet.productSection(), TessarynSendSheetModel::ProductSection::matched);
    EXPECT_EQ(sheet.chosen(), (TessarynProduct{remembered, "Ink (work)"}));
    sheet.setChoice(QSCore::newUuid()); // a match wins over any pick
    EXPECT_EQ(sheet.chosen()->id, remembered);
}

TEST(TessarynSendSheetModel, ThePickerOpensOnTheOneProductOfTheSameName)
{
    SheetFixture f;
    const QUuid ink = QSCore::newUuid();
    TessarynSendSheetModel sheet(f.action, f.product, f.handoffs);
    sheet.shown();
    EXPECT_EQ(sheet.productSection(), TessarynSendSheetModel::ProductSection::noProducts);
    EXPECT_FALSE(sheet.canSend());
    EXPECT_EQ(sheet.noProductsText(), QString("Tessaryn has no products yet. Add  ink  in Tessaryn first, then send this again."));

    f.companion.addProduct(ink, "INK");
    f.companion.addProduct(QSCore::newUuid(), "Quill");
    sheet.shown(); // showing the sheet reads the companion again
    EXPECT_EQ(sheet.productSection(), TessarynSendSheetModel::ProductSection::picker);
    EXPECT_EQ(sheet.choice(), ink);
    EXPECT_TRUE(sheet.canSend());

    f.companion.addProduct(QSCore::newUuid(), "Ink");
    sheet.shown();
    EXPECT_EQ(sheet.choice(), std::nullopt); // two equal names: no proposal
    EXPECT_FALSE(sheet.canSend());
    sheet.setChoice(ink);
    EXPECT_EQ(sheet.chosen(), (TessarynProduct{ink, "INK"}));
}

TEST(TessarynSendSheetModel, WithoutTheCompanionTheTeaserShows)
{
    SheetFixture f;
    QFile::remove(f.companion.database());
    f.action.title = "Record a clip";
    TessarynSendSheetModel sheet(f.action, f.product, f.handoffs);
    sheet.shown();
    EXPECT_TRUE(sheet.showsTeaser());
    EXPECT_EQ(sheet.quotedTitle(), QString("\u201cRecord a clip\u201d"));
}

TEST(TessarynStatusLineModel, SymbolsWarningAndButtonByStatus)
{
    for (const TessarynHandoffStatus status : allTessarynHandoffStatuses) {
        const TessarynStatusLineModel installed{status, true};
        const TessarynStatusLineModel missing{status, false};
        EXPECT_FALSE(installed.symbol().isEmpty());
        EXPECT_FALSE(installed.text().isEmpty());
        const bool unmatched = status == TessarynHandoffStatus::unmatched;
        EXPECT_EQ(installed.isWarning(), unmatched);
        EXPECT_EQ(installed.button(), unmatched ? TessarynStatusLineModel::Button::chooseProduct
                                                : TessarynStatusLineModel::Button::openTessaryn);
        EXPECT_EQ(missing.button(), unmatched ? TessarynStatusLineModel::Button::chooseProduct
                                              : TessarynStatusLineModel::Button::none);
    }
    EXPECT_EQ((TessarynStatusLineModel{TessarynHandoffStatus::briefReady, true}.symbol()), QString("checkmark.circle"));
    EXPECT_EQ((TessarynStatusLineModel{TessarynHandoffStatus::waiting, true}.text()), QString("Waiting for Tessaryn to open"));
}

TEST(ImportSheetModel, AddedProductsCanNeverBeChosenAndOrderIsTheCandidates)
{
    QList<Product> candidates;
    for (const char* name : {"A", "B", "C", "D"})
        candidates.append(Product{QSCore::newUuid(), name, "", "", ""});
    ImportSheetModel sheet(candidates, {candidates[1].id});
    EXPECT_EQ(sheet.countText(), QString("3 selected"));
    EXPECT_FALSE(sheet.canSelectAll());
    EXPECT_TRUE(sheet.isAlreadyAdded(candidates[1].id));

    sheet.deselectAll();
    EXPECT_FALSE(sheet.canImport());
    EXPECT_FALSE(sheet.canDeselectAll());
    sheet.setSelected(candidates[2].id, true);
    sheet.setSelected(candidates[0].id, true);
    sheet.setSelected(candidates[1].id, true); // already added: stays unticked
    EXPECT_EQ(sheet.chosen(), (QList<Product>{candidates[0], candidates[2]}));

    sheet.selectAll();
    EXPECT_EQ(sheet.chosen(), (QList<Product>{candidates[0], candidates[2], candidates[3]}));
    EXPECT_FALSE(sheet.canSelectAll());

    ImportSheetModel allAdded(candidates, {candidates[0].id, candidates[1].id, candidates[2].id, candidates[3].id});
    EXPECT_EQ(allAdded.countText(), QString("0 selected"));
    EXPECT_FALSE(allAdded.canSelectAll());
    EXPECT_FALSE(allAdded.canDeselectAll());
    EXPECT_FALSE(allAdded.canImport());
}

TEST(TessarynAIImportModel, RowsChoicesAndResultLine)
{
    const auto item = [](QSCore::AIProvider provider, QSCore::ConnectionMode mode, bool enabled, const QString& model) {
        return ImportedAIConnection{QSCore::AIConnection::forKey({provider, mode}, enabled, model, "", {}, {}, {})};
    };
    const QList<ImportedAIConnection> items = {
        item(QSCore::AIProvider::anthropic, QSCore::ConnectionMode::apiKey, true, ""),
        item(QSCore::AIProvider::anthropic, QSCore::ConnectionMode::plan, false, "opus"),
        item(QSCore::AIProvider::openAI, QSCore::ConnectionMode::apiKey, true, "gpt-5"),
    };
    TessarynAIImportModel sheet(items);
    EXPECT_TRUE(sheet.copyKeys());
    EXPECT_EQ(TessarynAIImportModel::rowTitle(items[0]), QString("Claude API"));
    EXPECT_EQ(TessarynAIImportModel::rowDetail(items[0]), QString("Default model \u00b7 Enabled in Tessaryn"));
    EXPECT_EQ(TessarynAIImportModel::rowDetail(items[1]), QString("opus \u00b7 Disabled in Tessaryn"));

    for (const auto& i : items)
        sheet.setSelected(i.id(), false);
    EXPECT_FALSE(sheet.canImport());
    sheet.setSelected(items[2].id(), true);
    sheet.setSelected(items[0].id(), true);
    EXPECT_EQ(sheet.chosen(), (QList<ImportedAIConnection>{items[0], items[2]}));
    EXPECT_FALSE(TessarynAIImportModel({}).canImport());

    EXPECT_EQ(TessarynAIImportModel::resultLine({}), QString("AI settings imported. Existing settings and keys were kept."));
    EXPECT_EQ(TessarynAIImportModel::resultLine({"Claude API: no saved key found.", "Gemini API: no saved key found."}),
              QString("Settings imported. Claude API: no saved key found. Gemini API: no saved key found."));
}
