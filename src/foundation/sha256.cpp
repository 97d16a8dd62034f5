/*
 * Sha256 wraps one OpenSSL digest context: start initialises it, add feeds bytes, and finish
 * writes the 32-byte result; start must run again before the next digest.
 */
#include "foundation/sha256.h"

#include <QByteArray>

#include <openssl/evp.h>

namespace {

// Fetched once: a fetch on every start costs a look-up under a lock.
const EVP_MD* sha256()
{
    // A function-local static is initialised once, even when the first calls arrive at the same
    // time; EVP_sha256 serves when the fetch fails.
    static const EVP_MD* md = [] {
        const EVP_MD* fetched = EVP_MD_fetch(nullptr, "SHA256", nullptr);
        return fetched ? fetched : EVP_sha256();
    }();
    return md;
}

} // namespace

Sha256::Sha256() : ctx_(EVP_MD_CTX_new())
{
    start();
}

Sha256::~Sha256()
{
    EVP_MD_CTX_free(ctx_);
}

void Sha256::start()
{
    EVP_DigestInit_ex2(ctx_, sha256(), nullptr);
}

void Sha256::add(const void* data, std::size_t n)
{
    EVP_DigestUpdate(ctx_, data, n);
}

Sha256::Digest Sha256::finish()
{
    Digest d{};
    unsigned int len = 0;
    // The length goes unchecked because SHA-256 always writes 32 bytes, exactly the size of
    // Digest.
    EVP_DigestFinal_ex(ctx_, d.data(), &len);
    return d;
}

void Sha256::copyFrom(const Sha256& other)
{
    EVP_MD_CTX_copy_ex(ctx_, other.ctx_);
}

QString Sha256::hex(const Digest& d)
{
    return QString::fromLatin1(
        QByteArray::fromRawData(reinterpret_cast<const char*>(d.data()), static_cast<qsizetype>(d.size()))
            .toHex());
}
