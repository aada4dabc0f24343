#include "Store/Chunkfile/Codes/ChunkBrickletDataTypeCode.h"
#include "Store/Chunkfile/Codes/ChunkCreationCause.h"
#include "Store/Chunkfile/Codes/ChunkIncidentCause.h"
#include "Store/Chunkfile/Codes/ChunkKinds.h"

#include "Support/ResultFileImage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using ResultImage::fourLetters;
using Store::ChunkBrickletDataTypeCode;
using Store::ChunkCreationCause;
using Store::ChunkIncidentCause;
using Store::ChunkKinds;

std::string narrow(const Base::String& text)
{
    return text.getString(false);
}

// Every kind with its letters and name, in the order getKinds lists them.
TEST(ChunkKindsTest, EveryKindMapsBothWaysAndIsListedInOrder)
{
    const struct {
        ChunkKinds::KindOfChunk kind;
        int value;
        const char* name;
    } rows[] = {
        {ChunkKinds::chnk_Magic, 1, "chnk_Magic"},
        {ChunkKinds::chnk_Meta, fourLetters("META"), "chnk_Meta"},
        {ChunkKinds::chnk_Experiment, fourLetters("EXPD"), "chnk_Experiment"},
        {ChunkKinds::chnk_ExpStruct, fourLetters("EXPS"), "chnk_ExpStruct"},
        {ChunkKinds::chnk_CCS, fourLetters("CCSY"), "chnk_CCS"},
        {ChunkKinds::chnk_EEParams, fourLetters("EEPA"), "chnk_EEParams"},
        {ChunkKinds::chnk_Processor, fourLetters("PROC"), "chnk_Processor"},
        {ChunkKinds::chnk_View, fourLetters("VIEW"), "chnk_View"},
        {ChunkKinds::chnk_Bricklet, fourLetters("BKLT"), "chnk_Bricklet"},
        {ChunkKinds::chnk_BrickletReference, fourLetters("BREF"), "chnk_BrickletReference"},
        {ChunkKinds::chnk_ExpStructMod, fourLetters("SMOD"), "chnk_ExpStructMod"},
        {ChunkKinds::chnk_EEParamMod, fourLetters("PMOD"), "chnk_EEParamMod"},
        {ChunkKinds::chnk_Incident, fourLetters("INCI"), "chnk_Incident"},
        {ChunkKinds::chnk_Marker, fourLetters("MARK"), "chnk_Marker"},
        {ChunkKinds::chnk_Chain, fourLetters("CHAI"), "chnk_Chain"},
        {ChunkKinds::chnk_FileSeq, fourLetters("FSEQ"), "chnk_FileSeq"},
        {ChunkKinds::chnk_EOED, fourLetters("EOED"), "chnk_EOED"},
    };
    std::vector<ChunkKinds::KindOfChunk> listed;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ChunkKinds::getID(row.kind), row.value);
        EXPECT_EQ(ChunkKinds::getKind(row.value), row.kind);
        EXPECT_EQ(narrow(ChunkKinds::getName(row.kind)), row.name);
        listed.push_back(row.kind);
    }
    EXPECT_EQ(ChunkKinds::getKinds(), listed);
}

