#pragma once

#include "core/date.h"
#include "core/json_codec.h"

#include <QString>
#include <QStringList>
#include <QUuid>
#include <utility>

namespace QSCore {

// Who wrote a profile version.
enum class ProfileSource { ai, owner };

// The editable content of a product profile, kept as typed.
struct ProfileDraft {
    QString positioning;
    QStringList features;
    QStringList keyJourneys;

    // Positioning trimmed; entries trimmed, the empty ones left out, order kept.
    ProfileDraft trimmed() const;

    bool operator==(const ProfileDraft&) const = default;
    static constexpr const char* jsonName = "ProfileDraft";
    static void fields(auto& f, auto& r)
    {
        f("positioning", r.positioning);
        f("features", r.features);
        f("keyJourneys", r.keyJourneys);
    }
};

// One stored version of a product's profile.
struct ProductProfile {
    QUuid id;
    QUuid productID;
    qint64 version = 0;
    QString positioning;
    QStringList features;
    QStringList keyJourneys;
    ProfileSource source = ProfileSource::owner;
    Date createdAt;

    // A version whose three texts are the draft's, unchanged.
    static ProductProfile fromDraft(const QUuid& id, const QUuid& productID, qint64 version,
                                    const ProfileDraft& draft, ProfileSource source, Date createdAt);
    ProfileDraft draft() const { return {positioning, features, keyJourneys}; }

    bool operator==(const ProductProfile&) const = default;
    static constexpr const char* jsonName = "ProductProfile";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("productID", r.productID);
        f("version", r.version);
        f("positioning", r.positioning);
        f("features", r.features);
        f("keyJourneys", r.keyJourneys);
        f("source", r.source);
        f("createdAt", r.createdAt);
    }
};

// What a save of a drafted goal and profile kept of the owner's work.
struct DraftSaveOutcome {
    bool keptConfirmedGoal = false;
    bool keptOwnerProfile = false;

    bool operator==(const DraftSaveOutcome&) const = default;
};

} // namespace QSCore

template <>
struct QSCore::Json::EnumText<QSCore::ProfileSource> {
    static constexpr std::pair<QSCore::ProfileSource, const char*> items[] = {
        {QSCore::ProfileSource::ai, "ai"},
        {QSCore::ProfileSource::owner, "owner"},
    };
};
