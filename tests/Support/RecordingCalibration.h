#ifndef TESTS_SUPPORT_RECORDINGCALIBRATION_H
#define TESTS_SUPPORT_RECORDINGCALIBRATION_H

// Calibration models for the document tests: every call that fills them is written to a shared
// call log, one line per call ("<owner>.<operation>(<arguments>)"), and what they were given is
// kept, so that a writer can query it back. Only for test programs that link StoreMarkup.

#include "Store/Markup/Calibration/CalibrationData.h"
#include "Store/Markup/Calibration/CalibrationDeviceParameters.h"
#include "Store/Markup/Calibration/CalibrationParameterSet.h"
#include "Store/Markup/Writing/ValueUnit.h"

#include "Base/Core/String.h"
#include "Base/Values/Value.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

using CallLog = std::vector<std::string>;

inline std::string utf8(const Base::String& text)
{
    return text.getString(false);
}

// "Double 2.5", "Integer 20", "null".
inline std::string describeValue(const Base::Value* value)
{
    if (value == nullptr) {
        return "null";
    }
    const char* kind = "?";
    switch (value->getTypeCode()) {
    case Base::ValueVoid: kind = "Void"; break;
    case Base::ValueInteger: kind = "Integer"; break;
    case Base::ValueDouble: kind = "Double"; break;
    case Base::ValueBoolean: kind = "Boolean"; break;
    case Base::ValueString: kind = "String"; break;
    case Base::ValueRawValue: kind = "RawValue"; break;
    default: break;
    }
    return std::string(kind) + " " + utf8(value->toString());
}

// A name with the three values and the unit, as the model keeps a parameter or a condition.
struct RecordedValues {
    Base::String name;
    std::unique_ptr<Base::Value> value, minimum, maximum;
    Base::String unit;

    Store::ValueUnit toValueUnit() const { return Store::ValueUnit(name, *value, *minimum, *maximum, unit); }
};

class RecordingDeviceParameters : public Store::CalibrationDeviceParameters {
public:
    RecordingDeviceParameters(CallLog& log, const Base::String& device) : m_log(log), m_device(device) { }

    void getDevice(Base::String& device) override { device = m_device; }
    void addNewParameter(const Base::String& name, const Base::Value* value, const Base::Value* minimum,
                         const Base::Value* maximum, const Base::String& unit) override
    {
        m_log.push_back(id() + ".addNewParameter(" + utf8(name) + ", " + describeValue(value) + ", " +
                        describeValue(minimum) + ", " + describeValue(maximum) + ", " + utf8(unit) + ")");
        m_parameters.push_back({name, value->clone(), minimum->clone(), maximum->clone(), unit});
    }
    void setTransferFunction(const Base::String& name) override
    {
        m_log.push_back(id() + ".setTransferFunction(" + utf8(name) + ")");
        m_transferFunction = name;
    }
    bool hasTransferFunction() override { return !m_transferFunction.empty(); }
    bool isSupplemental() override { return supplemental; }
    void setSupplemental(bool value) override { supplemental = value; }
    void getParameters(std::vector<Store::ValueUnit>& parameters) override
    {
        for (const RecordedValues& parameter : m_parameters) {
            parameters.push_back(parameter.toValueUnit());
        }
    }
    bool hasParameters() override { return !m_parameters.empty(); }
    int getParameterCount() override { return static_cast<int>(m_parameters.size()); }
    const Base::String& getTransferFunction() override { return m_transferFunction; }
    const Base::String& getDataFormat() override { return m_dataFormat; }
    const Base::String& getDataContent() override { return m_dataContent; }
    void setDataFormat(const Base::String& format) override
    {
        m_log.push_back(id() + ".setDataFormat(" + utf8(format) + ")");
        m_dataFormat = format;
    }
    void setDataContent(const Base::String& content) override
    {
        m_log.push_back(id() + ".setDataContent(" + utf8(content) + ")");
        m_dataContent = content;
    }

    bool supplemental = false;

private:
    std::string id() const { return utf8(m_device); }

    CallLog& m_log;
    Base::String m_device;
    Base::String m_transferFunction, m_dataFormat, m_dataContent;
    std::vector<RecordedValues> m_parameters;
};

// Device-parameter blocks by device name, in the order made.
class RecordedBlocks {
public:
    RecordingDeviceParameters* add(CallLog& log, const Base::String& device)
    {
        m_blocks.push_back(std::make_unique<RecordingDeviceParameters>(log, device));
        m_byDevice[device] = m_blocks.back().get();
        return m_blocks.back().get();
    }
    bool empty() const { return m_blocks.empty(); }
    void fill(std::map<Base::String, Store::CalibrationDeviceParameters*>& blocks) const
    {
        for (const auto& block : m_byDevice) {
            blocks[block.first] = block.second;
        }
    }
    RecordingDeviceParameters* find(const Base::String& device) const
    {
        auto found = m_byDevice.find(device);
        return found == m_byDevice.end() ? nullptr : found->second;
    }

private:
    std::vector<std::unique_ptr<RecordingDeviceParameters>> m_blocks;
    std::map<Base::String, RecordingDeviceParameters*> m_byDevice;
};

class RecordingParameterSet : public Store::CalibrationParameterSet {
public:
    RecordingParameterSet(CallLog& log, const Base::String& name, const Base::String& description,
                          const Base::String& variant, bool isReferenceSet = false)
        : reference(isReferenceSet), m_log(log), m_name(name), m_description(description), m_variant(variant)
    {
    }

