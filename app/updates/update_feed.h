#pragma once

#include "update_error.h"
#include "update_item.h"

#include <QByteArray>
#include <QList>
#include <variant>

namespace Quillstar {

// The update feed: an RSS appcast in the form that Sparkle-style update
// tools publish, one <item> per release:
//
//   <item>
//     <title>Quillstar 2.1</title>
//     <sparkle:version>2.1</sparkle:version>
//     <sparkle:shortVersionString>2.1</sparkle:shortVersionString>
//     <enclosure url="https://…" length="…" sparkle:edSignature="…" sparkle:os="linux"/>
//   </item>
namespace UpdateFeed {

// The releases the feed offers to this system. Items that could never be
// installed safely (no https download, no well-formed signature) or that are
// meant for another system are left out; a document that is not an appcast
// is an error.
std::variant<QList<UpdateItem>, UpdateError> parse(const QByteArray& document);

// The newest release whose version is above `currentVersion`; of equal
// versions the first listed.
std::optional<UpdateItem> newest(const QList<UpdateItem>& items, const QString& currentVersion);

// Orders dotted versions: numeric parts as numbers (of any length), other
// parts as text, a missing part as "0". Negative, zero or positive.
int compareVersions(QStringView a, QStringView b);

} // namespace UpdateFeed

} // namespace Quillstar
