// The store files of a large data folder, written and read by the project's
// own stores, one step per run so that bench/store_bench.py can time each
// step and read its peak memory in the same run as Python's json module.
//
//   bench_store_files generate <folder> <actions>   200 products; actions with
//                                                   an eight-slide post every fifth
//   bench_store_files load <actions.json>           prints the load time in ms
//   bench_store_files save <actions.json>           prints the time of one change in ms
//                                                   (the whole file rewritten and synced)

#include "core/uuid.h"
#include "data/action_store.h"
#include "data/product_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>
#include <cstring>

using namespace Quillstar;

namespace {

constexpr int productCount = 200;
constexpr int postEvery = 5;
constexpr int slidesPerPost = 8;

// The slide's rank is index + 1. Its image is a file reference under a fresh uuid name, so no two
// slides share a picture.
PostSlide slide(int index)
{
    PostSlide s;
    s.headline = QStringLiteral("Stop guessing what your users want, part %1").arg(index);
    s.body = QStringLiteral("Three questions that tell you more than a survey ever will \u2014 and one you should never ask.");
    s.image = PostImage{PostImage::Source::file, QSCore::uuidText(QSCore::newUuid()) + QStringLiteral(".png"), std::nullopt, std::nullopt};
    s.rank = index + 1;
    s.imageIdea = QStringLiteral("A notebook with three questions circled in red");
    return s;
}

// A hook (slide 0), slides 1 to 8, and a call to action (slide 9): ten slides ranked 1 to 10.
SocialPost post()
{
    SocialPost p;
    p.hook = slide(0);
    for (int i = 1; i <= slidesPerPost; ++i)
        p.slides.append(slide(i));
    p.callToAction = slide(slidesPerPost + 1);
    p.caption = QStringLiteral("We launched today. Here is what three months of talking to users taught us. #buildinpublic");
    p.captions.insert(QStringLiteral("linkedin"), QStringLiteral("What three months of user interviews taught our small team."));
    p.platformIDs = {QStringLiteral("x"), QStringLiteral("linkedin"), QStringLiteral("instagram")};
    p.evidence = {QStringLiteral("42 interviews"), QStringLiteral("3 pivots")};
    p.angle = QStringLiteral("Behind the scenes");
    return p;
}

// Returns the process exit code: 0 when both stores were written, 1 otherwise.
int generate(const QString& folder, int actionCount)
{
    QList<QUuid> products;
    ProductStore productStore(QDir(folder).filePath(QString::fromLatin1(ProductStore::fileName)));
    QList<Product> all;
    for (int i = 0; i < productCount; ++i) {
        Product p;
        p.id = QSCore::newUuid();
        p.name = QStringLiteral("Product %1").arg(i);
        p.website = QStringLiteral("https://example.com/%1").arg(i);
        p.audience = QStringLiteral("indie makers who sell software on their own");
        p.goal = QStringLiteral("100 paying customers in 90 days");
        p.details = QStringLiteral("A small tool that does one thing well.");
        all.append(p);
        products.append(p.id);
    }
    // If fewer than 200 products are imported, generation fails before any action is written.
    if (productStore.importProducts(all) != productCount)
        return 1;

    QList<GrowthAction> actions;
    actions.reserve(actionCount);
    for (int i = 0; i < actionCount; ++i) {
        // Products are assigned round-robin over the 200. createdAt values are one second apart
        // and keep a fractional part.
        GrowthAction a{QSCore::newUuid(), products[i % productCount],
                       QStringLiteral("Share the launch story in community %1").arg(i), QStringLiteral("Indie Hackers"),
                       QStringLiteral("Makers there ask for build stories; reply to comments within a day."), i % 3 == 0,
                       QSCore::Date{757382400.123456 + i}};
        a.priority = 1 + i % 3;
        a.week = 1 + i % 4;
        a.draft = QStringLiteral("I built this because the tools I tried were slow. Here is what I learned.");
        a.sourceURL = QStringLiteral("https://www.indiehackers.com/group/launch");
        // Every third action is complete, with a completedAt and one history event at that same
        // time.
        if (a.isComplete) {
            a.completedAt = QSCore::Date{757400000.5 + i};
            a.history = QList<ActionEvent>{{QSCore::newUuid(), *a.completedAt, QStringLiteral("Completed"), std::nullopt}};
        }
        // Every fifth action carries a post; 1,000 actions give 200 posts. i = 0 is both complete
        // and posted.
        if (i % postEvery == 0)
            a.post = post();
        actions.append(std::move(a));
    }
    ActionStore actionStore(QDir(folder).filePath(QString::fromLatin1(ActionStore::fileName)));
    return actionStore.addPlan(actions) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // generate takes exactly a folder and an action count.
    if (argc == 4 && std::strcmp(argv[1], "generate") == 0)
        return generate(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    if (argc != 3 || (std::strcmp(argv[1], "load") != 0 && std::strcmp(argv[1], "save") != 0)) {
        std::fputs("usage: bench_store_files generate <folder> <actions> | load <file> | save <file>\n", stderr);
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[2]);
    QElapsedTimer timer;
    // Started before the store is built, so a load time includes reading and parsing the file.
    timer.start();
    ActionStore store(file);
    // An unusable or empty file exits with 1 and prints no time.
    if (!store.canSave() || store.actions().isEmpty())
        return 1;
    if (std::strcmp(argv[1], "save") == 0) {
        // For save, the load is left out and only the change is timed.
        timer.restart();
        // Edits a copy of an existing record, so the save replaces one action rather than adding
        // one.
        GrowthAction changed = store.actions().first();
        changed.notes += QStringLiteral(" Edited.");
        if (!store.save(changed))
            return 1;
    }
    // Nanoseconds to milliseconds, printed with three decimals.
    std::printf("%.3f\n", double(timer.nsecsElapsed()) / 1e6);
    return 0;
}
