#pragma once

#include "data/social_post.h"
#include "social_platform.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace Quillstar {

// The local provenance record of one platform export, "manifest.json": which
// post and which version of it made the files, who made each text and
// picture, and fingerprints of what the post rests on. Not signed; nothing
// reads it back.
namespace PostProvenance {

inline constexpr const char* credentialsNote
    = "Local traceability only. Rendering re-encodes pictures; source credentials and text marking are not preserved "
      "or signed.";

// The manifest's bytes: pretty-printed, keys sorted. `outputHashes` are the
// fingerprints of the written image or PDF files, in file order. Throws
// QSCore::Json::EncodeError when the post cannot be encoded.
QByteArray manifest(const SocialPost& post, const SocialPlatform& platform, const QList<QString>& outputHashes);

// SHA-256 as 64 lower-case hexadecimal digits.
QString digest(const QByteArray& bytes);

} // namespace PostProvenance

} // namespace Quillstar
