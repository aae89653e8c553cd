#include "updater/signature/ed25519_verify.h"

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

// Field and group arithmetic of the Ed25519 reference code: elements of GF(2^255 - 19) as ten
// signed limbs in radix 2^25.5, points in extended, projective, completed, cached and affine
// precomputed forms, sliding-window double-scalar multiplication. Everything here handles public
// data only, so nothing needs to run in constant time.

namespace {

using Bytes32 = std::array<uint8_t, 32>;

// Bit offset and width of each limb: limb i weighs 2^ceil(25.5 i).
constexpr int LimbOffset[10] = {0, 26, 51, 77, 102, 128, 153, 179, 204, 230};
constexpr int LimbWidth[10] = {26, 25, 26, 25, 26, 25, 26, 25, 26, 25};

struct Fe {
    int64_t v[10] = {};
};

// Reads `width` bits starting at bit `offset` of a little-endian number (bits past the end read 0).
uint64_t readBits(const uint8_t *bytes, size_t size, int offset, int width)
{
    uint64_t window = 0;
    for (int i = 0; i < 8; ++i) {
        const size_t index = size_t(offset / 8 + i);
        if (index < size)
            window |= uint64_t(bytes[index]) << (8 * i);
    }
    return (window >> (offset % 8)) & ((uint64_t(1) << width) - 1);
}

// ORs a non-negative `value` into a little-endian 320-bit buffer at bit `offset`.
void writeBits(uint64_t words[5], int offset, uint64_t value)
{
    const int word = offset / 64;
    const int shift = offset % 64;
    words[word] |= value << shift;
    if (shift != 0 && word + 1 < 5)
        words[word + 1] |= value >> (64 - shift);
}

// The rounding carry chain that brings every limb back to its width (about ±2^25).
Fe carry(int64_t h[10])
{
    auto carryEven = [&](int i) {
        const int64_t c = (h[i] + (int64_t(1) << 25)) >> 26;
        h[i + 1] += c;
        h[i] -= c * (int64_t(1) << 26);
    };
    auto carryOdd = [&](int i) {
        const int64_t c = (h[i] + (int64_t(1) << 24)) >> 25;
        if (i == 9)
            h[0] += c * 19;
        else
            h[i + 1] += c;
        h[i] -= c * (int64_t(1) << 25);
    };
    carryEven(0);
    carryEven(4);
    carryOdd(1);
    carryOdd(5);
    carryEven(2);
    carryEven(6);
    carryOdd(3);
    carryOdd(7);
    carryEven(4);
    carryEven(8);
    carryOdd(9);
    carryEven(0);
    Fe out;
    std::memcpy(out.v, h, sizeof out.v);
    return out;
}

Fe feFromInt(int64_t value)
{
    Fe f;
    f.v[0] = value;
    return f;
}

// Bit 255 is ignored; a value of p or more stays as it is and reduces in the arithmetic.
Fe feFromBytes(const uint8_t *s)
{
    Fe f;
    for (int i = 0; i < 10; ++i)
        f.v[i] = int64_t(readBits(s, 32, LimbOffset[i], LimbWidth[i]));
    return f;
}

// The canonical encoding, fully reduced below p.
Bytes32 feToBytes(const Fe &f)
{
    int64_t h[10];
    std::memcpy(h, f.v, sizeof h);
    Fe carried = carry(h);
    std::memcpy(h, carried.v, sizeof h);

    // q is 1 exactly when the value is p or more.
    int64_t q = (19 * h[9] + (int64_t(1) << 24)) >> 25;
    for (int i = 0; i < 10; ++i)
        q = (h[i] + q) >> LimbWidth[i];
    h[0] += 19 * q;
    for (int i = 0; i < 9; ++i) {
        const int64_t c = h[i] >> LimbWidth[i];
        h[i + 1] += c;
        h[i] -= c * (int64_t(1) << LimbWidth[i]);
    }
    h[9] -= (h[9] >> 25) * (int64_t(1) << 25);

    uint64_t words[5] = {};
    for (int i = 0; i < 10; ++i)
        writeBits(words, LimbOffset[i], uint64_t(h[i]));
    Bytes32 out;
    for (int i = 0; i < 32; ++i)
        out[size_t(i)] = uint8_t(words[i / 8] >> (8 * (i % 8)));
    return out;
}

Fe feAdd(const Fe &f, const Fe &g)
{
    Fe h;
    for (int i = 0; i < 10; ++i)
        h.v[i] = f.v[i] + g.v[i];
    return h;
}

Fe feSub(const Fe &f, const Fe &g)
{
    Fe h;
    for (int i = 0; i < 10; ++i)
        h.v[i] = f.v[i] - g.v[i];
    return h;
}

Fe feNeg(const Fe &f)
{
    Fe h;
    for (int i = 0; i < 10; ++i)
        h.v[i] = -f.v[i];
    return h;
}

// Schoolbook product: two odd limbs meet one bit above the next limb's weight (factor 2), and
// products past 2^255 fold back with 19 (38 when both limbs are odd).
Fe feMul(const Fe &f, const Fe &g)
{
    int64_t h[10] = {};
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            int64_t product = f.v[i] * g.v[j];
            if ((i & 1) && (j & 1))
                product *= 2;
            int k = i + j;
            if (k >= 10) {
                product *= 19;
                k -= 10;
            }
            h[k] += product;
        }
    }
    return carry(h);
}

