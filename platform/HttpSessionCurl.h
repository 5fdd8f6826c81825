#pragma once
// libcurl, loaded at the first HTTP session rather than with the program: its
// dependencies (TLS, Kerberos, LDAP...) cost every start many milliseconds of
// library set-up, and the game goes online only when asked. The header gives
// the types and constants; the functions come from the library.
#include <curl/curl.h>

namespace platform {

// The library the game's HTTP sessions load.
inline constexpr const char* kCurlLibrary = "libcurl.so.4";

// The libcurl functions HttpSession calls, typed by the header's own
// declarations.
struct CurlFunctions {
  decltype(&curl_global_init) globalInit;
  decltype(&curl_easy_init) easyInit;
  decltype(&curl_easy_cleanup) easyCleanup;
  decltype(&curl_easy_setopt) easySetopt;
  decltype(&curl_easy_pause) easyPause;
  decltype(&curl_slist_append) slistAppend;
  decltype(&curl_slist_free_all) slistFreeAll;
  decltype(&curl_multi_init) multiInit;
  decltype(&curl_multi_cleanup) multiCleanup;
  decltype(&curl_multi_add_handle) multiAddHandle;
  decltype(&curl_multi_remove_handle) multiRemoveHandle;
  decltype(&curl_multi_perform) multiPerform;
  decltype(&curl_multi_poll) multiPoll;
  decltype(&curl_multi_wakeup) multiWakeup;
  decltype(&curl_multi_info_read) multiInfoRead;
};

// The functions of the named library, loaded and globally initialised on the
// first call for that name and kept for the rest of the run; null when the
// library or one of its functions is missing (tried again on the next call).
const CurlFunctions* LoadCurl(const char* libraryName);

}  // namespace platform
