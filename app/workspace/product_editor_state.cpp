/*
 * Holds the edited product and the editor's rules without widgets. Rows change product.links
 * through link ids, the fill-in marks importedDetails, and finished() turns the edited copy into
 * the product to store. The static helpers give a link row its warning, its guessed label, its
 * remove text and its completions.
 */
#include "product_editor_state.h"

#include "companion/tessaryn_import.h"

#include <QStringList>

namespace Quillstar {

namespace {

// The link labels people pick from, in the order offered.
const QStringList suggestedLabels = {
    QStringLiteral("App Store"),       QStringLiteral("Google Play"),     QStringLiteral("Mac App Store"),
    QStringLiteral("Product website"), QStringLiteral("Company website"), QStringLiteral("Steam"),
    QStringLiteral("Other"),
};

// The row's rules trim spaces and tabs only; the saving rule trims all white space.
QString trimmedOfSpacesAndTabs(const QString& text)
{
    // Example: " \tabc \n" skips the space and tab at the front but stops at the trailing newline,
    // giving "abc \n".
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(start, end - start);
}

} // namespace

ProductEditorState::ProductEditorState(Product product, bool isNew) : product(std::move(product)), isNew(isNew) {}

void ProductEditorState::fillIn(const std::optional<Product>& companion)
{
    // The flag is only ever turned on here; a fill-in that changes nothing leaves it as it was.
    if (TessarynImport::fillIn(product, companion))
        importedDetails = true;
}

std::optional<QList<ProductLink>> ProductEditorState::cleanedLinks() const
{
    // The stored form of a link is exactly what every reader of the product
    // makes of it, so saving keeps those links and nothing else.
    QList<ProductLink> kept = product.usableLinks();
    // No usable link gives an absent list rather than an empty one.
    if (kept.isEmpty())
        return std::nullopt;
    return kept;
}

ProductLink ProductEditorState::link(const QUuid& id) const
{
    if (product.links)
        for (const ProductLink& link : *product.links)
            if (link.id == id)
                return link;
    // An empty label and address with the asked id, so a caller always gets a link to build a row
    // from.
    return {id, {}, {}};
}

void ProductEditorState::setLink(const ProductLink& link)
{
    if (!product.links)
        return;
    for (ProductLink& stored : *product.links) {
        if (stored.id == link.id) {
            stored = link;
            return;
        }
    }
}

QUuid ProductEditorState::addLink(const QString& label)
{
    const ProductLink link{QUuid::createUuid(), label, {}};
    // The list is created on the first added link.
    if (!product.links)
        product.links = QList<ProductLink>{};
    product.links->append(link);
    return link.id;
}

void ProductEditorState::removeLink(const QUuid& id)
{
    if (product.links)
        product.links->removeIf([&](const ProductLink& link) { return link.id == id; });
}

Product ProductEditorState::finished() const
{
    Product result = product;
    // Only the name is trimmed here; the other text fields keep their typed spacing.
    result.name = result.name.trimmed();
    result.suggestedGoal.reset();
    result.links = cleanedLinks();
    return result;
}

bool ProductEditorState::linkInvalid(const QString& url)
{
    // A blank address, such as "  ", gets no warning; a typed one warns when
    // ProductLink::normalized rejects it.
    return !trimmedOfSpacesAndTabs(url).isEmpty() && !ProductLink::normalized(url);
}

QString ProductEditorState::labelAfterURLChange(const QString& label, const QString& url)
{
    if (!trimmedOfSpacesAndTabs(label).isEmpty())
        return label;
    // When no label can be guessed, the blank label is returned as given.
    return ProductLink::guessLabel(url).value_or(label);
}

QString ProductEditorState::removeLabel(const QString& label)
{
    return QStringLiteral("Remove ") + (label.isEmpty() ? QStringLiteral("link") : label);
}

QStringList ProductEditorState::labelCompletions()
{
    QStringList result = suggestedLabels;
    // The rest keep the order of suggestedLabels.
    result.removeAll(QStringLiteral("Other"));
    return result;
}

} // namespace Quillstar
