/*
 * Opens a shared library with its symbols resolved up front and keeps the loader's message on
 * failure, after which lookups give null.
 */
#include "engine/device/LoadedLibrary.h"

#include <dlfcn.h>

namespace engine
{
LoadedLibrary::LoadedLibrary(const char* fileName) : m_fileName(fileName)
{
    m_handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
    {
        const char* why = dlerror();
        m_error = why ? why : m_fileName + " cannot be loaded";
    }
}

void* LoadedLibrary::Find(const char* name) const { return m_handle ? dlsym(m_handle, name) : nullptr; }
} // namespace engine
