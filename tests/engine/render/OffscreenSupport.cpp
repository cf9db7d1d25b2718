// Leak checking around the OpenGL driver. The driver (Mesa, loaded by SDL when a context is
// made) keeps some allocations for the life of the process and unloads with SDL's video
// subsystem, so the leak checker at exit would see blocks from an unknown library that no
// rule can name. Keeping the libraries loaded lets it name them, and the rules below leave
// out what the driver and its helpers keep; leaks in our own code are still reported.
#include "OffscreenSupport.h"

#include <dlfcn.h>
#include <link.h>

namespace rendertest {

void KeepLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace rendertest

// Read by LeakSanitizer in sanitizer builds; an ordinary function otherwise.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libLLVM-15.so\n"
           "leak:libglapi.so\n";
}
