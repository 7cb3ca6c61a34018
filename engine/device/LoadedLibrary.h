#pragma once
#include <string>
#include <type_traits>

namespace engine
{
// A shared library opened by name when a feature first needs it, rather than mapped by the
// loader before the game starts. It stays loaded for the rest of the run. Bind finds one
// function; the first thing that could not be found is kept as the reason it cannot be used.
class LoadedLibrary
{
public:
    explicit LoadedLibrary(const char* fileName);

    // Empty while everything asked for was found.
    const std::string& Error() const { return m_error; }
    void Fail(std::string why)
    {
        if (m_error.empty()) m_error = std::move(why);
    }

    template <typename Function> void Bind(Function*& function, const char* name)
    {
        static_assert(std::is_function_v<Function>);
        function = reinterpret_cast<Function*>(Find(name));
        if (!function) Fail(m_fileName + " has no " + name);
    }

private:
    void* Find(const char* name) const;
    std::string m_fileName;
    void* m_handle = nullptr;
    std::string m_error;
};
} // namespace engine
