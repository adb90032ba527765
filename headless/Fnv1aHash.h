#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// The 64-bit FNV-1a hash, fed value by value. Each value goes in as its bytes
// in a fixed order (least significant first), so the hash is the same on every
// machine; floats go in by their bit pattern, so -0 and 0, or two floats one
// ulp apart, hash differently. Strings and lists are fed with their length
// first, so that no two different sequences of values run together alike.
class Fnv1aHash {
public:
    static constexpr std::uint64_t offsetBasis = 0xcbf29ce484222325ull;

    // Folds in the low `bytes` bytes of value, least significant first.
    void addBits(std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            hash ^= (value >> (8 * i)) & 0xffu;
            hash *= prime;
        }
    }
    void add(std::int32_t value) { addBits(static_cast<std::uint32_t>(value), 4); }
    void add(std::uint32_t value) { addBits(value, 4); }
    void add(std::uint64_t value) { addBits(value, 8); }
    void add(bool value) { addBits(value ? 1 : 0, 1); }
    void add(float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        addBits(bits, 4);
    }
    void add(const std::string& text) {
        add(static_cast<std::uint64_t>(text.size()));
        for (char c : text)
            addBits(static_cast<unsigned char>(c), 1);
    }

    std::uint64_t value() const { return hash; }

private:
    static constexpr std::uint64_t prime = 0x100000001b3ull;
    std::uint64_t hash = offsetBasis;
};
