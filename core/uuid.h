#pragma once

#include <QString>
#include <QUuid>
#include <optional>

namespace QSCore {

// Identifiers are written as 36 upper-case characters and read strictly:
// 8-4-4-4-12 hexadecimal digits with hyphens, in either case, nothing else.
std::optional<QUuid> parseUuid(QStringView text);
QString uuidText(const QUuid& id);
QUuid newUuid();

} // namespace QSCore
