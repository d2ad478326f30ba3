#include "data/app_data.h"
#include "data/info_list.h"
#include "data/product_store.h"
#include "data/user_defaults.h"

#include "core/uuid.h"
#include "store_test_support.h"

#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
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

namespace {

int modeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

} // namespace

TEST(AppData, MissingFoldersAreMadeForTheUserAlone)
{
    DataFolder home;
    ASSERT_TRUE(QDir().mkpath(home.path("existing")));
    ASSERT_TRUE(QFile::setPermissions(home.path("existing"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                                 QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    const mode_t savedMask = ::umask(022); // the usual mask, which alone would give 0755

    // The data folder with ~/.local and ~/.local/share missing, through a store's first write.
    WithInfoList list(home.path("existing/.local/share/Quillstar"));
    ProductStore store;
    EXPECT_TRUE(store.save(Product{QSCore::newUuid(), "Ink", "", "", ""}));
    // The configuration folder with ~/.config missing, through the settings' first write.
    UserDefaults defaults(home.path("existing/.config/Quillstar/com.quillstar.app.json"));
    defaults.set("key", QString("value"));
    ::umask(savedMask);

    for (const char* made : {"existing/.local", "existing/.local/share", "existing/.local/share/Quillstar", "existing/.config",
                             "existing/.config/Quillstar"})
        EXPECT_EQ(modeOf(home.path(made)), 0700) << made;
    EXPECT_EQ(modeOf(home.path("existing")), 0755); // what was there stays as it was
    EXPECT_TRUE(QFileInfo::exists(home.path("existing/.config/Quillstar/com.quillstar.app.json")));

    // A file where a folder should be is a failure with the platform's reason.
    home.write("file", "x");
    EXPECT_EQ(AppData::createFolder(home.path("file/sub")), QString::fromLocal8Bit(std::strerror(ENOTDIR)));
    EXPECT_FALSE(AppData::createFolder(home.path("existing")));
}
