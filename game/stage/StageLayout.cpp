/*
 * Turns JSON text into the question layouts of the stages and the list of cheat-object templates.
 * Layouts are read one record at a time: a record that throws is dropped with a reason, and the
 * survivors are then renumbered so that groups and questions run from 1 without gaps. The template
 * list is taken whole or refused whole. Both Load methods hand their Parse to the shared data-file
 * loader, so the rules about content live in Parse alone.
 */
#include "game/stage/StageLayout.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <nlohmann/json.hpp>
#include "engine/data/DataLimits.h"
#include "engine/resources/Resources.h"
#include "framework/loader/DataWarnings.h"

namespace {

// "1, 2, 4" for messages.
std::string ListText(const std::vector<int>& ids) {
    std::string text;
    for (int id : ids) text += (text.empty() ? "" : ", ") + std::to_string(id);
    return text;
}

// An object the desk cannot hold: said once for all the layouts that name it.
struct ObjectProblem : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One layout from its JSON, or why it cannot be played.
StageLayoutElement ReadLayout(const nlohmann::json& l, const StageLayoutDataBase::ObjectCheck& objectCheck) {
    StageLayoutElement e;
    // Here and below, at() throws when the field is missing, and Parse turns the exception into a
    // skip reason for this one layout.
    e.ID = engine::DataLimits::Int(l.at("id"), "id");
    e.InnerID = engine::DataLimits::Int(l.at("inner"), "inner");
    // Stage numbers pick a group by a remainder that counts groups from 1.
    if (e.ID < 1) throw std::runtime_error("group id " + std::to_string(e.ID) + " is below 1");
    if (e.InnerID < 1) throw std::runtime_error("question number " + std::to_string(e.InnerID) + " is below 1");
    const std::string layout = l.at("layout").get<std::string>();
    if (layout == "Two") e.Layout = LayoutType::Two;
    else if (layout == "Three") e.Layout = LayoutType::Three;
    else throw std::runtime_error("layout \"" + layout + "\" is neither Two nor Three");
    // A missing answer becomes -1, which SetLayout takes as a draw at random. An explicit 0 passes
    // the checks too and leaves the question without an answer slot.
    e.AnswerPos = l.contains("answer") ? engine::DataLimits::Int(l["answer"], "answer") : -1;
    for (const auto& o : l.at("objects")) {
        const int mark = o.contains("mark") ? engine::DataLimits::Int(o["mark"], "mark") : 1;
        if (mark < 0 || mark > 4) throw std::runtime_error("mark " + std::to_string(mark) + " is outside 0-4");
        // Mark 0 is let through although MarkType has no member for it; the enum has int as its
        // fixed underlying type, so the cast keeps the value.
        e.Object.push_back({engine::DataLimits::Int(o.at("obj"), "obj"), static_cast<MarkType>(mark)});
    }
    // Surplus objects are no error: a "Two" layout with three objects passes, and only its first
    // two are checked below and laid out.
    if (static_cast<int>(e.Object.size()) < e.SlotCount()) throw std::runtime_error("it has fewer objects than slots");
    if (e.AnswerPos > e.SlotCount()) throw std::runtime_error("it puts the answer beyond its slots");
    for (int i = 0; i < e.SlotCount(); ++i) {
        const int obj = e.Object[static_cast<size_t>(i)].ObjID;
        if (obj < 0) throw std::runtime_error("object " + std::to_string(obj) + " is below 0");
        // An empty objectCheck accepts any object number from 0 up. A refusal is thrown as
        // ObjectProblem so that Parse can gather the layouts that share the same reason.
        if (objectCheck)
            if (auto why = objectCheck(obj)) throw ObjectProblem(*why);
    }
    return e;
}

} // namespace

