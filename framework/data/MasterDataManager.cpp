/*
 * Runs the empty formatting hook once per run: the static flag turns later Start calls away until
 * ResetStatics clears it.
 */
#include "framework/data/MasterDataManager.h"

#include "engine/core/Statics.h"

namespace {
[[maybe_unused]] const bool registered =
    (engine::Statics::Register(&MasterDataManager::ResetStatics), true);
} // namespace

void MasterDataManager::Start() {
    if (IsInitialized) return;
    FormatAllData();
    IsInitialized = true;
}

void MasterDataManager::FormatAllData() {}

void MasterDataManager::ResetStatics() { IsInitialized = false; }
