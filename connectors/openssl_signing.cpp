/*
 * Signs data with an OpenSSL key over SHA-256, freeing the digest context through a unique_ptr on
 * every return path.
 */
#include "openssl_signing.h"

namespace QSConnectors {

namespace {

struct MDContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

} // namespace

std::optional<QByteArray> signSHA256(EVP_PKEY* key, const QByteArray& data)
{
    std::unique_ptr<EVP_MD_CTX, MDContextFree> context(EVP_MD_CTX_new());
    const auto* input = reinterpret_cast<const unsigned char*>(data.constData());
    size_t length = 0;
    // The first EVP_DigestSign call, with no buffer, only reports the largest signature size. The
    // second call writes the signature, and the resize keeps the length actually written, which
    // for ECDSA can be shorter.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key) != 1
        || EVP_DigestSign(context.get(), nullptr, &length, input, size_t(data.size())) != 1)
        return std::nullopt;
    QByteArray signature(qsizetype(length), Qt::Uninitialized);
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length, input,
                       size_t(data.size())) != 1)
        return std::nullopt;
    signature.resize(qsizetype(length));
    return signature;
}

} // namespace QSConnectors
