// Load states, their names and the events that carry them.
#include "Store/Kestrelle/Loading/LoadStateEvent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Store::LoadState;
using ::testing::ElementsAre;

TEST(LoadStateTest, NamesKindsAndNumbers)
{
    struct Row {
        int number;
        LoadState::enLoadState kind;
        const wchar_t* name;
    };
    const Row rows[] = {
        {0, LoadState::ls_Undefined, L"undefined"},
        // The state of construction has no name of its own and is no kind.
        {1, LoadState::ls_Undefined, L"chunk_Unknown"},
        {2, LoadState::ls_Ready, L"LoadManager ready"},
        {3, LoadState::ls_Uninitialized, L"LoadManager uninitialized"},
        {4, LoadState::ls_Loading, L"Loading"},
        {5, LoadState::ls_Paused, L"Paused"},
        {6, LoadState::ls_Done, L"Done"},
        {7, LoadState::ls_Aborted, L"Aborted"},
        {8, LoadState::ls_Undefined, L"chunk_Unknown"},
        {-1, LoadState::ls_Undefined, L"chunk_Unknown"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        EXPECT_EQ(LoadState::getKind(row.number), row.kind);
        EXPECT_EQ(LoadState::getName(static_cast<LoadState::enLoadState>(row.number)), row.name);
        EXPECT_EQ(LoadState::getID(static_cast<LoadState::enLoadState>(row.number)), row.number);
    }
    EXPECT_THAT(LoadState::getKinds(),
                ElementsAre(LoadState::ls_Undefined, LoadState::ls_Ready, LoadState::ls_Uninitialized,
                            LoadState::ls_Loading, LoadState::ls_Paused, LoadState::ls_Done, LoadState::ls_Aborted));
}

TEST(LoadStateTest, ProgressTravelsAsALoadingStateEvent)
{
    const Store::ProgressEvent progress(1, 0, 2);
    const Store::LoadStateEvent& event = progress;
    EXPECT_EQ(event.getState(), LoadState::ls_Loading);
    EXPECT_EQ(event.getStateName(), L"Loading");
    const auto* back = dynamic_cast<const Store::ProgressEvent*>(&event);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getCurVal(), 1);
    EXPECT_EQ(back->getMinVal(), 0);
    EXPECT_EQ(back->getMaxVal(), 2);
    EXPECT_EQ(Store::LoadStateEvent(LoadState::ls_Done).getStateName(), L"Done");
}

}  // namespace
