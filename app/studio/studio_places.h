#pragma once

#include <QString>

namespace Quillstar {

// Where the studio reads and writes files. Tests point every one of them at
// a temporary folder.
struct StudioPlaces {
    QString pictureFolder;     // the post pictures, "PostImages" in the data folder
    QString companionDatabase; // the companion app's database; its pictures lie beside it
    QString shareRoot;         // a folder of this user's only, under which shared exports are made

    // The data folder's pictures, the companion's database and the user's
    // runtime folder, or the cache folder where there is none.
    static StudioPlaces standard();

    bool operator==(const StudioPlaces&) const = default;
};

} // namespace Quillstar
