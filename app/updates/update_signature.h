#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace Quillstar::UpdateSignature {

// The 32-byte Ed25519 public key written in standard base64; nothing for
// any other text.
std::optional<QByteArray> publicKey(const QString& base64);

// Whether `signature` (64 bytes) is the Ed25519 signature of `data` under
// `publicKey` (32 bytes). Anything malformed is simply not verified.
bool verify(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey);

} // namespace Quillstar::UpdateSignature
