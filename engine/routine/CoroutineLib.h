#pragma once
// The coroutine library under one name. libc++ before 14 (the browser toolchain's) ships it only as
// <experimental/coroutine>, which clang 14 still drives; every other library has <coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
} // namespace engine::co
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace engine::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace engine::co
#else
#error "no coroutine library"
#endif
