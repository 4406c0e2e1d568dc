#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "engine/render/Texture.h"

namespace engine {

struct Material;

// Camera-space depth of what a camera drew, one value per pixel of its viewport (top row
// first): the distance along the view axis in world units, +infinity where only the clear
// colour is. Built only for cameras whose depthTextureMode asks for it.
struct DepthImage {
    int width = 0, height = 0;
    std::vector<float> z;

    bool Empty() const { return z.empty(); }
    // Clamps to the edge, so a program may read its neighbours without bounds checks.
    float At(int x, int y) const;
};

// What a full-screen program reads: the image it is blitted from, the camera's depth (null
// when the camera asked for none) and the material carrying its properties.
struct ShaderInputs {
    const Texture& source;
    const DepthImage* depth;
    const Material& material;
};

// A full-screen image program. Our backends draw triangles only, so image programs run on the
// CPU over what a camera drew: the program writes every pixel of `dest`, which has the size of
// the source.
class Shader {
public:
    using Program = std::function<void(const ShaderInputs& in, std::vector<uint8_t>& dest)>;

    Shader(std::string name, Program program) : _name(std::move(name)), _program(std::move(program)) {}
    static std::shared_ptr<Shader> Create(std::string name, Program program) {
        return std::make_shared<Shader>(std::move(name), std::move(program));
    }

    const std::string& Name() const { return _name; }
    // Runs the program; a shader without one copies the source.
    void Run(const ShaderInputs& in, std::vector<uint8_t>& dest) const;

private:
    std::string _name;
    Program _program;
};

using ShaderPtr = std::shared_ptr<Shader>;

} // namespace engine
