#pragma once

#include <QString>
#include <optional>

namespace Quillstar {

// The application's information list: values fixed when it is built.
struct InfoList {
    QString bundleIdentifier;
    QString version;
    // The build number, counted apart from the version; empty when unknown.
    QString build;
    // Present only in development builds; its value may be empty.
    std::optional<QString> developmentDataDirectory;
    QString updateFeedURL;
    QString updatePublicKey;
    QString feedbackHost;
    QString supportEmail;

    // The running application's list.
    static const InfoList& main();
    // Replaces the running application's list (tests run with lists of their own).
    static void setMain(const InfoList& list);
    // The list this build was made with.
    static InfoList built();
};

} // namespace Quillstar
