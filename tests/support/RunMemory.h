#pragma once

// How much resident memory one run of the pebblewick program may take at its peak. Random runs drawing
// every frame peaked at 42 to 108 MB (most near 66) without the sanitizers, at 149 to 272 MB (most near
// 210) under them: their shadow memory and their quarantine, made smaller for the run, come on top.
namespace harness {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr long runResidentLimitMb = 400;
inline constexpr const char* runSanitizerOptions = "quarantine_size_mb=32";
#else
inline constexpr long runResidentLimitMb = 200;
inline constexpr const char* runSanitizerOptions = "";
#endif

}  // namespace harness
