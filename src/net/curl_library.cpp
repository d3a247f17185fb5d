/*
 * Loads libcurl with dlopen on first use, resolves the seven functions the program calls into one
 * static CurlLibrary table, and runs curl's global initialisation. LoadCurl wraps this in
 * std::call_once, so every caller on any thread gets the same stored outcome. A failed load is
 * kept and never retried.
 */
#include "net/curl_library.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace panelcraft {

namespace {

constexpr const char* kLibrary = "libcurl.so.4";

template <class F>
bool Resolve(void* handle, const char* name, F& function) {
  // A missing symbol leaves the field null, so Resolve reports false.
  function = reinterpret_cast<F>(dlsym(handle, name));
  return function != nullptr;
}

Result<const CurlLibrary*> Load() {
  static CurlLibrary curl;
  void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!handle) return Result<const CurlLibrary*>::Failure(std::string("cannot load ") + dlerror());
  // The && chain stops at the first missing symbol, so the dlerror text in the failure names that
  // symbol.
  const bool found = Resolve(handle, "curl_global_init", curl.GlobalInit) &&
                     Resolve(handle, "curl_easy_init", curl.EasyInit) &&
                     Resolve(handle, "curl_easy_setopt", curl.EasySetopt) &&
                     Resolve(handle, "curl_easy_perform", curl.EasyPerform) &&
                     Resolve(handle, "curl_easy_getinfo", curl.EasyGetinfo) &&
                     Resolve(handle, "curl_easy_cleanup", curl.EasyCleanup) &&
                     Resolve(handle, "curl_easy_strerror", curl.EasyStrerror);
  if (!found) return Result<const CurlLibrary*>::Failure(std::string("cannot use ") + kLibrary + ": " + dlerror());
  // curl_global_init is not thread-safe and must run before any other call;
  // the library stays loaded for the rest of the process.
  if (curl.GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
    return Result<const CurlLibrary*>::Failure(std::string(kLibrary) + " cannot start");
  return &curl;
}

}  // namespace

Result<const CurlLibrary*> LoadCurl() {
  static std::once_flag once;
  static Result<const CurlLibrary*> loaded = Result<const CurlLibrary*>::Failure("not loaded");
  std::call_once(once, [] { loaded = Load(); });
  return loaded;
}

}  // namespace panelcraft
