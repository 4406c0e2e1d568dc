#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

// How many cheat objects lie on the desk for one question.
enum class LayoutType : int { Two = 0, Three = 1 };
// The decoy mark an object shows; 0 (no member) is the answer look.
enum class MarkType : int { Face1 = 1, Face2 = 2, Face3 = 3, Poops = 4 };

// One desk slot: which cheat-object template lies there and the mark it shows.
struct CheatObjElement {
    int ObjID = 0;
    MarkType Mark = MarkType::Face1;
};

// One question of a stage's paper: its group, its number in the group, the desk layout, the slot
// carrying the answer (1-based; negative: drawn at random; 0: no slot) and the slot contents.
struct StageLayoutElement {
    int ID = 0;
    int InnerID = 0;
    LayoutType Layout = LayoutType::Two;
    int AnswerPos = -1;
    std::vector<CheatObjElement> Object;

    int SlotCount() const { return Layout == LayoutType::Two ? 2 : 3; }
};

// Every question layout of every group, as a data asset (assets/Data/StageLayoutDataBase.json).
class StageLayoutDataBase {
public:
    std::vector<StageLayoutElement> Layouts;

    // Why cheat object `objId` cannot lie on a desk (not in the list, an unknown template); none
    // when it can.
    using ObjectCheck = std::function<std::optional<std::string>(int objId)>;

    // {"layouts":[{"id":1,"inner":1,"layout":"Two"|"Three","answer":-1,
    //              "objects":[{"obj":0,"mark":1},...]}]}
    // A layout that cannot be played is left out, and why goes to `skipped`: a missing or mistyped
    // field, a group id below 1, a layout other than Two or Three, fewer objects than slots, a
    // mark outside 0..4, an answer slot beyond the layout, a question number given twice, or an
    // object `objectCheck` refuses. What is left is numbered again where it has gaps (groups
    // 1..n, each group's questions 1..k, in their order), saying so in `skipped`, because the
    // stage rules count on those runs. None, with the reason in `error`, when the text is not
    // such JSON or no layout is left.
    static std::optional<StageLayoutDataBase> Parse(const std::string& json, std::string* error = nullptr,
                                                    std::vector<std::string>* skipped = nullptr,
                                                    const ObjectCheck& objectCheck = {});
    // The database at a resource path ("Data/StageLayoutDataBase"): each skip is a warning naming
    // the file (once per run); none with `error` naming the file and the reason when nothing can
    // be played.
    static std::optional<StageLayoutDataBase> Load(const std::string& resourcePath, const ObjectCheck& objectCheck,
                                                   std::string* error);
};

// The cheat-object templates (prefab names), indexed by ObjID (assets/Data/CheatObjDataBase.json).
class CheatObjDataBase {
public:
    std::vector<std::string> CheatObjectList;

    static std::optional<CheatObjDataBase> Parse(const std::string& json, std::string* error = nullptr);
    // None with `error` naming the file and the reason when it is missing or malformed.
    static std::optional<CheatObjDataBase> Load(const std::string& resourcePath, std::string* error);
};