TEST(ChunkKindsTest, ValuesOfNoKind)
{
    const struct {
        int value;
        const char* name;
    } rows[] = {
        {0, "chnk_Unknown"},
        {2, "chunk_Unknown"},
        {fourLetters("ATEM"), "chunk_Unknown"},  // META's letters reversed
        {fourLetters("AAAA"), "chunk_Unknown"},
        {-1, "chunk_Unknown"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(ChunkKinds::getKind(row.value), ChunkKinds::chnk_Unknown);
        EXPECT_EQ(narrow(ChunkKinds::getName(static_cast<ChunkKinds::KindOfChunk>(row.value))), row.name);
    }
}

TEST(ChunkCreationCauseTest, OnlyOneIsUserInitiated)
{
    const struct {
        int value;
        ChunkCreationCause::Kind kind;
        const char* name;
    } rows[] = {
        {0, ChunkCreationCause::cause_Mandatory, "cause_Mandatory"},
        {1, ChunkCreationCause::cause_UserInitiated, "cause_UserInitiated"},
        {2, ChunkCreationCause::cause_Mandatory, "Cause_Mandatory"},
        {5, ChunkCreationCause::cause_Mandatory, "Cause_Mandatory"},
        {7, ChunkCreationCause::cause_Mandatory, "Cause_Mandatory"},
        {-1, ChunkCreationCause::cause_Mandatory, "Cause_Mandatory"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(ChunkCreationCause::getKind(row.value), row.kind);
        // The name belongs to the value itself, not to the kind it reads as.
        EXPECT_EQ(narrow(ChunkCreationCause::getName(static_cast<ChunkCreationCause::Kind>(row.value))), row.name);
    }
    EXPECT_EQ(ChunkCreationCause::getID(ChunkCreationCause::cause_UserInitiated), 1);
    EXPECT_EQ(ChunkCreationCause::getKinds(),
              (std::vector<ChunkCreationCause::Kind>{ChunkCreationCause::cause_Mandatory,
                                                     ChunkCreationCause::cause_UserInitiated}));
}

TEST(ChunkIncidentCauseTest, CausesOneToEightHaveNamesAllOthersReadAsUnknown)
{
    const struct {
        int value;
        ChunkIncidentCause::Kind kind;
        const char* name;
    } rows[] = {
        {0, ChunkIncidentCause::inct_Unknown, "inct_Unknown"},
        {1, ChunkIncidentCause::inct_ExperimentPaused, "inct_ExperimentPaused"},
        {2, ChunkIncidentCause::inct_ExperimentResumed, "inct_ExperimentResumed"},
        {3, ChunkIncidentCause::inct_ExperimentStopped, "inct_ExperimentStopped"},
        {4, ChunkIncidentCause::inct_ExperimentRestarted, "inct_ExperimentRestarted"},
        {5, ChunkIncidentCause::inct_DataSaveDisabled, "inct_DataSaveDisabled"},
        {6, ChunkIncidentCause::inct_DataSaveEnabled, "inct_DataSaveEnabled"},
        {7, ChunkIncidentCause::inct_ScriptsActivated, "inct_ScriptsActivated"},
        {8, ChunkIncidentCause::inct_ScriptsDeactivated, "inct_ScriptsDeactivated"},
        {9, ChunkIncidentCause::inct_Unknown, "inct_Unknown"},
        {-3, ChunkIncidentCause::inct_Unknown, "inct_Unknown"},
    };
    std::vector<ChunkIncidentCause::Kind> named;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(ChunkIncidentCause::getKind(row.value), row.kind);
        EXPECT_EQ(narrow(ChunkIncidentCause::getName(static_cast<ChunkIncidentCause::Kind>(row.value))), row.name);
        if (row.value >= 1 && row.value <= 8) {
            EXPECT_EQ(ChunkIncidentCause::getID(row.kind), row.value);
            named.push_back(row.kind);
        }
    }
    EXPECT_EQ(ChunkIncidentCause::getKinds(), named);
}

TEST(ChunkBrickletDataTypeCodeTest, CodesNamesAndBits)
{
    const struct {
        int value;
        ChunkBrickletDataTypeCode::Kind kind;
        const char* name;
        int bits;
    } rows[] = {
        {0, ChunkBrickletDataTypeCode::None, "", 0},
        {fourLetters("UI16"), ChunkBrickletDataTypeCode::UI16, "UI16", 16},
        {fourLetters("SI16"), ChunkBrickletDataTypeCode::SI16, "SI16", 16},
        {fourLetters("SI20"), ChunkBrickletDataTypeCode::SI20, "SI20", 20},
        {fourLetters("SI32"), ChunkBrickletDataTypeCode::SI32, "SI32", 32},
        {7, static_cast<ChunkBrickletDataTypeCode::Kind>(7), "inct_Unknown", 0},
    };
    std::vector<ChunkBrickletDataTypeCode::Kind> listed;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(ChunkBrickletDataTypeCode::getID(row.kind), row.value);
        EXPECT_EQ(narrow(ChunkBrickletDataTypeCode::getName(row.kind)), row.name);
        EXPECT_EQ(ChunkBrickletDataTypeCode::getNumberOfRelevantBitsInOneData(row.kind), row.bits);
        if (row.value != 7) {
            EXPECT_EQ(ChunkBrickletDataTypeCode::getKind(ChunkBrickletDataTypeCode::getName(row.kind)), row.kind);
            listed.push_back(row.kind);
        }
    }
    EXPECT_EQ(ChunkBrickletDataTypeCode::getKinds(), listed);
}

