// Libraries opened with their first use rather than linked, so that a start maps none of
// them: each keeps a table of the few functions the game calls.
#pragma once

#include <dlfcn.h>

#include <string>

namespace osk {

// The library by its soname, kept for the rest of the run; or null, with the loader's
// reason in `error`.
inline void* openSharedLibrary(const char* soname, std::string& error) {
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        error = reason ? reason : "unknown error";
    }
    return library;
}

// Looks `name` up into `function`; the first name the library lacks is kept in `missing`.
template <typename Function>
void bindSymbol(void* library, const char* name, Function& function, std::string& missing) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function && missing.empty()) missing = name;
}

}  // namespace osk
