#pragma once

#include <QtGlobal>

// Whether the build runs under AddressSanitizer, whose quarantine keeps freed memory resident on purpose.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

// The process's resident set size in bytes, read from /proc/self/statm after the allocator has
// handed its free pages back, so that what is left is memory in use.
qint64 residentBytes();
