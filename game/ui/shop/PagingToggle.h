#pragma once
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "utils/util/MulticastEvent.h"

namespace engine { class GameObject; }
class BtnOnOff;

// The row of page dots under the shop's grid: one toggle per page, the shown page lit. Sliding
// a finger over the dots switches pages (each dot reports pointer enter), so no tap is needed.
class PagingToggle : public engine::Behaviour {
public:
    // The template of one dot: a BtnOnOff on an object made from a prefab (kept inactive by the
    // builder), and the parent the dots are built under.
    engine::Ref<BtnOnOff> ToggleTemplate;
    engine::Ref<engine::GameObject> ToggleStage;
    // Told the page whose dot the finger entered.
    Vantor::VTUL::Utils::MulticastEvent<int> PageChangeFunc;

    // Rebuilds the dots when the page count changed since the last call, then lights the dot of
    // dispPage wrapped into the page count (dispPage itself when there are no pages).
    void UpdatePaging(int pageMaxNum, int dispPage);
    // Lights dot id only.
    void UpdatePagingNum(int id);

    const std::vector<engine::Ref<BtnOnOff>>& DispToggleList() const { return _dispToggleList; }
    int PrevPageNum() const { return _prevPageNum; }

private:
    void Rebuild(int pageMaxNum);

    std::vector<engine::Ref<BtnOnOff>> _dispToggleList;
    int _prevPageNum = 0;
};
