#pragma once

#include "data/product.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace Quillstar {

// The product editor without its widgets: the copy of the product being
// edited, its link rows, and the product a save hands back.
class ProductEditorState {
public:
    static constexpr auto newTitle = "New Product";
    static constexpr auto editTitle = "Edit Product";
    static constexpr auto addTitle = "Add Product";
    static constexpr auto saveTitle = "Save";
    static constexpr int width = 560;
    static constexpr int height = 600;

    static constexpr auto nameLabel = "Name";
    static constexpr auto websiteLabel = "Website";
    static constexpr auto websitePlaceholder = "https://example.com";
    static constexpr auto descriptionLabel = "Description";
    static constexpr auto linksHeader = "Other links";
    static constexpr auto addLinkTitle = "Add Link";
    static constexpr auto linksFooter = "App Store, Google Play, a company website or anywhere else the product lives. "
                                        "App Store and Google Play links label themselves. Research and plans can use them.";
    static constexpr auto growthHeader = "Growth";
    static constexpr auto importedNotice =
        "Missing details were filled from Tessaryn. The growth goal is a suggestion; review it before saving.";
    static constexpr auto audienceLabel = "Audience";
    static constexpr auto audiencePlaceholder = "Who it is for";
    static constexpr auto goalLabel = "Growth goal";
    static constexpr auto goalPlaceholder = "100 signups in 90 days";
    static constexpr auto weeklyTimeLabel = "Time per week";
    static constexpr auto weeklyTimePlaceholder = "3 hours";
    static constexpr auto contextTitle = "Tessaryn context";

    static constexpr auto linkLabelPlaceholder = "Company website";
    static constexpr auto linkURLPlaceholder = "https://apps.apple.com/app/…";
    static constexpr auto linkWarning = "This doesn't look like a web address, so it won't be saved.";

    ProductEditorState(Product product, bool isNew);

    Product product;
    bool isNew = false;
    bool importedDetails = false;

    QString title() const { return isNew ? newTitle : editTitle; }
    QString confirmTitle() const { return isNew ? addTitle : saveTitle; }
    bool confirmDisabled() const { return product.name.trimmed().isEmpty(); }
    bool showsContext() const { return product.tessarynContext && !product.tessarynContext->isEmpty(); }

    // The fill-in from the companion, given its product of the same id when
    // one was found: gaps take the companion's details, and a goal left empty
    // takes the suggestion, which `importedDetails` then tells. Only empty
    // fields change, so edits made while the companion was read are kept.
    void fillIn(const std::optional<Product>& companion = std::nullopt);

    // The links to store: each usable one with its normalised address and a
    // label; absent, not empty, when none survives.
    std::optional<QList<ProductLink>> cleanedLinks() const;

    // The link with the id, or an empty one with that id when it is gone.
    ProductLink link(const QUuid& id) const;
    // Replaces the first link with the link's id; nothing when there is none.
    void setLink(const ProductLink& link);
    // Appends a link with a new id and an empty address; returns that id.
    QUuid addLink(const QString& label);
    // The list stays present, also when it becomes empty.
    void removeLink(const QUuid& id);

    // The product a save hands back: the name trimmed, the suggestion used
    // up, the links cleaned; everything else as typed.
    Product finished() const;

    // The row's warning: an address that is typed but will not be stored.
    static bool linkInvalid(const QString& url);
    // The label a row shows after its address changed: a store's name guessed
    // from the address while the label is blank; a typed label stays.
    static QString labelAfterURLChange(const QString& label, const QString& url);
    // "Remove " and the label, or "Remove link".
    static QString removeLabel(const QString& label);
    // The suggested labels the label field completes, without "Other".
    static QStringList labelCompletions();
};

} // namespace Quillstar
