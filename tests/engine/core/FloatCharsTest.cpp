#include "engine/core/FloatChars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

// The portable conversions, which the browser build uses, against the standard library's of
// the desktop build: the same text for every value, the same reading of every text.
namespace {

template <class T>
std::string StdText(T value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

template <class T>
std::string PortableText(T value) {
    char buf[64];
    const auto r = engine::PortableToChars(buf, buf + sizeof buf, value);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

template <class T, class Bits>
T FromBits(Bits bits) {
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Values where shortest printing goes wrong: powers of two (the rounding interval is lopsided),
// the ends of the range, subnormals, whole numbers past the significand, powers of ten.
template <class T>
std::vector<T> HardValues() {
    using L = std::numeric_limits<T>;
    std::vector<T> v = {0,           -T(0),      L::min(),   L::max(),    L::lowest(),
                        L::denorm_min(), L::epsilon(), T(0.1),  T(0.3),     T(1) / 3,
                        T(123456789), T(1e7),    T(1e15),    T(1e16),     T(1e20),
                        T(9007199254740993.0), T(16777217)};
    for (int e = L::min_exponent - L::digits; e <= L::max_exponent; ++e) {
        v.push_back(std::ldexp(T(1), e));
        v.push_back(std::nextafter(std::ldexp(T(1), e), T(0)));
        v.push_back(std::nextafter(std::ldexp(T(1), e), L::infinity()));
    }
    for (int e = L::min_exponent10; e <= L::max_exponent10; ++e)
        v.push_back(static_cast<T>(std::pow(10.0L, e)));
    for (int i = 0; i < 20000; ++i)
        v.push_back(T(i) / 100);
    return v;
}

TEST(FloatChars, FloatTextIsTheStandardLibrarysOverTheWholeRange) {
    for (float f : HardValues<float>())
        ASSERT_EQ(PortableText(f), StdText(f)) << "bits " << std::hex << FromBits<std::uint32_t>(f);
    // Every 39989th bit pattern: all exponents, both signs, infinities and NaNs among them.
    for (std::uint64_t bits = 0; bits <= 0xffffffffu; bits += 39989) {
        const float f = FromBits<float>(static_cast<std::uint32_t>(bits));
        ASSERT_EQ(PortableText(f), StdText(f)) << "bits " << std::hex << bits;
    }
}

TEST(FloatChars, DoubleTextIsTheStandardLibrarysOverTheWholeRange) {
    for (double d : HardValues<double>())
        ASSERT_EQ(PortableText(d), StdText(d)) << "bits " << std::hex << FromBits<std::uint64_t>(d);
    std::mt19937_64 rng(11);
    for (int i = 0; i < 40000; ++i) {
        const double d = FromBits<double>(rng());
        ASSERT_EQ(PortableText(d), StdText(d)) << "bits " << std::hex << FromBits<std::uint64_t>(d);
    }
}

TEST(FloatChars, TooSmallABufferIsRefusedAsTheStandardLibraryDoes) {
    for (double d : {0.0, 1.5, -1e-300, 123456.789, std::numeric_limits<double>::infinity()}) {
        const std::string whole = StdText(d);
        char buf[64];
        const auto r = engine::PortableToChars(buf, buf + whole.size() - 1, d);
        EXPECT_EQ(r.ec, std::errc::value_too_large) << whole;
        EXPECT_EQ(r.ptr, buf + whole.size() - 1) << whole;
    }
}

template <class T>
void ExpectSameReading(const std::string& text) {
    T ours = T(-7), theirs = T(-7);
    const char* first = text.data();
    const char* last = first + text.size();
    const auto a = engine::PortableFromChars(first, last, ours);
    const auto b = std::from_chars(first, last, theirs, std::chars_format::general);
    EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
    EXPECT_EQ(a.ptr - first, b.ptr - first) << '"' << text << '"';
    EXPECT_EQ(std::signbit(ours), std::signbit(theirs)) << '"' << text << '"';
    if (std::isnan(theirs))
        EXPECT_TRUE(std::isnan(ours)) << '"' << text << '"';
    else
        EXPECT_EQ(ours, theirs) << '"' << text << '"';
}

// The grammar's edges: no '+', no hex, no blanks; an exponent only with digits; inf, infinity
// and nan(...) in any case; out of range (overflow and underflow to zero) leaves the value alone.
TEST(FloatChars, TextsAreReadAsTheStandardLibraryReadsThem) {
    const char* texts[] = {
        "0", "-0", "1", "-1", "0.1", ".5", "5.", "-.5", ".", "-", "", "+1", " 1", "1 ",
        "0x1A", "0X1p3", "1e", "1e+", "1e-", "1E5", "1e+05", "1e-5x", "1.5e-3.2", "--1",
        "1e99", "1e39", "-1e39", "1e-39", "1e-45", "1e-46", "3.4028235e38", "3.4028236e38",
        "1e308", "1e309", "2.2250738585072014e-308", "4.9e-324", "2e-324", "1e-400", "0e999",
        "0.000000000000000000000000000000000000000000000000001", "00001.2500",
        "123456789012345678901234567890", "1.00000000000000011102230246251565404236316680908203125",
        "inf", "-inf", "INF", "Infinity", "-iNfInItY", "infin", "nan", "-nan", "NaN",
        "nan()", "nan(abc_12)", "nan(", "nan(a b)", "nanx", "i", "e5", "1.e2", "9.e-1"};
    for (const char* text : texts) {
        ExpectSameReading<float>(text);
        ExpectSameReading<double>(text);
    }
}

TEST(FloatChars, EveryPrintedValueReadsBackAsTheStandardLibraryReadsIt) {
    std::mt19937_64 rng(5);
    for (int i = 0; i < 20000; ++i) {
        ExpectSameReading<double>(StdText(FromBits<double>(rng())));
        ExpectSameReading<float>(StdText(FromBits<float>(static_cast<std::uint32_t>(rng()))));
    }
}

}  // namespace
