/*
 * Replaces e-mail addresses and telephone numbers in text with a fixed marker, using ICU regular
 * expressions. The patterns are compiled once and shared, while each scrub call builds its own
 * matchers.
 */
#include "personal_data_scrubber.h"

#include "core/icu_text.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>
#include <vector>

namespace QSConnectors::PersonalDataScrubber {

namespace {

// The telephone pattern needs a digit, then at least eight digits, spaces, brackets, dots or
// hyphens, then a digit, so runs shorter than ten characters stay.
constexpr const char16_t* patternTexts[] = {
    u"[A-Za-z0-9._%+\\-]+@[A-Za-z0-9.\\-]+\\.[A-Za-z]{2,}", // e-mail addresses
    u"\\+?\\d[\\d\\s().\\-]{8,}\\d",                        // telephone numbers
};
constexpr char16_t replacement[] = u"[removed]";

// Compiled once; a compiled pattern is only read afterwards, so every
// thread may make its own matcher from it.
const std::vector<std::unique_ptr<icu::RegexPattern>>& patterns()
{
    // A pattern that fails to compile is left out, so scrub applies only the others.
    static const auto compiled = [] {
        std::vector<std::unique_ptr<icu::RegexPattern>> list;
        for (const char16_t* text : patternTexts) {
            UErrorCode status = U_ZERO_ERROR;
            UParseError parseError;
            std::unique_ptr<icu::RegexPattern> pattern(
                icu::RegexPattern::compile(icu::UnicodeString(text), 0, parseError, status));
            if (U_SUCCESS(status) && pattern)
                list.push_back(std::move(pattern));
        }
        return list;
    }();
    return compiled;
}

} // namespace

QString scrub(const QString& text)
{
    icu::UnicodeString current = QSCore::toIcu(text);
    for (const auto& pattern : patterns()) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(current, status));
        // If a matcher or its replacement fails, the text from before that pattern is kept and the
        // next pattern still runs.
        if (U_FAILURE(status))
            continue;
        icu::UnicodeString replaced = matcher->replaceAll(icu::UnicodeString(replacement), status);
        if (U_SUCCESS(status))
            current = replaced;
    }
    return QSCore::fromIcu(current);
}

} // namespace QSConnectors::PersonalDataScrubber
