/*
 * Loads libcurl by name at run time and fills a table of function pointers from it. LoadCurl looks
 * in a map of finished tables and calls Load for a name not yet there; Load resolves the functions
 * and then initialises curl globally. A table reaches the map only when both steps succeeded.
 */
#include "platform/HttpSessionCurl.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace platform {
namespace {

// Function is deduced from the table's field, so dlsym's untyped pointer takes the type that
// curl's header declares.
template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

std::unique_ptr<CurlFunctions> Load(const char* libraryName) {
  // Never closed: curl's handles and threads may outlive any one session.
  void* library = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  auto curl = std::make_unique<CurlFunctions>();
  const bool complete = Resolve(library, "curl_global_init", curl->globalInit) &&
                        Resolve(library, "curl_easy_init", curl->easyInit) &&
                        Resolve(library, "curl_easy_cleanup", curl->easyCleanup) &&
                        Resolve(library, "curl_easy_setopt", curl->easySetopt) &&
                        Resolve(library, "curl_easy_pause", curl->easyPause) &&
                        Resolve(library, "curl_slist_append", curl->slistAppend) &&
                        Resolve(library, "curl_slist_free_all", curl->slistFreeAll) &&
                        Resolve(library, "curl_multi_init", curl->multiInit) &&
                        Resolve(library, "curl_multi_cleanup", curl->multiCleanup) &&
                        Resolve(library, "curl_multi_add_handle", curl->multiAddHandle) &&
                        Resolve(library, "curl_multi_remove_handle", curl->multiRemoveHandle) &&
                        Resolve(library, "curl_multi_perform", curl->multiPerform) &&
                        Resolve(library, "curl_multi_poll", curl->multiPoll) &&
                        Resolve(library, "curl_multi_wakeup", curl->multiWakeup) &&
                        Resolve(library, "curl_multi_info_read", curl->multiInfoRead);
  // globalInit is called only when every name was found, as its pointer may otherwise be null.
  if (!complete || curl->globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
  return curl;
}

}  // namespace

const CurlFunctions* LoadCurl(const char* libraryName) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<CurlFunctions>, std::less<>> loaded;
  // Held while Load runs too, so two threads that ask first at the same time do not both load and
  // initialise the library.
  const std::lock_guard lock(mutex);
  if (auto found = loaded.find(libraryName); found != loaded.end()) return found->second.get();
  std::unique_ptr<CurlFunctions> curl = Load(libraryName);
  if (curl == nullptr) return nullptr;
  // Each table has its own allocation, so the pointer handed out stays good when more names are
  // added.
  return loaded.emplace(libraryName, std::move(curl)).first->second.get();
}

}  // namespace platform
