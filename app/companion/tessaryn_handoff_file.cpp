/*
 * Builds the record handed to the companion and gives the JSON codec read, take and put overloads
 * for its one custom value, the UTC timestamp. make copies the action's and product's fields into
 * a record and assembles its links. encoded then serialises the whole record through the shared
 * codec, which reaches InternetDate through these overloads.
 */
#include "tessaryn_handoff_file.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>

namespace Quillstar {

namespace {

const QString internetDateFormat = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'");

} // namespace

void read(const QJsonValue& value, InternetDate& out)
{
    // The anchored pattern admits only a four-digit year, two-digit fields, a literal T and a
    // trailing Z. Fractional seconds and numeric offsets, which the ISO parser would otherwise
    // accept, are refused before parsing.
    static const QRegularExpression shape(QRegularExpression::anchoredPattern(uR"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}Z)"));
    const QString text = value.toString();
    QDateTime dateTime;
    if (value.isString() && shape.match(text).hasMatch())
        dateTime = QDateTime::fromString(text, Qt::ISODate);
    // A non-string value, a shape mismatch and an impossible field such as month 13 all leave
    // dateTime invalid and end in the same DecodeError.
    if (!dateTime.isValid())
        throw QSCore::Json::DecodeError(QStringLiteral("is not an internet date"));
    out.date = QSCore::Date::fromDateTime(dateTime);
}

// Takes the next value generically from the stream, then applies exactly the checks of read.
void take(QSCore::Json::Reader& in, InternetDate& out)
{
    QJsonValue value;
    QSCore::Json::take(in, value);
    read(value, out);
}

void put(QSCore::Json::Emitter& out, const InternetDate& value)
{
    // Whole seconds, cut rather than rounded, so a file never claims a later moment.
    const auto seconds = qint64(std::floor(value.date.unixSeconds()));
    out.string(QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()).toString(internetDateFormat));
}

TessarynHandoffFile TessarynHandoffFile::make(const GrowthAction& action, const Product& product,
                                              const QUuid& tessarynProductID, QSCore::Date now)
{
    TessarynHandoffFile file;
    file.actionID = action.id;
    file.productID = tessarynProductID;
    file.productName = product.name;
    file.title = action.title;
    file.channel = action.channel;
    file.notes = action.notes;
    file.draft = action.draft.value_or(QString());
    file.goal = product.goal;
    file.week = action.week;
    file.priority = action.priority;
    file.sentAt = {now};

    // A normalised website goes first under the fixed label. Any usable link with the same URL is
    // skipped so it is not listed twice, and links without a label get the generic one.
    const auto website = ProductLink::normalized(product.website);
    if (website)
        file.links.append({QString::fromLatin1(websiteLabel), *website});
    for (const ProductLink& link : product.usableLinks()) {
        if (website && link.url == *website)
            continue;
        file.links.append({link.label.isEmpty() ? QString::fromLatin1(linkLabel) : link.label, link.url});
    }
    return file;
}

QByteArray TessarynHandoffFile::encoded() const
{
    return QSCore::Json::encode(*this);
}

} // namespace Quillstar
