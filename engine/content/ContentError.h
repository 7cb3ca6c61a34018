#pragma once
#include <stdexcept>
#include <string>

namespace engine
{
// A fault in an authored content file, with where it is: the file, the object path inside it
// and the field.
class ContentError : public std::runtime_error
{
public:
    ContentError(std::string file, std::string objectPath, std::string field, const std::string& problem)
        : std::runtime_error(Describe(file, objectPath, field, problem)), m_file(std::move(file)),
          m_objectPath(std::move(objectPath)), m_field(std::move(field))
    {
    }
    const std::string& File() const { return m_file; }
    const std::string& ObjectPath() const { return m_objectPath; }
    const std::string& Field() const { return m_field; }

    static std::string Describe(const std::string& file, const std::string& path, const std::string& field,
                                const std::string& problem)
    {
        std::string s = file;
        if (!path.empty()) s += ": object \"" + path + "\"";
        if (!field.empty()) s += ", field \"" + field + "\"";
        return s + ": " + problem;
    }

private:
    std::string m_file, m_objectPath, m_field;
};
} // namespace engine
