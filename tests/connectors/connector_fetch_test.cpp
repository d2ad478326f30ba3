/*
 * Tests the fetch helpers and the reply JSON helpers. The default connector fetch refuses plain
 * http before connecting. sendWithFetchTimeout sends a copy of the request with its own 30-second
 * timeout. ReplyJSON has strict readers for ISO dates, decimal and whole numbers, and
 * whole-document JSON.
 */
#include "connectors/connector_fetch.h"
#include "connectors/reply_json.h"
#include "tests/connectors/fake_service.h"

#include <gtest/gtest.h>

using namespace QSConnectors;
using namespace TestSupport;

TEST(ConnectorFetch, DefaultFetchSendsNothingInTheClear)
{
    // The loopback server only speaks plain http, so the default fetch has to refuse the request.
    LoopbackHttpServer server;
    ConnectorRequest request;
    request.method = "GET";
    request.url = server.url("/v1/apps");
    request.headers = {{"authorization", "Bearer secret-token"}};
    try {
        defaultConnectorFetch(request);
        FAIL() << "sent over http";
    } catch (const TransportError& error) {
        // The error text must not echo the bearer token from the request headers.
        EXPECT_FALSE(error.description().contains("secret-token"));
    }
    // Zero requests received shows the refusal happens before any connection is made.
    EXPECT_EQ(server.requestCount(), 0);
}

TEST(ConnectorFetch, ReplacesTheRequestTimeOutWithItsOwn)
{
    ConnectorRequest seen;
    const QSAgents::APITransport transport = [&seen](const QSAgents::APIRequest& request, const QSCore::CancelToken&) {
        seen = request;
        return QSAgents::AgentResult<QSAgents::APIHTTPResponse>(QSAgents::APIHTTPResponse{204, {}});
    };
    ConnectorRequest request;
    request.timeout = requestTimeout;
    // The transport sees 30 seconds while the caller's request still holds 60. The override
    // therefore works on a copy.
    EXPECT_EQ(sendWithFetchTimeout(transport, request).status, 204);
    EXPECT_EQ(seen.timeout, std::chrono::seconds(30));
    EXPECT_EQ(request.timeout, std::chrono::seconds(60));
}

TEST(ReplyJSON, DatesAndNumbers)
{
    struct DateCase {
        const char* text;
        std::optional<double> unix;
    };
    // A date needs the full date and time with Z or an offset. Fractional seconds are kept. An
    // impossible day, a space separator, a missing offset and trailing line breaks are refused.
    // The +01:30 case subtracts an hour and a half from the local time.
    const DateCase dates[] = {
        {"2025-03-01T08:30:00-07:00", 1740843000},
        {"2025-03-01T08:30:00.250Z", 1740817800.25},
        {"2025-03-01T08:30:00+01:30", 1740812400},
        {"2025-03-01", std::nullopt},
        {"2025-03-01T08:30:00", std::nullopt},
        {"2025-02-30T08:30:00Z", std::nullopt},
        {"2025-03-01 08:30:00Z", std::nullopt},
        {"2025-03-01T08:30:00Z\n", std::nullopt},
        {"2025-03-01T08:30:00-07:00\r\n", std::nullopt},
    };
    for (const DateCase& c : dates) {
        const auto date = ReplyJSON::isoDate(QString::fromLatin1(c.text));
        EXPECT_EQ(date ? std::optional<double>(date->unixSeconds()) : std::nullopt, c.unix) << c.text;
    }
    struct NumberCase {
        const char* text;
        std::optional<double> value;
    };
    // Accepted numbers may have one leading sign, a fraction and an exponent. Group commas, a
    // leading space, nan, inf, overflow to infinity, a doubled sign and empty text are refused.
    const NumberCase numbers[] = {
        {"12", 12}, {"+4", 4}, {"-2.5", -2.5}, {"1.5e3", 1500}, {"1,024", std::nullopt}, {" 1", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"1e400", std::nullopt}, {"+-1", std::nullopt}, {"", std::nullopt},
    };
    for (const NumberCase& c : numbers)
        EXPECT_EQ(ReplyJSON::decimalNumber(QString::fromLatin1(c.text)), c.value) << c.text;
    EXPECT_EQ(ReplyJSON::wholeNumber(QJsonValue(4.0)), 4);
    // wholeNumber wants a JSON number with no fraction, so 4.5 and the string "4" are both
    // refused.
    EXPECT_EQ(ReplyJSON::wholeNumber(QJsonValue(4.5)), std::nullopt);
    EXPECT_EQ(ReplyJSON::wholeNumber(QJsonValue("4")), std::nullopt);
    EXPECT_THROW(ReplyJSON::parse("{\"a\":"), ReplyParseError);
    // A bare scalar is a valid whole document, but trailing text after the first value throws, as
    // does truncated input.
    EXPECT_EQ(ReplyJSON::parse("5"), QJsonValue(5));
    EXPECT_THROW(ReplyJSON::parse("1],[2"), ReplyParseError);
}
