#include "data/app_data.h"
#include "data/info_list.h"
#include "data/product_store.h"

#include "core/uuid.h"
#include "store_test_support.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

// Runs a test with the development data folder set as given, restoring the list after.
class WithInfoList {
public:
    explicit WithInfoList(std::optional<QString> developmentDataDirectory) : m_saved(InfoList::main())
    {
        InfoList list = m_saved;
        list.developmentDataDirectory = std::move(developmentDataDirectory);
        InfoList::setMain(list);
    }
    ~WithInfoList() { InfoList::setMain(m_saved); }

private:
    InfoList m_saved;
};

QString defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Quillstar";
}

} // namespace

TEST(AppData, DefaultFolderUnlessADevelopmentFolderIsNamed)
{
    {
        WithInfoList list(std::nullopt);
        EXPECT_EQ(AppData::directory(), defaultFolder());
    }
    {
        WithInfoList list{QString()};
        EXPECT_EQ(AppData::directory(), defaultFolder());
    }
    {
        WithInfoList list(QString(" ~/dev data "));
        EXPECT_EQ(AppData::directory(), QString(" ~/dev data "));
    }
}

TEST(AppData, StoresUseTheFolderAndCreateItOnFirstWrite)
{
    DataFolder folder;
    WithInfoList list(folder.path("a/b/Quillstar Dev"));
    ProductStore store;
    EXPECT_EQ(store.file(), folder.path("a/b/Quillstar Dev/products.json"));
    ASSERT_TRUE(store.save(Product{QSCore::newUuid(), "Ink", "", "", ""}));
    EXPECT_TRUE(QFileInfo::exists(folder.path("a/b/Quillstar Dev/products.json")));
}
