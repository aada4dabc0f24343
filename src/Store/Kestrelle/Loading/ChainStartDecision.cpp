/*
 * Turns a read status and two bricklet filters into one action with its trace and filter. An empty
 * filter means no restriction, so an empty current filter has left nothing out, while an empty
 * wanted one asks for more than a filtered read holds. A filtered set is therefore reread only
 * when its filter must grow.
 */
#include "Store/Kestrelle/Loading/ChainStartDecision.h"

namespace Store {

namespace {

ChainStartDecision make(ChainStartDecision::enAction action, const wchar_t* trace,
                        std::set<Base::String> filter = std::set<Base::String>())
{
    ChainStartDecision decision;
    decision.action = action;
    decision.trace = trace;
    decision.filter = std::move(filter);
    return decision;
}

}  // namespace

ChainStartDecision ChainStartDecision::decide(int readStatus, const std::set<Base::String>& current,
                                              const std::set<Base::String>& wanted,
                                              const std::function<bool()>& hasChanged)
{
    std::set<Base::String> both = current;
    both.insert(wanted.begin(), wanted.end());
    // The union contains current, so comparing sizes is enough: {A, B} with {B} stays at 2, with
    // {C} it grows to 3.
    const bool widened = both.size() > current.size();
    switch (readStatus) {
    case 0: return make(ReadNew, L"", wanted);
    case 1: return make(Nothing, L"ExpResult already in use");
    case 2:
        if (current.empty()) {
            return make(Continue, L"Continue read incomplete ExpResult");
        }
        if (wanted.empty()) {
            return make(Reread, L"Re-read partial read incomplete ExpResult", wanted);
        }
        // Continue carries no filter, as the set's own already covers the wanted one.
        if (!widened) {
            return make(Continue, L"Continue read partial read incomplete ExpResult (again partial)");
        }
        // The chain reader clears the set before a reread, so the union is needed to bring back
        // what current had let in.
        return make(Reread, L"Re-read partial read incomplete ExpResult (again partial)", both);
    case 3:
    case 4:
    case 5: {
        // Asked before the filters are looked at; a reread ignores the answer.
        const bool changed = hasChanged();
        if (current.empty()) {
            return changed ? make(Continue, L"Continue read already read ExpResult")
                           : make(Nothing, L"ExpResult already read");
        }
        if (wanted.empty()) {
            return make(Reread, L"Re-read partial read ExpResult", wanted);
        }
        if (!widened) {
            return changed ? make(Continue, L"Re-read partial read ExpResult - file is continued")
                           : make(Nothing, L"ExpResult already read");
        }
        return make(Reread, L"Re-read partial read ExpResult (again partial)", both);
    }
    default: {
        ChainStartDecision decision = make(Nothing, L"Unknown ExpResult state");
        decision.isError = true;
        return decision;
    }
    }
}

}  // namespace Store
