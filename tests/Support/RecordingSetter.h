#ifndef TESTS_SUPPORT_RECORDINGSETTER_H
#define TESTS_SUPPORT_RECORDINGSETTER_H

#include "Base/Values/Value.h"
#include "Store/Markup/Writing/ExperimentElementParameterSetter.h"

#include <memory>
#include <string>
#include <vector>

// A parameter store that only writes down what the readers call, one line per call, e.g.
// "setParameter(A,T,,p,2,Double 1.5,false,false)"; values appear as their type name and text.
class RecordingSetter : public Store::ExperimentElementParameterSetter {
public:
    void setParameter(const Base::String& instanceName, const Base::String& elementType, const Base::String& catalogue,
                      const Base::String& parameterName, int valueKind, Base::Value* value, bool monitored,
                      bool remoteMonitored) override
    {
        std::string line = "setParameter(" + join({instanceName, elementType, catalogue, parameterName}) + "," +
            std::to_string(valueKind) + ",";
        line += value == nullptr ? std::string("null")
                                 : Base::Value::getTypeString(value->getTypeCode()).getString(false) + " " +
                value->toString().getString(false);
        line += std::string(",") + flag(monitored) + "," + flag(remoteMonitored) + ")";
        calls.push_back(line);
        values.push_back(value == nullptr ? nullptr : value->clone());
    }
    void setParameterArray(const Base::String& instanceName, const Base::String& elementType,
                           const Base::String& catalogue, const Base::String& arrayName, bool monitored,
                           bool remoteMonitored) override
    {
        calls.push_back("setParameterArray(" + join({instanceName, elementType, catalogue, arrayName}) + "," +
                        flag(monitored) + "," + flag(remoteMonitored) + ")");
    }
    void setParameterArrayName(Base::String arrayName) override
    {
        calls.push_back("setParameterArrayName(" + arrayName.getString(false) + ")");
    }
    void setGroup(const Base::String& groupName) override
    {
        calls.push_back("setGroup(" + groupName.getString(false) + ")");
    }

    Base::Value* getParameterValue(const Base::String&, const Base::String&, const Base::String&) override
    {
        return nullptr;
    }
    Base::String getParameterUnit(const Base::String&, const Base::String&) override { return Base::String(); }
    int getParameterType(const Base::String&, const Base::String&) override { return 0; }
    bool isParameterMonitored(const Base::String&, const Base::String&, const Base::String&) override { return false; }
    bool isParameterRemoteMonitored(const Base::String&, const Base::String&, const Base::String&) override
    {
        return false;
    }
    int getParameterArraySize(const Base::String&, const Base::String&, const Base::String&) override { return 0; }
    std::vector<Base::String> getGroupNames() override { return {}; }
    std::multimap<Base::String, Store::GroupParameterInfo>* getGroupParameters(const Base::String&) override
    {
        return &m_noParameters;
    }
    void getInstanceInfo(const Base::String&, Base::String&, Base::String&) override { }

    std::vector<std::string> calls;
    // A copy of each value handed to setParameter, in call order.
    std::vector<std::unique_ptr<Base::Value>> values;

private:
    static std::string join(std::initializer_list<Base::String> texts)
    {
        std::string result;
        for (const Base::String& text : texts) {
            result += (result.empty() && &text == texts.begin() ? "" : ",") + text.getString(false);
        }
        return result;
    }
    static const char* flag(bool value) { return value ? "true" : "false"; }

    std::multimap<Base::String, Store::GroupParameterInfo> m_noParameters;
};

#endif