Fe feSq(const Fe &f)
{
    return feMul(f, f);
}

// 2·f², doubled after the reduction so the limbs stay far from overflow.
Fe feSq2(const Fe &f)
{
    const Fe s = feSq(f);
    return feAdd(s, s);
}

Fe feSqTimes(Fe f, int times)
{
    for (int i = 0; i < times; ++i)
        f = feSq(f);
    return f;
}

bool feIsNegative(const Fe &f)
{
    return feToBytes(f)[0] & 1;
}

bool feIsNonZero(const Fe &f)
{
    const Bytes32 s = feToBytes(f);
    uint8_t any = 0;
    for (uint8_t b : s)
        any |= b;
    return any != 0;
}

// z^(p-2) = z^(2^255 - 21).
Fe feInvert(const Fe &z)
{
    Fe t0 = feSq(z);                       // 2
    Fe t1 = feSqTimes(t0, 2);              // 8
    t1 = feMul(z, t1);                     // 9
    t0 = feMul(t0, t1);                    // 11
    Fe t2 = feSq(t0);                      // 22
    t1 = feMul(t1, t2);                    // 2^5 - 1
    t2 = feSqTimes(t1, 5);
    t1 = feMul(t2, t1);                    // 2^10 - 1
    t2 = feSqTimes(t1, 10);
    t2 = feMul(t2, t1);                    // 2^20 - 1
    Fe t3 = feSqTimes(t2, 20);
    t2 = feMul(t3, t2);                    // 2^40 - 1
    t2 = feSqTimes(t2, 10);
    t1 = feMul(t2, t1);                    // 2^50 - 1
    t2 = feSqTimes(t1, 50);
    t2 = feMul(t2, t1);                    // 2^100 - 1
    t3 = feSqTimes(t2, 100);
    t2 = feMul(t3, t2);                    // 2^200 - 1
    t2 = feSqTimes(t2, 50);
    t1 = feMul(t2, t1);                    // 2^250 - 1
    t1 = feSqTimes(t1, 5);                 // 2^255 - 32
    return feMul(t1, t0);                  // 2^255 - 21
}

