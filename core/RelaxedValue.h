#pragma once

#include <atomic>

// A value written by the parameter side and read by the audio thread. Every
// access is a whole-value relaxed atomic load or store, so a reader never
// sees a torn double and there is no data race, at the cost of a plain move
// on x86. No ordering between two values is implied.
template <typename T> class RelaxedValue {
public:
  constexpr RelaxedValue(T initial = T{}) noexcept : value(initial) {}
  RelaxedValue(const RelaxedValue& other) noexcept : value(other.load()) {}
  RelaxedValue& operator=(const RelaxedValue& other) noexcept {
    store(other.load());
    return *this;
  }
  RelaxedValue& operator=(T v) noexcept {
    store(v);
    return *this;
  }
  operator T() const noexcept { return load(); }
  T load() const noexcept { return value.load(std::memory_order_relaxed); }
  void store(T v) noexcept { value.store(v, std::memory_order_relaxed); }

private:
  std::atomic<T> value;
};
