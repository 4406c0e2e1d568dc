#include "framework/data/MasterDataManager.h"

#include "utils/bases/SingletonStatics.h"

namespace {
[[maybe_unused]] const bool registered =
    (Vantor::VTUL::Utils::SingletonStatics::Register(&MasterDataManager::ResetStatics), true);
} // namespace

void MasterDataManager::Start() {
    if (IsInitialized) return;
    FormatAllData();
    IsInitialized = true;
}

void MasterDataManager::FormatAllData() {}

void MasterDataManager::ResetStatics() { IsInitialized = false; }
