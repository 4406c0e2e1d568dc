#pragma once
#include <string>
#include <utility>

namespace TQUL::Manager {

// A text file from the packaged resources, as the resource manager caches it: the resource's
// name (the last part of its path) and its whole text.
class TextAsset {
public:
    TextAsset(std::string name, std::string text) : _name(std::move(name)), _text(std::move(text)) {}

    const std::string& Name() const { return _name; }
    const std::string& Text() const { return _text; }

private:
    std::string _name;
    std::string _text;
};

} // namespace TQUL::Manager
