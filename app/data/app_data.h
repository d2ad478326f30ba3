#pragma once

#include <QString>

namespace Quillstar {

// Where the user's work lives.
namespace AppData {

// The data folder, worked out afresh on every call: the development data
// folder of the information list when it is a non-empty text, otherwise
// "Quillstar" in the user's data folder. Never creates the folder.
QString directory();

} // namespace AppData

} // namespace Quillstar
