#pragma once

#include "agents/agent_provider.h"
#include "agents/connection_check.h"
#include "agents/time_limit.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <type_traits>

// A connection test: a few very small jobs sent through a connection's
// provider, each proving one ability the application needs (a structured
// answer, a web search, reading a picture), each under a time limit, each
// giving one result row.
namespace QSAgents::ConnectionTester {

enum class Kind { reply, web, images };

inline constexpr std::array<Kind, 3> allKinds = {Kind::reply, Kind::web, Kind::images};

// "Structured reply", "Web search", "Reading screenshots".
QString name(Kind kind);
// The one property the kind's answer must hold: "word", "answer", "color".
QString answerKey(Kind kind);
// The test job of the kind, the same for every provider.
AgentRequest request(Kind kind);

// The checks that suit the connection: only the structured reply on a plan
// connection; on an API key also the web search where the provider searches
// the web, and the picture where it reads pictures with the connection's model.
QList<Kind> kinds(const QSCore::AIConnection& connection);

// The picture of the images check: a 32 by 32 PNG of one red.
QByteArray sampleImage();

// A check that ran out of time.
struct TimedOut {
    qint64 seconds = 0; // the limit, its fraction dropped

    static TimedOut forLimit(double seconds);
    QString description() const;
};

// "Worked in 2.3s, m1": the time with one decimal in the user's locale, and
// the model when the provider named one.
QString workedDetail(double seconds, const QString& model);

// Runs `operation(token)` under a time limit in seconds. The operation gets
// a token that is cancelled when the limit passes (or `cancel` is), so it
// stops for real; `limited` returns only after it has ended. Gives the
// operation's result, or nothing when the limit passed first.
template <class Operation>
auto limited(double seconds, const QSCore::CancelToken& cancel, Operation&& operation)
    -> std::optional<std::invoke_result_t<Operation, const QSCore::CancelToken&>>
{
    TimeLimit limit(seconds, cancel);
    const QSCore::CancelToken token = limit.token();
    auto result = std::forward<Operation>(operation)(token);
    if (limit.finish())
        return std::nullopt;
    return result;
}

using Starting = std::function<void(const QString& checkName)>;
using Finished = std::function<void(const ConnectionCheck& check)>;

// Tests the provider's connection, one check after another, on the calling
// (worker) thread. It never fails: every problem becomes a failed row with the
// reason. A structured reply that fails with an error ends the test, since
// nothing else could work; an answer in the wrong form, or a failed web or
// picture check, does not. `starting` hears each check's name before its
// job is sent and `finished` each row once it is in the list; both are called
// on this thread. Cancelling ends the test at once, without a row for the
// check that was running.
QList<ConnectionCheck> run(const AgentProvider& provider, double timeout, const QSCore::CancelToken& cancel,
                           const Starting& starting = {}, const Finished& finished = {});

} // namespace QSAgents::ConnectionTester