    bool isReference() override { return reference; }
    void setUnbound() override { m_log.push_back(id() + ".setUnbound()"); }
    void getInformation(Base::String& name, Base::String& description, Base::String& variant) override
    {
        name = m_name;
        description = m_description;
        variant = m_variant;
    }
    Base::String getSourceFile() override { return sourceFile; }
    int getSourceKind() override { return sourceKind; }
    void addNewCondition(const Base::String& name, const Base::Value* value, const Base::String& unit,
                         const Base::Value* minimum, const Base::Value* maximum) override
    {
        m_log.push_back(id() + ".addNewCondition(" + utf8(name) + ", " + describeValue(value) + ", " + utf8(unit) +
                        ", " + describeValue(minimum) + ", " + describeValue(maximum) + ")");
        m_conditions.push_back({name, value->clone(), minimum->clone(), maximum->clone(), unit});
    }
    Store::CalibrationDeviceParameters* addNewDeviceParameters(const Base::String& device) override
    {
        m_log.push_back(id() + ".addNewDeviceParameters(" + utf8(device) + ")");
        return m_blocks.add(m_log, device);
    }
    bool hasConditions() override { return !m_conditions.empty(); }
    void getConditions(std::vector<Store::ValueUnit>& conditions) override
    {
        for (const RecordedValues& condition : m_conditions) {
            conditions.push_back(condition.toValueUnit());
        }
    }
    bool hasDeviceParameters() override { return !m_blocks.empty(); }
    void getDeviceParameters(std::map<Base::String, Store::CalibrationDeviceParameters*>& parameters) override
    {
        m_blocks.fill(parameters);
    }

    RecordingDeviceParameters* findBlock(const Base::String& device) const { return m_blocks.find(device); }

    bool reference;
    int sourceKind = 0;
    Base::String sourceFile;

private:
    std::string id() const { return utf8(m_name); }

    CallLog& m_log;
    Base::String m_name, m_description, m_variant;
    std::vector<RecordedValues> m_conditions;
    RecordedBlocks m_blocks;
};

class RecordingCalibrationData : public Store::CalibrationData {
public:
    RecordingCalibrationData(CallLog& log, const Base::String& name, const Base::String& type = Base::String(),
                             const Base::String& variant = Base::String())
        : m_log(log), m_name(name), m_type(type), m_variant(variant)
    {
    }

    Store::CalibrationDeviceParameters* addNewDeviceParameters(const Base::String& device) override
    {
        m_log.push_back(id() + ".addNewDeviceParameters(" + utf8(device) + ")");
        return m_blocks.add(m_log, device);
    }
    Store::CalibrationParameterSet* addNewParameterSet(const Base::String& name, const Base::String& description,
                                                       const Base::String& variant) override
    {
        m_log.push_back(id() + ".addNewParameterSet(" + utf8(name) + ", " + utf8(description) + ", " + utf8(variant) +
                        ")");
        return addSet(name, description, variant, false);
    }
    void addNewParameterSetRef(const Base::String& name, const Base::String& variant) override
    {
        m_log.push_back(id() + ".addNewParameterSetRef(" + utf8(name) + ", " + utf8(variant) + ")");
        addSet(name, Base::String(), variant, true);
    }
    void getInformation(Base::String& name, Base::String& type, Base::String& variant) override
    {
        name = m_name;
        type = m_type;
        variant = m_variant;
    }
    void setCalibrationReference(const Base::String& path) override
    {
        m_log.push_back(id() + ".setCalibrationReference(" + utf8(path) + ")");
        m_reference = path;
    }
    Base::String getCalibrationReference() override { return m_reference; }
    Base::String getSourceFile() override { return sourceFile; }
    int getSourceKind() override { return sourceKind; }
    bool hasDeviceParameters() override { return !m_blocks.empty(); }
    void getDeviceParameters(std::map<Base::String, Store::CalibrationDeviceParameters*>& parameters) override
    {
        m_blocks.fill(parameters);
    }
    bool hasParameterSets() override { return !m_sets.empty(); }
    void getParameterSets(std::map<Base::String, Store::CalibrationParameterSet*>& sets) override
    {
        for (const auto& set : m_sets) {
            Base::String name, description, variant;
            set->getInformation(name, description, variant);
            sets[name] = set.get();
        }
    }

    RecordingParameterSet* findSet(const Base::String& name) const
    {
        for (const auto& set : m_sets) {
            Base::String setName, description, variant;
            set->getInformation(setName, description, variant);
            if (setName == name) {
                return set.get();
            }
        }
        return nullptr;
    }
    RecordingDeviceParameters* findBlock(const Base::String& device) const { return m_blocks.find(device); }

    int sourceKind = 0;
    Base::String sourceFile;

private:
    std::string id() const { return utf8(m_name); }

    RecordingParameterSet* addSet(const Base::String& name, const Base::String& description,
                                  const Base::String& variant, bool reference)
    {
        m_sets.push_back(std::make_unique<RecordingParameterSet>(m_log, name, description, variant, reference));
        return m_sets.back().get();
    }

    CallLog& m_log;
    Base::String m_name, m_type, m_variant;
    Base::String m_reference;
    RecordedBlocks m_blocks;
    std::vector<std::unique_ptr<RecordingParameterSet>> m_sets;
};

#endif