// z^((p-5)/8) = z^(2^252 - 3), the square-root step of point decoding.
Fe fePow22523(const Fe &z)
{
    Fe t0 = feSq(z);                       // 2
    Fe t1 = feSqTimes(t0, 2);              // 8
    t1 = feMul(z, t1);                     // 9
    t0 = feMul(t0, t1);                    // 11
    t0 = feSq(t0);                         // 22
    t0 = feMul(t1, t0);                    // 2^5 - 1
    t1 = feSqTimes(t0, 5);
    t0 = feMul(t1, t0);                    // 2^10 - 1
    t1 = feSqTimes(t0, 10);
    t1 = feMul(t1, t0);                    // 2^20 - 1
    Fe t2 = feSqTimes(t1, 20);
    t1 = feMul(t2, t1);                    // 2^40 - 1
    t1 = feSqTimes(t1, 10);
    t0 = feMul(t1, t0);                    // 2^50 - 1
    t1 = feSqTimes(t0, 50);
    t1 = feMul(t1, t0);                    // 2^100 - 1
    t2 = feSqTimes(t1, 100);
    t1 = feMul(t2, t1);                    // 2^200 - 1
    t1 = feSqTimes(t1, 50);
    t0 = feMul(t1, t0);                    // 2^250 - 1
    t0 = feSqTimes(t0, 2);                 // 2^252 - 4
    return feMul(t0, z);                   // 2^252 - 3
}

// Square and multiply over a little-endian exponent; used once, for the constant √−1.
Fe fePow(const Fe &base, const Bytes32 &exponent)
{
    Fe result = feFromInt(1);
    for (int bit = 255; bit >= 0; --bit) {
        result = feSq(result);
        if ((exponent[size_t(bit / 8)] >> (bit % 8)) & 1)
            result = feMul(result, base);
    }
    return result;
}

// Brings a constant into the carried limb form every operation expects.
Fe feNormalized(const Fe &f)
{
    const Bytes32 s = feToBytes(f);
    return feFromBytes(s.data());
}

struct P2 {
    Fe X, Y, Z;
};
struct P3 {
    Fe X, Y, Z, T;
};
// The completed form an addition or doubling yields: x = X/Z, y = Y/T.
struct P1P1 {
    Fe X, Y, Z, T;
};
struct Precomp {
    Fe yPlusX, yMinusX, xy2d;
};
struct Cached {
    Fe YPlusX, YMinusX, Z, T2d;
};

struct Constants {
    Fe d;
    Fe d2;
    Fe sqrtM1;
    Precomp baseOdd[8]; // B, 3B, 5B, ..., 15B
};

const Constants &constants();

P2 p1p1ToP2(const P1P1 &p)
{
    return {feMul(p.X, p.T), feMul(p.Y, p.Z), feMul(p.Z, p.T)};
}

P3 p1p1ToP3(const P1P1 &p)
{
    return {feMul(p.X, p.T), feMul(p.Y, p.Z), feMul(p.Z, p.T), feMul(p.X, p.Y)};
}

Cached p3ToCached(const P3 &p, const Fe &d2)
{
    return {feAdd(p.Y, p.X), feSub(p.Y, p.X), p.Z, feMul(p.T, d2)};
}

P1P1 p2Double(const P2 &p)
{
    P1P1 r;
    r.X = feSq(p.X);
    r.Z = feSq(p.Y);
    r.T = feSq2(p.Z);
    r.Y = feAdd(p.X, p.Y);
    const Fe t0 = feSq(r.Y);
    r.Y = feAdd(r.Z, r.X);
    r.Z = feSub(r.Z, r.X);
    r.X = feSub(t0, r.Y);
    r.T = feSub(r.T, r.Z);
    return r;
}

P1P1 p3Double(const P3 &p)
{
    return p2Double({p.X, p.Y, p.Z});
}

// p + q (subtract: p - q), q in cached form.
P1P1 addCached(const P3 &p, const Cached &q, bool subtract)
{
    P1P1 r;
    r.X = feAdd(p.Y, p.X);
    r.Y = feSub(p.Y, p.X);
    r.Z = feMul(r.X, subtract ? q.YMinusX : q.YPlusX);
    r.Y = feMul(r.Y, subtract ? q.YPlusX : q.YMinusX);
    r.T = feMul(q.T2d, p.T);
    r.X = feMul(p.Z, q.Z);
    const Fe t0 = feAdd(r.X, r.X);
    r.X = feSub(r.Z, r.Y);
    r.Y = feAdd(r.Z, r.Y);
    r.Z = subtract ? feSub(t0, r.T) : feAdd(t0, r.T);
    r.T = subtract ? feAdd(t0, r.T) : feSub(t0, r.T);
    return r;
}

