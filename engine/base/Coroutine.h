#pragma once
// The standard coroutine header where the standard library has it, else the Coroutines TS one
// (older libc++, as in the browser build's toolchain) with its names brought into std, so the
// rest of the code writes std::coroutine_handle and friends either way.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
