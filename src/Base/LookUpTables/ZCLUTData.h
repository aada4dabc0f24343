#ifndef BASE_UTILITIES_ZCLUTDATA_H
#define BASE_UTILITIES_ZCLUTDATA_H

#include "Base/LookUpTables/ILUTListener.h"
#include "Base/LookUpTables/LUTData.h"
#include "Base/Numeric/StringNumberLess.h"
#include "Base/Threads/ObservedSubject.h"

#include <map>
#include <vector>

namespace Base {

// A set of look-up tables that belong together: voltage limits for V2 and V3, named sources
// each assigned a list of LUT numbers (three per aperture), and numbered LUTs whose four rows
// are "mv2", "cv2", "mv3" and "cv3".
//
// A full LUT name is the LUT's number, ": " and its plane name; a plane name holds no ": ".
// Source names are kept upper-cased and matched without regard to case; LUT names are
// case-sensitive. The set listens to its LUTs and reports every change of theirs and its own
// to its listeners. Refused operations log an internal error and throw Base::Exception
// "Internal Error." before changing anything.
class ZCLUTData : public ObservedSubject<ILUTListener, ILUTListener::LUTEvents>, public ILUTListener {
public:
    ZCLUTData();
    ZCLUTData(const ZCLUTData& other);
    ZCLUTData& operator=(const ZCLUTData& other);
    virtual ~ZCLUTData();

    double minV2() const { return m_minV2; }
    double maxV2() const { return m_maxV2; }
    double minV3() const { return m_minV3; }
    double maxV3() const { return m_maxV3; }
    void setMinV2(double value);
    void setMaxV2(double value);
    void setMinV3(double value);
    void setMaxV3(double value);

    // New sources get three zeros per aperture; existing assignments stay as they are.
    void setNumApertures(int count);

    void addSource(const String& name);
    bool hasSource(const String& name) const;
    void removeSource(const String& name);
    void renameSource(const String& oldName, const String& newName);
    std::vector<String> sourceNames() const;
    // Changes made through the reference are not reported.
    const std::vector<int>& assignment(const String& name) const;
    std::vector<int>& assignment(const String& name);

    // Returns the number of the LUT with the name's plane part, creating the LUT if needed.
    int addLUT(const String& name, String* fullName = nullptr);
    // By plane name: the first LUT with that plane part; by full name: the LUT under that name.
    bool hasLUT(const String& name, int* number = nullptr) const;
    bool hasLUT(int number, String* fullName = nullptr) const;
    // Renumbers the remaining LUTs 1, 2, ... and rewrites the assignments to match.
    void removeLUT(const String& fullName);
    String renameLUT(const String& oldName, const String& newName);
    std::vector<String> lutNames() const;
    const LUTData& lut(const String& name) const;
    LUTData& lut(const String& name);
    const LUTData& lut(int number) const;
    LUTData& lut(int number);

    void lutChanged(const LUTEvents& event) override;

    // Text form: the limits line, the sources block and the LUT block, lines ended by line
    // feeds. A failed reading throws and leaves the set as it was.
    String data2String() const;
    void string2Data(const String& text);
    // Replaces `report` with the findings; throws only for a LUT that has not four rows.
    bool verify(String& report) const;

private:
    using SourceMap = std::map<String, std::vector<int>, stringNumberLess>;
    using LUTMap = std::map<String, LUTData, stringNumberLess>;

    static bool isPlaneLUTName(const String& name);
    static String makePlaneLUTName(const String& name);
    static String makeFullLUTName(int number, const String& name);
    int giveNextLUTId() const;
    int giveIdFromFullLUT(const String& fullName) const;
    LUTData& initializeLut(const String& fullName);
    LUTMap::const_iterator findLUT(const String& name) const;
    LUTMap::const_iterator findLUT(int number) const;
    void adoptLUTs(const ZCLUTData& previousOwner);
    void setLimit(double& limit, double value);

    void saveVoltages(std::wostream& stream) const;
    void saveSources(std::wostream& stream) const;
    void saveLUTs(std::wostream& stream) const;
    void loadVoltages(std::wistream& stream);
    void loadSources(std::wistream& stream);
    void loadLUTs(std::wistream& stream);
    bool verifyVoltages(std::wostream& report) const;
    bool verifyAssignment(std::wostream& report) const;

    double m_minV2;
    double m_maxV2;
    double m_minV3;
    double m_maxV3;
    SourceMap m_sources;
    int m_assignmentLength;
    LUTMap m_luts;
};

}  // namespace Base

#endif
