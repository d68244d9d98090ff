#pragma once
// The entry point every fuzz target defines: libFuzzer calls it with each
// input it makes, the replay driver with each file of a corpus.

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// A broken promise of the code under test: reported, then a crash the fuzzer
// and the replay both see.
[[noreturn]] void fuzz_failure(const char* what);
#define FUZZ_CHECK(condition) ((condition) ? static_cast<void>(0) : fuzz_failure(#condition))
