/*
 * Checks update downloads against an Ed25519 key through OpenSSL. publicKey turns base64 text into
 * the raw 32-byte key, and verify checks a 64-byte signature over the whole download. Both refuse
 * input of the wrong size before OpenSSL sees it.
 */
#include "update_signature.h"

#include <openssl/evp.h>

#include <memory>

namespace Quillstar::UpdateSignature {

namespace {

constexpr qsizetype publicKeyBytes = 32;
constexpr qsizetype signatureBytes = 64;

// These deleters let unique_ptr free the OpenSSL objects on every early return.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

} // namespace

std::optional<QByteArray> publicKey(const QString& base64)
{
    for (const QChar c : base64) {
        if (c.unicode() > 0x7f)
            return std::nullopt;
    }
    const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != publicKeyBytes)
        return std::nullopt;
    return decoded.decoded;
}

bool verify(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey)
{
    if (signature.size() != signatureBytes || publicKey.size() != publicKeyBytes)
        return false;
    std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(publicKey.constData()), size_t(publicKey.size())));
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    // Ed25519 signs the message itself, so the digest arguments are null and the one-shot
    // EVP_DigestVerify takes all the data at once.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()), size_t(signature.size()),
               reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()))
        == 1;
}

} // namespace Quillstar::UpdateSignature
