/*
 * Maps view type names to 64-bit codes that hold eight letters each. The constructor packs the
 * fixed pairs into the map when getInstance is first called, and findCode afterwards only reads
 * that map.
 */
#include "Store/Chunkfile/Writing/ViewTypeTable.h"

namespace Store {

ViewTypeTable::ViewTypeTable()
{
    // Each code needs at least eight characters, because packCode reads that many without looking
    // for the terminator. A name listed twice would keep its last code.
    static const char* const pairs[][2] = {
        {"Image_V3", "2DSELDIR"},
        {"2DForwardBackward", "2DSELDIR"},
        {"2DOf3D", "2DOF3DSP"},
        {"Spectroscopy", "1DOF3DSC"},
        {"SPMSpectroscopy_V3", "1DOF3DSC"},
        {"AtMa", "1DPROFIL"},
        {"AtMa_V3", "1DPROFIL"},
        {"ForceCurve", "FRCCURVE"},
        {"IFControl", "INTERFER"},
        {"AmplPhase_V3", "PHASEAMP"},
        {"ESp_V3", "CONCRVST"},
        {"ESp_Live_V3", "1DSIMPLE"},
        {"ESp_Snapshot_V3", "PARCRVST"},
        {"ESpGenericSem_V3", "2DDOWNWD"},
        {"ESpSemSam_V3", "DSCREM2D"},
        {"ESpLineScan_V3", "DSCREMAP"},
        {"2DExpElement", "NONDESCR"},
        {"Universal_V3", "NONDESCR"},
        {"ContinuousCurve_V3", "CONTICRV"},
        {"ImageTest_V3", "2DSELDIR"},
        {"Simple1D", "1DSIMPLE"},
        {"Simple2D", "2DSIMPLE"},
        {"not implemented", "2DUPDOWN"},
        {"unused", "LINKSYNC"},
    };
    for (const auto& pair : pairs) {
        m_codes[Base::String(pair[0], true)] = packCode(pair[1]);
    }
}

const ViewTypeTable& ViewTypeTable::getInstance()
{
    static const ViewTypeTable table;
    return table;
}

// When the name is not found, code keeps the caller's value.
bool ViewTypeTable::findCode(const Base::String& viewTypeName, uint64_t& code) const
{
    const auto found = m_codes.find(viewTypeName);
    if (found == m_codes.end()) {
        return false;
    }
    code = found->second;
    return true;
}

uint64_t ViewTypeTable::packCode(const char* letters)
{
    uint64_t code = 0;
    for (int i = 0; i < 8; ++i) {
        // "2DSIMPLE" gives 0x32, then 0x3244, and finally 0x324453494D504C45. The unsigned cast
        // keeps a character above 0x7F from sign-extending over the letters already packed.
        code = (code << 8) | static_cast<unsigned char>(letters[i]);
    }
    return code;
}

}  // namespace Store
