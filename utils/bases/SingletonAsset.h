#pragma once
#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include "engine/core/Debug.h"
#include "utils/errors/Exceptions.h"
#include "utils/errors/NotSupportedException.h"
#include "engine/core/Statics.h"
#include "utils/debug/TypeName.h"

namespace Vantor::VTUL::Utils {

// Base of a data asset (designer-tuned values held in memory) with one live instance per T,
// which must be made explicitly with Create() before anyone reads Instance(). T is the derived
// class itself and needs a default constructor this base can reach (public, or private with
// `friend class SingletonAsset<T>;`).
//
// Lifecycle hooks mirror an engine asset's: OnEnable while it is being created, OnCreate right
// after, OnDisable and OnDestroy when the asset is unloaded, which happens once nothing holds it
// any more (Release() only forgets it; a holder of InstanceShared() keeps it loaded).
template <class T>
class SingletonAsset {
public:
    virtual ~SingletonAsset() = default;
    SingletonAsset(const SingletonAsset&) = delete;
    SingletonAsset& operator=(const SingletonAsset&) = delete;

    // When true, the base hooks write one debug line each ("<type>::OnCreate()").
    static inline bool IsDebugLog = false;

    static T& Instance() { return *InstanceShared(); }
    static std::shared_ptr<T> InstanceShared() {
        if (!_instance) throw NotSupportedException("インスタンスが存在しません。Create()メソッドを先に呼び出す必要があります。");
        return _instance;
    }
    static bool HasInstance() { return _instance != nullptr; }

    static void Create() {
        static_assert(std::is_base_of_v<SingletonAsset<T>, T>, "T must derive from SingletonAsset<T>");
        if (_instance) throw NotSupportedException("既にインスタンスが存在します。");
        if (_isLock)
            throw ClosedLoopException("初期化処理が再帰的に呼び出されました。OnEnable()内でInstanceプロパティを参照していないか確認してください。");
        static const bool registered = (engine::Statics::Register(&ResetStatics), true);
        (void)registered;
        _isLock = true;
        try {
            std::shared_ptr<T> created(new T(), &Unload);
            // The engine enables an asset as part of creating it.
            static_cast<SingletonAsset<T>&>(*created).OnEnable();
            _instance = created;
            static_cast<SingletonAsset<T>&>(*created).OnCreate();
        } catch (...) {
            _isLock = false;
            throw;
        }
        _isLock = false;
    }

    static void Release() { _instance.reset(); }

    // Forgets the instance and the flags (between tests; engine::Statics::ResetStatics calls it).
    static void ResetStatics() {
        _instance.reset();
        _isLock = false;
        IsDebugLog = false;
    }

protected:
    SingletonAsset() = default;

    virtual void OnEnable() { DebugLog("OnEnable"); }
    virtual void OnDisable() { DebugLog("OnDisable"); }
    virtual void OnCreate() { DebugLog("OnCreate"); }
    virtual void OnDestroy() { DebugLog("OnDestroy"); }

private:
    static void DebugLog(const char* step) {
        if (IsDebugLog) engine::Debug::Log(TypeName::Of<T>() + "::" + step + "()");
    }
    // Deleter: the asset is unloaded once its last holder lets go.
    static void Unload(T* asset) {
        auto& base = static_cast<SingletonAsset<T>&>(*asset);
        try {
            base.OnDisable();
            base.OnDestroy();
        } catch (...) {
            engine::Debug::LogException(std::current_exception(), TypeName::Of<T>() + " unload");
        }
        delete asset;
    }

    static inline bool _isLock = false; // a Create() is in progress
    static inline std::shared_ptr<T> _instance;
};

} // namespace Vantor::VTUL::Utils
