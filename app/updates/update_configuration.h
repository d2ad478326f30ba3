#pragma once

#include "data/info_list.h"

#include <QByteArray>
#include <QUrl>
#include <optional>

namespace Quillstar {

// Where updates come from and who signs them, from the information list.
struct UpdateConfiguration {
    QUrl feedURL;
    QByteArray publicKey; // Ed25519, 32 bytes

    // Both settings usable: the feed an address with the scheme "https"
    // (exactly) and a host, the key standard base64 of 32 bytes. Nothing
    // otherwise, so updates stay off.
    static std::optional<UpdateConfiguration> from(const InfoList& list);

    bool operator==(const UpdateConfiguration&) const = default;
};

} // namespace Quillstar
