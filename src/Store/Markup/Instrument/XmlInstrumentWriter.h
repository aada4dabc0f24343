#ifndef STORE_XMLINSTRUMENTWRITER_H
#define STORE_XMLINSTRUMENTWRITER_H

#include "Store/Markup/Instrument/InstrumentWriter.h"

#include "Base/Core/String.h"
#include "Base/Values/ValueVisitor.h"

#include <map>
#include <ostream>
#include <vector>

namespace Store {

class CalibrationData;
class CalibrationParameterSet;
class ForeignDevice;
class ImageSet;
class PhysicalDevice;

// Writes the instrument document of one instrument, a supplemental instrument document for every
// file that parameter sets or calibration data of source kind 3 name, and a calibration document
// for every calibration data held by reference. Every file is written completely or not at all.
class XmlInstrumentWriter : public InstrumentWriter {
public:
    // The type word of a calibration value.
    class ValueVisitor : public Base::ConstValueVisitor {
    public:
        using Base::ConstValueVisitor::visitValue;
        void visitValue(const Base::VRawValue& value) override;
        void visitValue(const Base::VString& value) override;
        void visitValue(const Base::Boolean& value) override;
        void visitValue(const Base::Double& value) override;
        void visitValue(const Base::Integer& value) override;
        Base::String getTypeName() const { return m_typeName; }

    private:
        Base::String m_typeName;
    };

    // The value-type word of a physical device.
    class PDValueVisitor : public Base::ConstValueVisitor {
    public:
        using Base::ConstValueVisitor::visitValue;
        void visitValue(const Base::VRawValue& value) override;
        void visitValue(const Base::VString& value) override;
        void visitValue(const Base::Boolean& value) override;
        void visitValue(const Base::Double& value) override;
        void visitValue(const Base::Integer& value) override;
        Base::String getTypeName() const { return m_typeName; }

    private:
        Base::String m_typeName;
    };

    XmlInstrumentWriter();
    XmlInstrumentWriter(const Base::String& fileName, Instrument* instrument);
    ~XmlInstrumentWriter() override;

    // Throws StoreException for a file that cannot be written or a supplemental file outside the
    // document's folder; what was not written completely keeps its old content.
    void write() override;
    Instrument* getInstrument() override { return m_instrument; }
    Base::String& getFileName(Base::String& fileName) override;

private:
    using ParameterSetMap = std::map<Base::String, CalibrationParameterSet*>;

    void trace(const wchar_t* text);
    void writeHeader(std::ostream& out);
    void writeBoardMap(std::ostream& out, int& indentation);
    void writeImageSets(std::ostream& out, int& indentation);
    void writeImages(std::ostream& out, int& indentation, ImageSet* imageSet);
    void writeDeviceMap(std::ostream& out, int& indentation);
    void writeForeignDevices(std::ostream& out, int& indentation);
    void writeExperimentElements(std::ostream& out, int& indentation, ForeignDevice* device);
    void writePhysicalDevices(std::ostream& out, int& indentation);
    void writeDevice(std::ostream& out, int& indentation, PhysicalDevice* device);
    void writeDependentDevices(std::ostream& out, int& indentation, PhysicalDevice* device);
    void writeCalibrationData(std::ostream& out, int& indentation, CalibrationData* data, bool supplemental);
    void writeDeviceParameters(std::ostream& out, int& indentation, CalibrationData* data, bool supplemental);
    void writeDeviceParameters(std::ostream& out, int& indentation, CalibrationParameterSet* set, bool supplemental);
    void writeParameterSets(std::ostream& out, int& indentation, CalibrationData* data, bool supplemental);
    void writeParameterSets(std::ostream& out, int& indentation, const ParameterSetMap& sets, bool supplemental);
    void writeConditions(std::ostream& out, int& indentation, CalibrationParameterSet* set);
    void collectSupplementalParameterSets(std::map<Base::String, ParameterSetMap>& collection);
    void collectSupplementalCalibrationData(std::map<Base::String, std::vector<CalibrationData*>>& collection);

    Base::String m_fileName;
    Instrument* m_instrument = nullptr;
    // The folder of the document being written: companion files are placed against it.
    Base::String m_directory;
};

}  // namespace Store

#endif
