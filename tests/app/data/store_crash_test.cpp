#include "data/action_store.h"

#include "core/json_codec.h"
#include "core/uuid.h"
#include "store_test_support.h"
#include "tests/support/child_mode.h"

#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <random>

using namespace Quillstar;

namespace {

// Saves ever longer lists of actions until it is killed.
const TestSupport::ChildMode saveLoop("save-actions-forever", [](const QStringList& arguments) {
    ActionStore store(arguments.value(0));
    const QUuid product = QSCore::newUuid();
    for (;;) {
        GrowthAction a{QSCore::newUuid(), product, "Post the launch thread", "Reddit", QString(400, QChar('n')), false,
                       QSCore::Date::now()};
        if (!store.save(a))
            return 1;
    }
});

} // namespace

TEST(StoreCrash, KilledSavesLeaveTheOldOrTheNewList)
{
    DataFolder folder;
    const QString file = folder.path("actions.json");
    std::mt19937 random(7);
    qsizetype lastCount = 0;
    for (int round = 0; round < 12; ++round) {
        QProcess child;
        child.start(TestSupport::programPath(), {"--child", "save-actions-forever", file});
        ASSERT_TRUE(child.waitForStarted());
        // Kill it at a random moment once it has started saving.
        const qint64 before = QFileInfo(file).size();
        for (int wait = 0; wait < 2000 && QFileInfo(file).size() == before; ++wait)
            QThread::msleep(10);
        QThread::msleep(random() % 100);
        child.kill();
        child.waitForFinished();

        const QByteArray bytes = folder.read("actions.json");
        QList<GrowthAction> actions;
        try {
            actions = QSCore::Json::decode<QList<GrowthAction>>(bytes);
        } catch (const QSCore::Json::DecodeError& error) {
            FAIL() << "round " << round << ": " << error.message().toStdString();
        }
        EXPECT_GE(actions.size(), lastCount);
        lastCount = actions.size();
    }
    EXPECT_GT(lastCount, 0);
}
