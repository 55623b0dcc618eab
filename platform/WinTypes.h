#pragma once
// The fixed-width integer names that the suite's interfaces are written in.

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = unsigned int;
// unixODBC's headers define BOOL as a macro; either order of inclusion works.
#ifndef BOOL
using BOOL = int;
#endif

// Message parameters are 64-bit; a window handle is a registered 32-bit number.
using WPARAM = std::uint64_t;
using LPARAM = std::int64_t;
using HWND = void*;
// What a window's message handler answers.
using LRESULT = std::int64_t;

// An open port or socket; INVALID_HANDLE_VALUE when there is none.
using HANDLE = void*;
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~std::uintptr_t{0});

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
