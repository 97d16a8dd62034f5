#pragma once

#include <QString>

#include <array>
#include <cstddef>

struct evp_md_ctx_st;

// SHA-256 through OpenSSL, which takes the processor's SHA instructions where it has them. One
// object per thread, started again for every digest.
class Sha256 {
public:
    using Digest = std::array<unsigned char, 32>;

    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void start();
    void add(const void* data, std::size_t n);
    Digest finish();
    // Takes the state of another digest under way.
    void copyFrom(const Sha256& other);

    static QString hex(const Digest& d);

private:
    evp_md_ctx_st* ctx_;
};
