/*
 * Writes a large benchmark data folder through the project's own stores. fill first saves
 * productCount products, then writes pictureCount files into the pictures subfolder, each named by
 * a fresh uuid plus the extension. It then builds actionCount actions, assigned round-robin over
 * the products. Every postEvery-th action gets a post whose slides name the pictures in turn. Each
 * post is built as JSON and read into the action through the JSON codec, and all actions are
 * written in one addPlan call.
 */
#pragma once

// The data folder the work export and restore benchmarks share: 20 products,
// 10,000 actions, a post on every tenth with three slides, and 200 pictures
// that the posts refer to in turn.

#include "work_export/work_pictures.h"

#include "core/json_codec.h"
#include "core/uuid.h"
#include "data/action_store.h"
#include "data/product_store.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <functional>

namespace Quillstar::LargeWorkFolder {

inline constexpr int productCount = 20;
inline constexpr int actionCount = 10'000;
inline constexpr int postEvery = 10;
inline constexpr int pictureCount = 200;

inline Product product(int i)
{
    Product p;
    p.id = QSCore::newUuid();
    p.name = QStringLiteral("Product %1").arg(i);
    p.website = QStringLiteral("https://example.com/%1").arg(i);
    p.audience = QStringLiteral("indie makers");
    p.goal = QStringLiteral("100 signups in 90 days");
    return p;
}

inline GrowthAction action(const QUuid& productID, int i)
{
    GrowthAction a;
    a.id = QSCore::newUuid();
    a.productID = productID;
    a.title = QStringLiteral("Share the launch story in community %1").arg(i);
    a.channel = QStringLiteral("Community forum");
    a.notes = QStringLiteral("Lead with the problem, not the product. Reply to every comment in the first hour.");
    a.createdAt = QSCore::Date{700000000.0 + i};
    a.priority = 1 + i % 3;
    a.week = 1 + i % 4;
    return a;
}

inline QJsonObject slide(const QString& picture)
{
    return QJsonObject{
        {"id", QSCore::uuidText(QSCore::newUuid())},
        {"headline", "Stop guessing what your users want"},
        {"body", "Three questions that tell you more than a survey ever will."},
        {"layout", "auto"},
        {"textPosition", "bottom"},
        {"focusX", 0.5},
        {"focusY", 0.5},
        {"zoom", 1},
        {"image", QJsonObject{{"source", "file"}, {"fileName", picture}}},
    };
}

// Fills `folder` with the stores and pictures above; picture `i` holds
// `picture(i)` and its name ends in `extension` (".png").
inline void fill(const QDir& folder, const std::function<QByteArray(int)>& picture, const QString& extension)
{
    QList<QUuid> products;
    ProductStore productStore(folder.filePath(QString::fromLatin1(ProductStore::fileName)));
    for (int i = 0; i < productCount; ++i) {
        const Product p = product(i);
        productStore.save(p);
        products.append(p.id);
    }

    QStringList pictures;
    const QString pictureFolder = folder.filePath(QString::fromLatin1(WorkPictures::folderName));
    // Creates the pictures folder, and any missing parents, before the first file is written into
    // it.
    QDir().mkpath(pictureFolder);
    for (int i = 0; i < pictureCount; ++i) {
        const QString name = QSCore::uuidText(QSCore::newUuid()) + extension;
        QFile file(QDir(pictureFolder).filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(picture(i));
        pictures.append(name);
    }

    QList<GrowthAction> actions;
    actions.reserve(actionCount);
    for (int i = 0; i < actionCount; ++i) {
        // Action i belongs to product i mod 20.
        GrowthAction a = action(products[i % productCount], i);
        if (i % postEvery == 0) {
            // One post per ten actions gives 1,000 posts, and the picture index wraps every 200
            // posts. For example, i = 10 gives p = 1: the hook and call to action use picture 1,
            // and the slides use pictures 2 and 3.
            const int p = (i / postEvery) % pictureCount;
            const QJsonObject post{
                {"id", QSCore::uuidText(QSCore::newUuid())},
                {"hook", slide(pictures[p])},
                {"slides", QJsonArray{slide(pictures[(p + 1) % pictureCount]), slide(pictures[(p + 2) % pictureCount])}},
                {"callToAction", slide(pictures[p])},
                {"caption", "Launching this week. What would you ask first?"},
            };
            // emplace puts an empty post in the action, and the codec fills it from the JSON
            // object.
            QSCore::Json::read(post, a.post.emplace());
        }
        actions.append(a);
    }
    ActionStore(folder.filePath(QString::fromLatin1(ActionStore::fileName))).addPlan(actions);
}

} // namespace Quillstar::LargeWorkFolder