// p + q (subtract: p - q), q in affine precomputed form (Z = 1).
P1P1 addPrecomp(const P3 &p, const Precomp &q, bool subtract)
{
    P1P1 r;
    r.X = feAdd(p.Y, p.X);
    r.Y = feSub(p.Y, p.X);
    r.Z = feMul(r.X, subtract ? q.yMinusX : q.yPlusX);
    r.Y = feMul(r.Y, subtract ? q.yPlusX : q.yMinusX);
    r.T = feMul(q.xy2d, p.T);
    const Fe t0 = feAdd(p.Z, p.Z);
    r.X = feSub(r.Z, r.Y);
    r.Y = feAdd(r.Z, r.Y);
    r.Z = subtract ? feSub(t0, r.T) : feAdd(t0, r.T);
    r.T = subtract ? feAdd(t0, r.T) : feSub(t0, r.T);
    return r;
}

Bytes32 p2ToBytes(const P2 &p)
{
    const Fe recip = feInvert(p.Z);
    const Fe x = feMul(p.X, recip);
    const Fe y = feMul(p.Y, recip);
    Bytes32 s = feToBytes(y);
    s[31] ^= uint8_t(feIsNegative(x) ? 0x80 : 0);
    return s;
}

// Decodes a point: y from the low 255 bits, x recovered from the curve equation with the sign
// taken from bit 255. None when x² has no root.
std::optional<P3> decodePoint(const uint8_t *s, const Constants &c)
{
    P3 h;
    h.Y = feFromBytes(s);
    h.Z = feFromInt(1);
    const Fe y2 = feSq(h.Y);
    const Fe u = feSub(y2, h.Z);               // y² − 1
    const Fe v = feAdd(feMul(y2, c.d), h.Z);   // d·y² + 1
    const Fe v3 = feMul(feSq(v), v);
    const Fe uv7 = feMul(feMul(feSq(v3), v), u);
    Fe x = feMul(feMul(fePow22523(uv7), v3), u);

    const Fe vxx = feMul(feSq(x), v);
    if (feIsNonZero(feSub(vxx, u))) {
        if (feIsNonZero(feAdd(vxx, u)))
            return std::nullopt;
        x = feMul(x, c.sqrtM1);
    }
    if (feIsNegative(x) != bool(s[31] >> 7))
        x = feNeg(x);
    h.X = x;
    h.T = feMul(h.X, h.Y);
    return h;
}

Precomp toPrecomp(const P3 &p, const Fe &d2)
{
    const Fe zInverse = feInvert(p.Z);
    const Fe x = feMul(p.X, zInverse);
    const Fe y = feMul(p.Y, zInverse);
    return {feAdd(y, x), feSub(y, x), feMul(feMul(x, y), d2)};
}

const Constants &constants()
{
    static const Constants table = [] {
        Constants c;
        // d = −121665 / 121666.
        c.d = feNormalized(feNeg(feMul(feFromInt(121665), feInvert(feFromInt(121666)))));
        c.d2 = feNormalized(feAdd(c.d, c.d));
        // √−1 = 2^((p − 1) / 4); the exponent is 2^253 − 5.
        Bytes32 exponent;
        exponent.fill(0xff);
        exponent[0] = 0xfb;
        exponent[31] = 0x1f;
        c.sqrtM1 = feNormalized(fePow(feFromInt(2), exponent));

        // The base point: y = 4/5, x even.
        Bytes32 encodedBase;
        encodedBase.fill(0x66);
        encodedBase[0] = 0x58;
        const P3 base = *decodePoint(encodedBase.data(), c);
        const P3 twice = p1p1ToP3(p3Double(base));
        const Cached twiceCached = p3ToCached(twice, c.d2);
        P3 multiple = base;
        for (int i = 0; i < 8; ++i) {
            c.baseOdd[i] = toPrecomp(multiple, c.d2);
            if (i < 7)
                multiple = p1p1ToP3(addCached(multiple, twiceCached, false));
        }
        return c;
    }();
    return table;
}

