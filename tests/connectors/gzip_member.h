#pragma once

#include <QByteArray>

namespace TestSupport {

struct GzipOptions {
    QByteArray fileName; // FNAME when not empty
    QByteArray comment;  // FCOMMENT when not empty
    QByteArray extra;    // FEXTRA when not empty
    bool headerCRC = false;
};

// One gzip member (RFC 1952) written field by field, so that every header
// flag can be tried.
QByteArray gzipMember(const QByteArray& content, const GzipOptions& options = {});

} // namespace TestSupport
