/*
 * Looks on disk at each call, starting from the running binary's path as Linux's /proc gives it.
 */
#include "platform/render/resourcedir.h"

#include <system_error>

namespace osk {

std::filesystem::path defaultResourceDirectory() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const auto bin = executable.parent_path();
        for (const auto& candidate : {bin / "res", bin.parent_path() / "share" / "oskamir" / "res"}) {
            if (std::filesystem::is_directory(candidate, error)) return candidate;
        }
    }
    // Reached also when the link cannot be read; not checked for existence.
    return OSKAMIR_RESOURCE_DIR;
}

}  // namespace osk