// Signed digits of a scalar, each 0 or odd in −15..15, by sliding windows of up to 7 positions.
std::array<int8_t, 256> slide(const uint8_t *scalar)
{
    std::array<int8_t, 256> r;
    for (int i = 0; i < 256; ++i)
        r[size_t(i)] = int8_t(1 & (scalar[i >> 3] >> (i & 7)));
    for (int i = 0; i < 256; ++i) {
        if (!r[size_t(i)])
            continue;
        for (int b = 1; b <= 6 && i + b < 256; ++b) {
            if (!r[size_t(i + b)])
                continue;
            const int shifted = r[size_t(i + b)] * (1 << b);
            if (r[size_t(i)] + shifted <= 15) {
                r[size_t(i)] = int8_t(r[size_t(i)] + shifted);
                r[size_t(i + b)] = 0;
            } else if (r[size_t(i)] - shifted >= -15) {
                r[size_t(i)] = int8_t(r[size_t(i)] - shifted);
                for (int k = i + b; k < 256; ++k) {
                    if (!r[size_t(k)]) {
                        r[size_t(k)] = 1;
                        break;
                    }
                    r[size_t(k)] = 0;
                }
            } else {
                break;
            }
        }
    }
    return r;
}

// a·A + b·B, B the base point.
P2 doubleScalarMultiply(const uint8_t *a, const P3 &A, const uint8_t *b, const Constants &c)
{
    const std::array<int8_t, 256> aDigits = slide(a);
    const std::array<int8_t, 256> bDigits = slide(b);

    Cached aOdd[8]; // A, 3A, 5A, ..., 15A
    aOdd[0] = p3ToCached(A, c.d2);
    const P3 twice = p1p1ToP3(p3Double(A));
    for (int i = 0; i < 7; ++i) {
        const P3 next = p1p1ToP3(addCached(twice, aOdd[i], false));
        aOdd[i + 1] = p3ToCached(next, c.d2);
    }

    P2 r{feFromInt(0), feFromInt(1), feFromInt(1)};
    int i = 255;
    while (i >= 0 && !aDigits[size_t(i)] && !bDigits[size_t(i)])
        --i;
    for (; i >= 0; --i) {
        P1P1 t = p2Double(r);
        const int aDigit = aDigits[size_t(i)];
        const int bDigit = bDigits[size_t(i)];
        if (aDigit != 0)
            t = addCached(p1p1ToP3(t), aOdd[(aDigit > 0 ? aDigit : -aDigit) / 2], aDigit < 0);
        if (bDigit != 0)
            t = addPrecomp(p1p1ToP3(t), c.baseOdd[(bDigit > 0 ? bDigit : -bDigit) / 2], bDigit < 0);
        r = p1p1ToP2(t);
    }
    return r;
}

