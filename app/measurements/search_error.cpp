/*
 * Builds each SearchError kind with its fixed English sentence. Of these, failed, defined inline,
 * is the only kind whose text comes from the caller. invalidProperty takes its text from
 * propertyHint, so that error and the hint are always the same sentence.
 */
#include "search_error.h"

namespace Quillstar {

namespace {

constexpr auto invalidAccountText = "Choose a valid Google service account key.";
constexpr auto noCredentialsText = "Choose a Google service account key first.";
constexpr auto invalidResponseText = "Search Console returned data that could not be read.";
constexpr auto propertyHintText =
    "Enter the exact Search Console property, such as sc-domain:example.com or https://www.example.com/.";

} // namespace

SearchError SearchError::invalidAccount()
{
    return {Kind::invalidAccount, QString::fromLatin1(invalidAccountText)};
}

SearchError SearchError::invalidProperty()
{
    return {Kind::invalidProperty, propertyHint()};
}

SearchError SearchError::noCredentials()
{
    return {Kind::noCredentials, QString::fromLatin1(noCredentialsText)};
}

SearchError SearchError::invalidResponse()
{
    return {Kind::invalidResponse, QString::fromLatin1(invalidResponseText)};
}

QString SearchError::propertyHint()
{
    return QString::fromLatin1(propertyHintText);
}

} // namespace Quillstar
