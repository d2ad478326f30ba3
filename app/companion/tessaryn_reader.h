#pragma once

#include "companion/tessaryn_handoff_status.h"
#include "companion/tessaryn_product.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

namespace Quillstar {

// What the companion's database and inbox say. Readers never fail: whatever
// cannot be read is left out.
namespace TessarynReader {

// The external ids of recommendations filed from our hand-offs start with this.
inline constexpr auto externalIDPrefix = "quillstar:";

// The companion's products that are not samples and whose id is a 16-byte
// value, by name regardless of ASCII letter case.
QList<TessarynProduct> products(const QString& databaseFile);

// The status of every handed-over action the companion knows of: its
// recommendation in the database, else a file of the action in the inbox.
QHash<QUuid, TessarynHandoffStatus> statuses(const QString& databaseFile, const QString& inboxFolder);

} // namespace TessarynReader

} // namespace Quillstar
