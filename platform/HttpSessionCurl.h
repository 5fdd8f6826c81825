#pragma once
// libcurl, loaded at the first HTTP session rather than with the program: its
// dependencies (TLS, Kerberos, LDAP...) cost every start many milliseconds of
// library set-up, and the game goes online only when asked. The header gives
// the types and constants; the functions come from the library.
#include <curl/curl.h>

namespace platform {

// The library the game's HTTP sessions load.
inline constexpr const char* kCurlLibrary = "libcurl.so.4";

// The libcurl functions HttpSession calls.
struct CurlFunctions {
  CURLcode (*globalInit)(long flags);
  CURL* (*easyInit)();
  void (*easyCleanup)(CURL* easy);
  CURLcode (*easySetopt)(CURL* easy, CURLoption option, ...);
  CURLcode (*easyPause)(CURL* easy, int bitmask);
  curl_slist* (*slistAppend)(curl_slist* list, const char* text);
  void (*slistFreeAll)(curl_slist* list);
  CURLM* (*multiInit)();
  CURLMcode (*multiCleanup)(CURLM* multi);
  CURLMcode (*multiAddHandle)(CURLM* multi, CURL* easy);
  CURLMcode (*multiRemoveHandle)(CURLM* multi, CURL* easy);
  CURLMcode (*multiPerform)(CURLM* multi, int* running);
  CURLMcode (*multiPoll)(CURLM* multi, curl_waitfd* extra, unsigned count, int timeoutMs, int* ready);
  CURLMcode (*multiWakeup)(CURLM* multi);
  CURLMsg* (*multiInfoRead)(CURLM* multi, int* left);
};

// The functions of the named library, loaded and globally initialised on the
// first call for that name and kept for the rest of the run; null when the
// library or one of its functions is missing (tried again on the next call).
const CurlFunctions* LoadCurl(const char* libraryName);

}  // namespace platform
