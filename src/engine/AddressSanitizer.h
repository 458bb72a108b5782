#pragma once

// GUILDHALL_ADDRESS_SANITIZER is 1 in a build with the address sanitizer (GCC or Clang), else 0;
// with it, the sanitizer's interface for marking memory is included.
#if defined(__SANITIZE_ADDRESS__)
#define GUILDHALL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GUILDHALL_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef GUILDHALL_ADDRESS_SANITIZER
#define GUILDHALL_ADDRESS_SANITIZER 0
#endif

#if GUILDHALL_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif
