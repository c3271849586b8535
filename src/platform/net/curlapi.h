// libcurl, opened with the first request rather than linked: with the TLS, Kerberos,
// LDAP and SSH libraries it brings, it is a quarter of what the loader would otherwise
// map at every start, and most runs of the runner and the tests never send a request.
#pragma once

#include <curl/curl.h>

namespace osk {

struct CurlApi {
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
};

// The library, opened and globally initialised on the first call; null, said once on
// stderr, when it cannot be opened or lacks a function.
const CurlApi* curlApi();

}  // namespace osk
