#pragma once

#include "core/json_codec.h"

#include <QString>
#include <utility>

namespace QSCore {

// The two identifiers of the user's App Store Connect API key, kept apart
// from its private key. A single record: made with id 1.
struct AppStoreConnectSettings {
    qint64 id = 1;
    QString issuerID;
    QString keyID;

    static AppStoreConnectSettings make(QString issuerID, QString keyID)
    {
        return {1, std::move(issuerID), std::move(keyID)};
    }

    bool operator==(const AppStoreConnectSettings&) const = default;
    static constexpr const char* jsonName = "AppStoreConnectSettings";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("issuerID", r.issuerID);
        f("keyID", r.keyID);
    }
};

} // namespace QSCore
