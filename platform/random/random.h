// A seeded random generator that gives the same sequence on every machine and build.
//
// xoshiro256** (Blackman and Vigna), seeded through splitmix64. Bounded integers use Lemire's
// unbiased multiply-and-reject method; floats are built from the top 24 bits of a draw with
// correctly rounded arithmetic only, so no library implementation detail enters the sequence.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

class Random {
 public:
  explicit Random(uint64_t seed = 0) { this->seed(seed); }

  void seed(uint64_t seed);

  // Uniform in [min, max). Returns min when max <= min.
  int range(int min, int max);
  // Uniform in [min, max], both ends included. When max < min the result lies in [max, min];
  // a NaN bound returns min.
  float range(float min, float max);
  // Uniform in [0, 1], both ends included.
  float value();

  // The next raw 64-bit draw.
  uint64_t next();

 private:
  // Uniform in [0, bound) for bound >= 1.
  uint32_t below(uint32_t bound);

  std::array<uint64_t, 4> state_{};
};

}  // namespace platform
