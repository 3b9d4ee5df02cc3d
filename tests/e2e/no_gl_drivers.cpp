// Preloaded into the program to stand for a machine without Mesa's drivers:
// every dlopen of an OpenGL vendor library (libGLX_mesa, libEGL_mesa) or of
// a driver (the *_dri.so files, Mesa 24's libgallium) fails as it would with
// the files absent. Emptying LIBGL_DRIVERS_PATH does this only up to Mesa 23:
// from Mesa 24 on the vendor library links the drivers in directly.
#include <dlfcn.h>

#include <cstring>

namespace {

const char* const kBlockedNames[] = {"libGLX_", "libEGL_", "_dri.so", "libgallium"};

bool IsBlocked(const char* file) {
    if (file == nullptr) return false;
    for (const char* name : kBlockedNames) {
        if (std::strstr(file, name) != nullptr) return true;
    }
    return false;
}

}  // namespace

extern "C" void* dlopen(const char* file, int mode) {
    using Dlopen = void* (*)(const char*, int);
    static const Dlopen next_dlopen = reinterpret_cast<Dlopen>(dlsym(RTLD_NEXT, "dlopen"));
    if (IsBlocked(file)) return nullptr;
    return next_dlopen(file, mode);
}
