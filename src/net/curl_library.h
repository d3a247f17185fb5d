// libcurl, loaded when the first download starts. The library and the TLS,
// Kerberos and LDAP libraries it pulls in cost a few milliseconds to load and
// initialise; a program that starts offline never needs them.
#pragma once

#include <curl/curl.h>

#include "base/result.h"

namespace panelcraft {

struct CurlLibrary {
  CURLcode (*GlobalInit)(long flags);
  CURL* (*EasyInit)();
  CURLcode (*EasySetopt)(CURL* curl, CURLoption option, ...);
  CURLcode (*EasyPerform)(CURL* curl);
  CURLcode (*EasyGetinfo)(CURL* curl, CURLINFO info, ...);
  void (*EasyCleanup)(CURL* curl);
  const char* (*EasyStrerror)(CURLcode code);
};

// Loads libcurl and runs its global initialisation, once per process (safe
// from any thread). A failure names the library and the reason.
Result<const CurlLibrary*> LoadCurl();

}  // namespace panelcraft
