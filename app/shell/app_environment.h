#pragma once

namespace Quillstar {

class ActionStore;
class ProductStore;
class Router;
class Updates;

// The application's shared objects as every window and view reaches them:
// the very same instances everywhere, owned by the application object.
// A store that joins the application gets a member here, in start-up order.
struct AppEnvironment {
    ProductStore* store = nullptr;
    ActionStore* actions = nullptr;
    Router* router = nullptr;
    Updates* updates = nullptr;
};

} // namespace Quillstar
