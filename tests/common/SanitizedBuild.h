#pragma once

// CORVO_SHADOW_MEMORY_SANITIZER: built with AddressSanitizer or ThreadSanitizer, like the
// programs this build's tests start. Such a program maps terabytes of shadow memory, so a cap
// on its address space makes it fail at start, not where a test means it to.
// GCC says so by __SANITIZE_ADDRESS__ and __SANITIZE_THREAD__, clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CORVO_SHADOW_MEMORY_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define CORVO_SHADOW_MEMORY_SANITIZER 1
#endif
#endif