std::optional<StageLayoutDataBase> StageLayoutDataBase::Parse(const std::string& text, std::string* error,
                                                              std::vector<std::string>* skipped,
                                                              const ObjectCheck& objectCheck) {
    std::vector<std::string> skips;
    // Both outputs are optional. The skips gathered so far are handed over on failure too, so the
    // caller can see why nothing was left.
    auto fail = [&](const std::string& why) -> std::optional<StageLayoutDataBase> {
        if (error) *error = why;
        if (skipped) *skipped = skips;
        return std::nullopt;
    };
    std::string unusable;
    const std::optional<nlohmann::json> records = engine::DataLimits::ParseJsonArrayField(text, "layouts", unusable);
    if (!records) return fail(unusable);

    StageLayoutDataBase db;
    std::map<int, std::vector<int>> inner; // question numbers kept, per group
    std::map<std::string, std::vector<std::string>> byObject; // an object's problem -> where it struck
    const auto& all = *records;
    for (size_t i = 0; i < all.size(); ++i) {
        const auto& l = all[i];
        std::string where = "layouts[" + std::to_string(i) + "]";
        // This runs outside the try block, and the const operator[] requires the key to exist, so
        // the record's shape is tested before the ids are read for the message.
        if (l.is_object() && l.contains("id") && l.contains("inner") && l["id"].is_number_integer() &&
            l["inner"].is_number_integer())
            where += " (group " + l["id"].dump() + " question " + l["inner"].dump() + ")";
        try {
            StageLayoutElement e = ReadLayout(l, objectCheck);
            // A group gets its entry only once a layout of it has been read without error, and a
            // first question is never a duplicate, so the lists in `inner` do not stay empty.
            auto& ids = inner[e.ID];
            if (std::find(ids.begin(), ids.end(), e.InnerID) != ids.end())
                throw std::runtime_error("the question appears twice");
            ids.push_back(e.InnerID);
            db.Layouts.push_back(std::move(e));
        } catch (const ObjectProblem& ex) {
            // This handler has to stand before the one for std::exception, which would otherwise
            // catch ObjectProblem as well and report the same object once per layout.
            byObject[ex.what()].push_back(where);
        } catch (const std::exception& ex) {
            std::string why = ex.what();
            // The library's own words start with its tag; the field path after it is what helps.
            if (auto at = why.find("] "); why.rfind("[json.exception", 0) == 0 && at != std::string::npos)
                why = why.substr(at + 2);
            skips.push_back(where + ": " + why + "; the question is skipped");
        }
    }
    // One message per distinct reason: if three layouts name the same refused object, the reason
    // is given once, followed by the three places.
    for (const auto& [why, wheres] : byObject) {
        std::string list;
        for (const auto& w : wheres) list += (list.empty() ? "" : ", ") + w;
        skips.push_back(why + (wheres.size() == 1 ? "; the question that uses it is skipped: " : "; the " + std::to_string(wheres.size()) + " questions that use it are skipped: ") + list);
    }
    // Past this point at least one layout exists, which the rbegin() and back() calls below depend
    // on.
    if (db.Layouts.empty())
        return fail(skips.empty() ? "there are no layouts" : "no layout can be played (" + skips.front() + ")");

    // Groups 1..n, and each group's questions 1..k: keep the order, close the gaps.
    std::map<int, int> groupTo;
    // The map runs through the groups in ascending order, and the size is read before the new
    // entry goes in. Groups 2 and 5 therefore become 1 and 2.
    for (const auto& [group, ids] : inner)
        if (!ids.empty()) groupTo.emplace(group, static_cast<int>(groupTo.size()) + 1);
    // Group ids are distinct and at least 1, so the highest one keeps its number exactly when
    // there is no gap. Groups 1, 2, 3 map 3 to 3; groups 1, 3 map 3 to 2 and are reported.
    if (groupTo.rbegin()->second != groupTo.rbegin()->first) {
        std::vector<int> from;
        for (const auto& [group, to] : groupTo) from.push_back(group);
        skips.push_back("the groups " + ListText(from) + " are played as 1-" + std::to_string(groupTo.size()));
    }
    for (auto& [group, ids] : inner) {
        std::vector<int> sorted = ids;
        std::sort(sorted.begin(), sorted.end());
        // The same reasoning within a group: distinct numbers from 1 up have no gap when the
        // largest equals their count.
        if (sorted.back() == static_cast<int>(sorted.size())) continue;
        skips.push_back("group " + std::to_string(group) + " has the questions " + ListText(sorted) + "; they are asked as 1-" +
                        std::to_string(sorted.size()));
        // The new number is the old one's place in the sorted list, counted from 1. With questions
        // 1, 3, 4, question 3 sits at index 1 and becomes 2.
        for (auto& e : db.Layouts)
            if (e.ID == group)
                e.InnerID = static_cast<int>(std::lower_bound(sorted.begin(), sorted.end(), e.InnerID) - sorted.begin()) + 1;
    }
    // This has to follow the loop above, which still matches layouts by their old group ids.
    for (auto& e : db.Layouts) e.ID = groupTo.at(e.ID);
    if (skipped) *skipped = skips;
    return db;
}

std::optional<StageLayoutDataBase> StageLayoutDataBase::Load(const std::string& path, const ObjectCheck& objectCheck,
                                                             std::string* error) {
    // The lambda carries objectCheck into Parse, since the loader's callback takes only the text
    // and the two outputs.
    return TQUL::Loader::LoadDataFile<StageLayoutDataBase>(
        path, error, [&](const std::string& text, std::string* why, std::vector<std::string>* skipped) {
            return Parse(text, why, skipped, objectCheck);
        });
}

std::optional<CheatObjDataBase> CheatObjDataBase::Parse(const std::string& text, std::string* error) {
    try {
        const auto json = engine::DataLimits::ParseJsonOrThrow(text);
        CheatObjDataBase db;
        // An entry that is not a string makes the conversion throw and the whole list is refused.
        // Leaving out just that entry would shift the ones after it, and layouts refer to
        // templates by index.
        db.CheatObjectList = json.at("objects").get<std::vector<std::string>>();
        if (db.CheatObjectList.empty()) throw std::runtime_error("no cheat objects");
        return db;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::optional<CheatObjDataBase> CheatObjDataBase::Load(const std::string& path, std::string* error) {
    // The skip list goes unused because this Parse never drops single entries.
    return TQUL::Loader::LoadDataFile<CheatObjDataBase>(
        path, error, [](const std::string& text, std::string* why, std::vector<std::string>*) { return Parse(text, why); });
}
