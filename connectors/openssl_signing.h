#pragma once

#include <QByteArray>

#include <openssl/evp.h>

#include <memory>
#include <optional>

namespace QSConnectors {

struct PKeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using PKey = std::unique_ptr<EVP_PKEY, PKeyFree>;

// The key's signature of the data's SHA-256 digest in OpenSSL's own form
// (PKCS#1 v1.5 for RSA, a DER sequence for ECDSA); none when signing fails.
std::optional<QByteArray> signSHA256(EVP_PKEY* key, const QByteArray& data);

} // namespace QSConnectors
