#include "secret_store.h"

namespace QSAgents {

SecretStore::~SecretStore() = default;

} // namespace QSAgents
