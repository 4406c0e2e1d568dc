/*
 * Draws one dot per page, lights the shown one and reports the page whose dot the pointer enters.
 * UpdatePaging is the entry point: it rebuilds the dots only when the page count differs from the
 * last call, then lights one. The dots never change the page themselves; they call PageChangeFunc,
 * and its listener is expected to call UpdatePaging again.
 */
#include "game/ui/shop/PagingToggle.h"

#include <string>
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "framework/shell/BehaviourBase.h"
#include "framework/ui/BtnOnOff.h"
#include "utils/util/Util.h"

void PagingToggle::UpdatePaging(int pageMaxNum, int dispPage) {
    engine::Debug::Log("toggle : " + std::to_string(dispPage) + " / " + std::to_string(pageMaxNum));
    int shown = pageMaxNum == 0 ? dispPage : dispPage % pageMaxNum;
    // The remainder of a negative page is negative: page -1 of 3 gives -1, and adding 3 lights dot
    // 2, the last one.
    if (shown < 0) shown += pageMaxNum;
    if (pageMaxNum != _prevPageNum) Rebuild(pageMaxNum);
    UpdatePagingNum(shown);
}

void PagingToggle::Rebuild(int pageMaxNum) {
    for (const auto& toggle : _dispToggleList)
        if (BtnOnOff* t = toggle.Get()) engine::Object::Destroy(t->GetGameObject());
    _dispToggleList.clear();
    const BtnOnOff* templ = ToggleTemplate.Get();
    engine::GameObject* stage = ToggleStage.Get();
    for (int i = 0; templ && i < pageMaxNum; ++i) {
        BtnOnOff* toggle = TQUL::Behaviour::BehaviourBase::Instantiate(templ, stage, false);
        if (!toggle) continue;
        _dispToggleList.emplace_back(toggle);
        // The page number is copied into the handler, so each dot reports its own page after the
        // loop has moved on.
        auto enter = engine::WhileAlive(this, [i](PagingToggle& paging, engine::PointerEventData&) {
            if (paging.PageChangeFunc) paging.PageChangeFunc(i);
        });
        if (engine::Button* button = toggle->Btn.Get()) {
            Util::ForceSetEventTrigger(*button, enter, engine::UiEventType::PointerEnter);
        } else {
            // A dot without a button still reacts, through a trigger on its own object.
            auto* trigger = toggle->GetGameObject()->GetComponent<engine::EventTrigger>();
            if (!trigger) trigger = toggle->GetGameObject()->AddComponent<engine::EventTrigger>();
            Util::SetEventTrigger(*trigger, enter, engine::UiEventType::PointerEnter);
        }
    }
    _prevPageNum = pageMaxNum;
}

void PagingToggle::UpdatePagingNum(int id) {
    for (size_t i = 0; i < _dispToggleList.size(); ++i)
        if (BtnOnOff* toggle = _dispToggleList[i].Get()) toggle->SetBtnActive(static_cast<int>(i) == id);
}
