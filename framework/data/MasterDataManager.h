#pragma once
#include "framework/shell/TQBehaviour.h"

// Scene behaviour for the master-data tables. It loads nothing: before its first frame it only
// makes sure, once per run, that the tables exist.
class MasterDataManager : public TQBehaviour {
public:
    static inline bool IsInitialized = false;

    void Start() override;

    // The tables are class-wide statics that exist from start-up, so there is nothing to create
    // and nothing is formatted here.
    static void FormatAllData();

    static void ResetStatics();
};
