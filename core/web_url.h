#pragma once

#include <QString>
#include <optional>

namespace QSCore {

// A cited link as a web address: the text, exactly as stored, when it parses,
// its scheme is http or https in any letter case and it has a host; nothing
// otherwise. Unlike the usable-link test it accepts a user name or password,
// because records keep and cite such links as the source gave them.
std::optional<QString> webURL(QStringView text);

// The host of a link of any scheme, lower-cased and without one leading
// "www."; nothing when the text does not parse or has no host.
std::optional<QString> comparableHost(QStringView text);

} // namespace QSCore
