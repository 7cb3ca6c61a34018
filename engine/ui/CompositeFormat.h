#pragma once
#include <string>
#include <vector>

namespace engine
{
// Fills a composite format: "{0}" is replaced by the first argument, "{1}" by the second and so
// on; "{{" and "}}" stand for single braces. A placeholder without an argument, or one that is
// not a number, is kept as written.
std::string CompositeFormat(const std::string& format, const std::vector<std::string>& args);
} // namespace engine
