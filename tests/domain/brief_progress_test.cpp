/*
 * Tests the progress shown while a design brief is made. briefStep maps 1 to 3 onto the three
 * steps and gives none outside that range. A BriefProgress holds a step, the moment it started and
 * an optional typical length, and from these it gives a step label, a writing fraction and a
 * timing text for a given moment.
 */
#include "domain/brief_progress.h"

#include <gtest/gtest.h>

using namespace QSCore;

namespace {

// Builds a progress in the writing step started at Date{1000}, so the fraction and timing cases
// differ only in the typical length.
BriefProgress writing(std::optional<double> typical)
{
    return {BriefStep::writing, Date{1000}, typical};
}

// Asks for the timing text a number of seconds after the step began; that number may be negative
// or huge.
std::optional<QString> timingAt(const BriefProgress& progress, double elapsed)
{
    return progress.timing(progress.stepStartedAt.addingSeconds(elapsed));
}

} // namespace

TEST(BriefProgress, StepsAndLabels)
{
    EXPECT_EQ(briefStep(1), BriefStep::gathering);
    EXPECT_EQ(briefStep(3), BriefStep::saving);
    EXPECT_EQ(briefStep(0), std::nullopt);
    EXPECT_EQ(briefStep(4), std::nullopt);
    EXPECT_EQ(title(BriefStep::gathering), QStringLiteral("Gathering product details"));
    EXPECT_EQ(writing(std::nullopt).stepLabel(), QStringLiteral("Writing the brief, step 2 of 3"));
    EXPECT_EQ((BriefProgress{BriefStep::saving, Date{}, std::nullopt}.stepLabel()),
              QStringLiteral("Saving the brief, step 3 of 3"));
}

TEST(BriefProgress, WritingFraction)
{
    const Date start{1000};
    // A fraction exists only in the writing step with a positive typical length. Elapsed time is
    // floored at zero, divided by the typical length and capped at 0.95: 50 of 100 seconds gives
    // 0.5, and 200 gives 2, held at 0.95.
    EXPECT_EQ((BriefProgress{BriefStep::gathering, start, 100.0}.writingFraction(start.addingSeconds(50))), std::nullopt);
    EXPECT_EQ((BriefProgress{BriefStep::saving, start, 100.0}.writingFraction(start.addingSeconds(50))), std::nullopt);
    EXPECT_EQ(writing(0.0).writingFraction(start.addingSeconds(50)), std::nullopt);
    EXPECT_EQ(writing(std::nullopt).writingFraction(start.addingSeconds(50)), std::nullopt);
    EXPECT_EQ(writing(100.0).writingFraction(start.addingSeconds(-5)), 0.0);
    EXPECT_EQ(writing(100.0).writingFraction(start.addingSeconds(50)), 0.5);
    EXPECT_EQ(writing(100.0).writingFraction(start.addingSeconds(200)), 0.95);
}

TEST(BriefProgress, TimingTexts)
{
    struct Case {
        std::optional<double> typical;
        double elapsed;
        const char* expected;
    };
    // With a typical length, 60 seconds left still reads as less than a minute, and above that the
    // minutes are rounded up: 100 minus 30 leaves 70 seconds, about 2 min. Once elapsed reaches
    // the typical length the text says it is taking longer. With no typical length, or with zero,
    // the elapsed time is shown in whole seconds instead: 59.9 gives 59s and 125 gives 2m 5s.
    const Case cases[] = {
        {100.0, 40, "Less than a minute left"},
        {100.0, 30, "About 2 min left"},
        {200.0, 110, "About 2 min left"}, // 90 seconds left round up
        {100.0, 100, "Taking longer than usual"},
        {100.0, 500, "Taking longer than usual"},
        {100.0, -20, "About 2 min left"}, // a start in the future counts as no time yet
        {std::nullopt, 59.9, "59s so far"},
        {std::nullopt, 60, "1m 0s so far"},
        {std::nullopt, 125, "2m 5s so far"},
        {std::nullopt, -3, "0s so far"},
        {0.0, 125, "2m 5s so far"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(timingAt(writing(c.typical), c.elapsed), QString::fromLatin1(c.expected)) << c.elapsed;

    // Steps other than writing give no timing text at all.
    EXPECT_EQ((BriefProgress{BriefStep::gathering, Date{}, 100.0}.timing(Date{50})), std::nullopt);
    // Absurd dates from a file still give a finite text.
    EXPECT_FALSE(timingAt(writing(std::nullopt), 1e300)->contains(QLatin1StringView("inf")));
}