TEST(ChunkBrickletDataTypeCodeTest, KindFromBitsAndFromText)
{
    const struct {
        int bits;
        bool isSigned;
        ChunkBrickletDataTypeCode::Kind kind;
    } fromBits[] = {
        {32, true, ChunkBrickletDataTypeCode::SI32},  {32, false, ChunkBrickletDataTypeCode::None},
        {20, true, ChunkBrickletDataTypeCode::SI20},  {20, false, ChunkBrickletDataTypeCode::None},
        {16, true, ChunkBrickletDataTypeCode::SI16},  {16, false, ChunkBrickletDataTypeCode::UI16},
        {8, true, ChunkBrickletDataTypeCode::None},   {64, true, ChunkBrickletDataTypeCode::None},
        {-16, true, ChunkBrickletDataTypeCode::None},
    };
    for (const auto& row : fromBits) {
        SCOPED_TRACE(std::to_string(row.bits) + (row.isSigned ? " signed" : " unsigned"));
        EXPECT_EQ(ChunkBrickletDataTypeCode::getKind(row.bits, row.isSigned), row.kind);
    }
    const struct {
        const wchar_t* text;
        ChunkBrickletDataTypeCode::Kind kind;
    } fromText[] = {
        {L"SI20", ChunkBrickletDataTypeCode::SI20}, {L"si20", ChunkBrickletDataTypeCode::None},
        {L"UI16", ChunkBrickletDataTypeCode::UI16}, {L"SI20 ", ChunkBrickletDataTypeCode::None},
        {L"", ChunkBrickletDataTypeCode::None},     {L"inct_Unknown", ChunkBrickletDataTypeCode::None},
    };
    for (const auto& row : fromText) {
        SCOPED_TRACE(Base::String(row.text).getString(false));
        EXPECT_EQ(ChunkBrickletDataTypeCode::getKind(Base::String(row.text)), row.kind);
    }
}

TEST(ChunkBrickletDataTypeCodeTest, RelevantBitsOfAnItem)
{
    const struct {
        ChunkBrickletDataTypeCode::Kind kind;
        unsigned bytes;
        int bits;
    } rows[] = {
        {ChunkBrickletDataTypeCode::SI20, 4, 20},
        {ChunkBrickletDataTypeCode::SI32, 2, 16},
        {ChunkBrickletDataTypeCode::UI16, 2, 16},
        {ChunkBrickletDataTypeCode::None, 3, 24},
        {ChunkBrickletDataTypeCode::SI32, 4, 32},
        {ChunkBrickletDataTypeCode::SI16, 0, 0},
        {static_cast<ChunkBrickletDataTypeCode::Kind>(7), 1, 8},
        // An item size taken from a file neither wraps around nor overflows the result.
        {ChunkBrickletDataTypeCode::None, 0x20000000u, INT_MAX},
        {ChunkBrickletDataTypeCode::SI20, 0xFFFFFFFFu, 20},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.kind) + " with " + std::to_string(row.bytes) + " bytes");
        EXPECT_EQ(ChunkBrickletDataTypeCode::getNumberOfRelevantBitsInOneDataItem(row.kind, row.bytes), row.bits);
    }
}

// The tables of names are built at the first call. Here several threads make that first call at
// the same moment, in a fresh process, for every code set; each must get the right names.
TEST(ChunkCodesDeathTest, NamesAreBuiltOnceWhenThreadsAskFirst)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atomic<int> ready{0};
            std::atomic<int> wrong{0};
            const int threads = 8;
            std::vector<std::thread> askers;
            for (int i = 0; i < threads; ++i) {
                askers.emplace_back([&] {
                    ++ready;
                    while (ready.load() < threads) {
                    }
                    for (int round = 0; round < 50; ++round) {
                        wrong += ChunkKinds::getName(ChunkKinds::chnk_Meta) != Base::String(L"chnk_Meta");
                        wrong += ChunkCreationCause::getName(ChunkCreationCause::cause_UserInitiated) !=
                            Base::String(L"cause_UserInitiated");
                        wrong += ChunkIncidentCause::getName(ChunkIncidentCause::inct_ScriptsActivated) !=
                            Base::String(L"inct_ScriptsActivated");
                        wrong += ChunkBrickletDataTypeCode::getName(ChunkBrickletDataTypeCode::SI20) !=
                            Base::String(L"SI20");
                    }
                });
            }
            for (auto& asker : askers) {
                asker.join();
            }
            std::exit(wrong.load() == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
