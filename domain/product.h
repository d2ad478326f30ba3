#pragma once

#include "core/date.h"
#include "core/json_codec.h"

#include <QString>
#include <QUuid>

namespace QSCore {

// The shared library's own record of a product, apart from the application's.
struct Product {
    QUuid id;
    QString name;
    QString summary;
    bool isSample = false;
    Date createdAt;

    bool operator==(const Product&) const = default;
    static constexpr const char* jsonName = "Product";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("name", r.name);
        f("summary", r.summary);
        f("isSample", r.isSample);
        f("createdAt", r.createdAt);
    }
};

} // namespace QSCore