// A 64-byte little-endian number modulo L = 2^252 + 27742317777372353535851937790883648493, in
// 21-bit limbs: limbs from 2^252 up fold back as 2^252 ≡ −(L − 2^252) (mod L).
Bytes32 reduceModL(const uint8_t *digest)
{
    int64_t s[24];
    for (int i = 0; i < 23; ++i)
        s[i] = int64_t(readBits(digest, 64, 21 * i, 21));
    s[23] = int64_t(readBits(digest, 64, 483, 29));

    auto fold = [&](int i) {
        s[i - 12] += s[i] * 666643;
        s[i - 11] += s[i] * 470296;
        s[i - 10] += s[i] * 654183;
        s[i - 9] -= s[i] * 997805;
        s[i - 8] += s[i] * 136657;
        s[i - 7] -= s[i] * 683901;
        s[i] = 0;
    };
    auto carryRound = [&](int i) {
        const int64_t c = (s[i] + (int64_t(1) << 20)) >> 21;
        s[i + 1] += c;
        s[i] -= c * (int64_t(1) << 21);
    };
    auto carryFloor = [&](int i) {
        const int64_t c = s[i] >> 21;
        s[i + 1] += c;
        s[i] -= c * (int64_t(1) << 21);
    };

    for (int i = 23; i >= 18; --i)
        fold(i);
    for (int i = 6; i <= 16; i += 2)
        carryRound(i);
    for (int i = 7; i <= 15; i += 2)
        carryRound(i);
    for (int i = 17; i >= 12; --i)
        fold(i);
    for (int i = 0; i <= 10; i += 2)
        carryRound(i);
    for (int i = 1; i <= 11; i += 2)
        carryRound(i);
    fold(12);
    for (int i = 0; i <= 11; ++i)
        carryFloor(i);
    fold(12);
    for (int i = 0; i <= 10; ++i)
        carryFloor(i);

    uint64_t words[5] = {};
    for (int i = 0; i < 12; ++i)
        writeBits(words, 21 * i, uint64_t(s[i]));
    Bytes32 out;
    for (int i = 0; i < 32; ++i)
        out[size_t(i)] = uint8_t(words[i / 8] >> (8 * (i % 8)));
    return out;
}

uint64_t loadWord(const uint8_t *bytes)
{
    uint64_t word = 0;
    for (int i = 0; i < 8; ++i)
        word |= uint64_t(bytes[i]) << (8 * i);
    return word;
}

// S < L, compared as four little-endian 64-bit words from the most significant down.
bool isBelowGroupOrder(const uint8_t *s)
{
    static constexpr uint64_t L[4] = {0x5812631a5cf5d3edULL, 0x14def9dea2f79cd6ULL, 0, 0x1000000000000000ULL};
    for (int i = 3; i >= 0; --i) {
        const uint64_t word = loadWord(s + 8 * i);
        if (word != L[i])
            return word < L[i];
    }
    return false;
}

struct DigestContextFree {
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};

std::optional<std::array<uint8_t, 64>> sha512(const uint8_t *r, const QByteArray &key, const QByteArray &message)
{
    std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
    std::array<uint8_t, 64> digest{};
    unsigned int length = 0;
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha512(), nullptr) != 1
        || EVP_DigestUpdate(context.get(), r, 32) != 1
        || EVP_DigestUpdate(context.get(), key.constData(), size_t(key.size())) != 1
        || EVP_DigestUpdate(context.get(), message.constData(), size_t(message.size())) != 1
        || EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1 || length != 64) {
        return std::nullopt;
    }
    return digest;
}

} // namespace

bool ed25519Verify(const Ed25519PublicKey &publicKey, const QByteArray &message, const QByteArray &signature)
{
    if (publicKey.bytes.size() != 32)
        throw Ed25519ArgumentError("ed25519: bad publicKey length " + std::to_string(publicKey.bytes.size()));
    // The top three bits set means S >= 2^253: refused before any arithmetic.
    if (signature.size() != 64 || (uint8_t(signature[63]) & 0xe0) != 0)
        return false;

    const auto *key = reinterpret_cast<const uint8_t *>(publicKey.bytes.constData());
    const auto *sig = reinterpret_cast<const uint8_t *>(signature.constData());
    const Constants &c = constants();

    std::optional<P3> A = decodePoint(key, c);
    if (!A)
        return false;
    A->X = feNeg(A->X);
    A->T = feNeg(A->T);

    const auto digest = sha512(sig, publicKey.bytes, message);
    if (!digest)
        return false;
    const Bytes32 k = reduceModL(digest->data());

    const uint8_t *S = sig + 32;
    if (!isBelowGroupOrder(S))
        return false;

    const Bytes32 check = p2ToBytes(doubleScalarMultiply(k.data(), *A, S, c));
    return std::memcmp(check.data(), sig, 32) == 0;
}
