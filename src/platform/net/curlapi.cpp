/*
 * Fills a table of libcurl functions at run time and hands it out through curlApi(). open() loads
 * the library, looks up each function and then runs libcurl's global setup. A failure at any of
 * these steps is reported on stderr and gives null.
 */
#include "platform/net/curlapi.h"

#include "platform/runtime/sharedlibrary.h"

#include <iostream>
#include <string>

namespace osk {

namespace {

const CurlApi* open() {
    // The library's major version, the one the headers describe.
    std::string error;
    void* library = openSharedLibrary("libcurl.so.4", error);
    if (!library) {
        std::cerr << "oskamir: libcurl cannot be loaded (" << error << "); no request can be sent\n";
        return nullptr;
    }
    // Static, because callers keep using the returned pointer after open() ends.
    static CurlApi api;
    std::string missing;
    bindSymbol(library, "curl_easy_init", api.easy_init, missing);
    bindSymbol(library, "curl_easy_setopt", api.easy_setopt, missing);
    bindSymbol(library, "curl_easy_getinfo", api.easy_getinfo, missing);
    bindSymbol(library, "curl_easy_cleanup", api.easy_cleanup, missing);
    bindSymbol(library, "curl_easy_strerror", api.easy_strerror, missing);
    bindSymbol(library, "curl_multi_init", api.multi_init, missing);
    bindSymbol(library, "curl_multi_add_handle", api.multi_add_handle, missing);
    bindSymbol(library, "curl_multi_remove_handle", api.multi_remove_handle, missing);
    bindSymbol(library, "curl_multi_perform", api.multi_perform, missing);
    bindSymbol(library, "curl_multi_info_read", api.multi_info_read, missing);
    bindSymbol(library, "curl_multi_cleanup", api.multi_cleanup, missing);
    bindSymbol(library, "curl_slist_append", api.slist_append, missing);
    bindSymbol(library, "curl_slist_free_all", api.slist_free_all, missing);
    // Needed only here, so it stays out of the table.
    decltype(&::curl_global_init) globalInit = nullptr;
    bindSymbol(library, "curl_global_init", globalInit, missing);
    // Checked before globalInit is called, as a function that was not found leaves no usable
    // pointer.
    if (!missing.empty()) {
        std::cerr << "oskamir: libcurl lacks " << missing << "; no request can be sent\n";
        return nullptr;
    }
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        std::cerr << "oskamir: libcurl did not start; no request can be sent\n";
        return nullptr;
    }
    // The library stays loaded for the rest of the run: handles may live until exit.
    return &api;
}

}  // namespace

const CurlApi* curlApi() {
    // open() runs once, even with several threads calling; a null result is kept too, so a failed
    // load is not tried again.
    static const CurlApi* const api = open();
    return api;
}

}  // namespace osk
