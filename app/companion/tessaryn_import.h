#pragma once

#include "companion/tessaryn_import_error.h"
#include "data/product.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>
#include <variant>

namespace Quillstar {

class ProductStore;

// Where the companion application Tessaryn keeps its things, and the import
// of its products. Its database is only ever read.
namespace TessarynImport {

inline constexpr auto folderOverrideVariable = "QSX_TESSARYN_DIR";
inline constexpr auto databaseName = "tessaryn.sqlite";
inline constexpr auto inboxName = "Inbox";
inline constexpr auto screensName = "Screens";
inline constexpr auto iconName = "icon";
inline constexpr qint64 maxIconBytes = 5'000'000;

// The companion's folder, worked out afresh on every call: the folder
// override when it is set and not empty, else "Tessaryn" in the user's data
// folder. Never created here.
QString folder();
// Whether the folder override decides the folder.
bool hasFolderOverride();
// `tessaryn.sqlite` in the folder.
QString databaseFile(const QString& folder = TessarynImport::folder());
// `Inbox` in the folder.
QString inboxFolder(const QString& folder = TessarynImport::folder());
// The pictures of one product: `Screens/<id>` in the folder, the id written
// as 36 upper-case characters.
QString productFolder(const QString& folder, const QUuid& productID);

// The product icon `Screens/<id>/icon` as a PNG thumbnail; nothing when the
// file is missing, not a regular file, above 5,000,000 bytes or no picture.
std::optional<QByteArray> icon(const QString& folder, const QUuid& productID);

using ReadResult = std::variant<QList<Product>, TessarynImportError>;

// The companion's products that are not samples, by name regardless of case,
// each with the goal and profile condensed into its context and with its icon.
// One unreadable row fails the whole read.
ReadResult read(const QString& databaseFile);

// The existing product with its gaps filled from the imported one.
Product fillingMissing(const Product& existing, const Product& imported);

// The companion's product with the id, read as `read` reads them; nothing
// when it has none or its database cannot be read. Safe off the main thread.
std::optional<Product> readProduct(const QUuid& id, const QString& databaseFile);

// What the product editor does each time it is shown, once the companion's
// product of the same id was looked up: fills the edited product's gaps from
// it when there is one, then puts a suggested goal into an empty growth goal.
// True when the goal was filled that way, which the editor tells the user.
bool fillIn(Product& edited, const std::optional<Product>& companion);

// Gives every stored product without an icon the companion's icon for it,
// saving each through the store; stops at the first failed save (the store's
// error says why) and does nothing while the store cannot save.
void importMissingIcons(ProductStore& store, const QString& folder = TessarynImport::folder());

} // namespace TessarynImport

} // namespace Quillstar
