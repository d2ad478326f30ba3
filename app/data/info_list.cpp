/*
 * Fills the information list from values compiled into the build and keeps one process-wide copy,
 * which `main()` reads and `setMain()` replaces.
 */
#include "info_list.h"

#include "build_info.h"

namespace Quillstar {

namespace {

InfoList& current()
{
    // A function-local static, built from the compiled values on first use.
    static InfoList list = InfoList::built();
    return list;
}

} // namespace

InfoList InfoList::built()
{
    InfoList list;
    list.bundleIdentifier = QStringLiteral(QUILLSTAR_BUNDLE_IDENTIFIER);
    list.version = QStringLiteral(QUILLSTAR_VERSION);
    list.build = QString::fromUtf8(QUILLSTAR_BUILD_NUMBER);
    // Only development builds set the folder; otherwise it stays absent and `AppData::directory()`
    // uses the user's data folder.
    if (QUILLSTAR_DEVELOPMENT)
        list.developmentDataDirectory = QString::fromUtf8(QUILLSTAR_DEVELOPMENT_DATA_DIRECTORY);
    list.updateFeedURL = QString::fromUtf8(QUILLSTAR_UPDATE_FEED_URL);
    list.updatePublicKey = QString::fromUtf8(QUILLSTAR_UPDATE_PUBLIC_KEY);
    list.feedbackHost = QString::fromUtf8(QUILLSTAR_FEEDBACK_HOST);
    list.supportEmail = QString::fromUtf8(QUILLSTAR_SUPPORT_EMAIL);
    return list;
}

const InfoList& InfoList::main()
{
    return current();
}

void InfoList::setMain(const InfoList& list)
{
    // Overwrites the shared copy, so references taken earlier from `main()` see the new values.
    current() = list;
}

} // namespace Quillstar
