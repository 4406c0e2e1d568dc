#pragma once
#include <any>
#include <map>
#include <string>

namespace TQUL::Utils {

// Parameters handed to the next scene by the loading manager.
class SceneData {
public:
    using Param = std::map<std::string, std::any>;
    // Copies every entry of param, replacing values of keys already present; none does nothing.
    void SetParam(const Param* param) {
        if (!param) return;
        for (auto& [k, v] : *param) _param[k] = v;
    }
    Param& GetParam() { return _param; }
    void Clear() { _param.clear(); }

private:
    Param _param;
};

} // namespace TQUL::Utils
