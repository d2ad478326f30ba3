#include "provider_constructors.h"

namespace Quillstar {

ProviderConstructors ProviderConstructors::installed()
{
    // Each provider library of the build adds its constructor here, for example
    //     constructors.anthropicAPI = [](const QSCore::AIConnection& connection, const QString& key) {
    //         return std::make_shared<AnthropicAPIProvider>(connection, key, defaultAPITransport());
    //     };
    ProviderConstructors constructors;
    return constructors;
}

} // namespace Quillstar
