/*
 * Turns the calls a parameter reader makes into lookup tables that a writer can query, so a test
 * can read parameters in and write them out again. The setter calls go first to the base class,
 * which logs them, and then into maps keyed by group, instance and parameter name. setGroup picks
 * the group that later setParameter and setParameterArray calls fall into, so it has to come
 * before them. The add operations bypass the log and name their group themselves. Types and
 * instance details are kept without a group, so there the last write wins across groups.
 */
#ifndef TESTS_SUPPORT_STORINGSETTER_H
#define TESTS_SUPPORT_STORINGSETTER_H

#include "Support/RecordingSetter.h"

#include "Base/Values/Value.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A parameter store as an experiment keeps one: it records every call of the readers (as RecordingSetter
// does, and also into `mirror` when one is given, to interleave them with other calls) and keeps what
// they set, so that the parameter writer can write it back. Array elements are the parameters named
// "<array>.<index>". Tests may also fill it directly with the add operations.
class StoringSetter : public RecordingSetter {
public:
    // The mirror is borrowed, not owned, so it has to outlive the setter; null turns mirroring
    // off.
    explicit StoringSetter(std::vector<std::string>* mirror = nullptr) : m_mirror(mirror) { }

    void setParameter(const Base::String& instanceName, const Base::String& elementType, const Base::String& catalogue,
                      const Base::String& parameterName, int valueKind, Base::Value* value, bool monitored,
                      bool remoteMonitored) override
    {
        RecordingSetter::setParameter(instanceName, elementType, catalogue, parameterName, valueKind, value, monitored,
                                      remoteMonitored);
        // Must follow the base call, because it copies the newest entry of the log that call has
        // just extended.
        mirrorLastCall();
        addInstance(instanceName, elementType, catalogue);
        // A dot marks an array element: "gains.3" is split at the first dot into array "gains" and
        // index 3. The text after that dot has to begin with a number, as std::stoi throws
        // otherwise.
        const size_t dot = parameterName.find(L'.');
        if (dot == Base::String::npos) {
            listParameter(m_group, instanceName, parameterName, valueKind, false, monitored, remoteMonitored);
        } else {
            const Base::String array = parameterName.substr(0, dot);
            const int index = std::stoi(parameterName.substr(dot + 1));
            int& size = m_arraySizes[{m_group, instanceName, array}];
            // The size only grows here, so elements may arrive in any order: index 3 followed by
            // index 0 leaves it at 4.
            size = std::max(size, index + 1);
        }
        // The store keeps a clone, so the caller's value is not needed after the call. A null
        // value is stored as null, still with its type and flags.
        store(m_group, instanceName, parameterName, value == nullptr ? nullptr : value->clone(), valueKind, monitored,
              remoteMonitored);
    }
    void setParameterArray(const Base::String& instanceName, const Base::String& elementType,
                           const Base::String& catalogue, const Base::String& arrayName, bool monitored,
                           bool remoteMonitored) override
    {
        RecordingSetter::setParameterArray(instanceName, elementType, catalogue, arrayName, monitored, remoteMonitored);
        mirrorLastCall();
        addInstance(instanceName, elementType, catalogue);
        // The array's own flags go into the listing entry; m_flags holds those of plain parameters
        // and elements.
        listParameter(m_group, instanceName, arrayName, 0, true, monitored, remoteMonitored);
        // operator[] creates the entry with size 0 for an array without elements, and leaves a
        // size that earlier elements have reached as it is.
        m_arraySizes[{m_group, instanceName, arrayName}];
    }
    void setParameterArrayName(Base::String arrayName) override
    {
        // Only the log changes here, because elements carry the array in their own parameter name.
        RecordingSetter::setParameterArrayName(arrayName);
        mirrorLastCall();
    }
    void setGroup(const Base::String& groupName) override
    {
        RecordingSetter::setGroup(groupName);
        mirrorLastCall();
        m_group = groupName;
        noteGroup(groupName);
    }

    // The returned value still belongs to the store and is destroyed when the same key is stored
    // again. Null means either an unknown key or a value stored as null.
    Base::Value* getParameterValue(const Base::String& instanceName, const Base::String& parameterName,
                                   const Base::String& groupName) override
    {
        const auto found = m_values.find({groupName, instanceName, parameterName});
        return found == m_values.end() ? nullptr : found->second.get();
    }
    int getParameterType(const Base::String& instanceName, const Base::String& parameterName) override
    {
        // The key has no group: a name used for the same instance in two groups reports the type
        // stored last.
        const auto found = m_types.find({instanceName, parameterName});
        return found == m_types.end() ? 0 : found->second;
    }
    bool isParameterMonitored(const Base::String& instanceName, const Base::String& parameterName,
                              const Base::String& groupName) override
    {
        // operator[] inserts a pair of false flags for an unknown key, so such a parameter reads
        // as not monitored.
        return m_flags[{groupName, instanceName, parameterName}].first;
    }
    bool isParameterRemoteMonitored(const Base::String& instanceName, const Base::String& parameterName,
                                    const Base::String& groupName) override
    {
        return m_flags[{groupName, instanceName, parameterName}].second;
    }
    int getParameterArraySize(const Base::String& instanceName, const Base::String& arrayName,
                              const Base::String& groupName) override
    {
        const auto found = m_arraySizes.find({groupName, instanceName, arrayName});
        return found == m_arraySizes.end() ? 0 : found->second;
    }
    std::vector<Base::String> getGroupNames() override { return m_groupNames; }
    std::multimap<Base::String, Store::GroupParameterInfo>* getGroupParameters(const Base::String& groupName) override
    {
        // Map nodes stay in place when other groups are added, so the pointer remains usable. An
        // unknown group gets an empty listing here without appearing in getGroupNames.
        return &m_groups[groupName];
    }
    void getInstanceInfo(const Base::String& instanceName, Base::String& elementType, Base::String& catalogue) override
    {
        const auto found = m_instances.find(instanceName);
        // For an unknown instance both output strings keep what the caller put in them.
        if (found != m_instances.end()) {
            elementType = found->second.first;
            catalogue = found->second.second;
        }
    }

    // Filling the store directly. `type` -1 takes the value's own type code.
    void addInstance(const Base::String& instance, const Base::String& elementType, const Base::String& catalogue)
    {
        m_instances[instance] = {elementType, catalogue};
    }
    void add(const Base::String& group, const Base::String& instance, const Base::String& name,
             std::unique_ptr<Base::Value> value, bool monitored = false, bool remoteMonitored = false, int type = -1)
    {
        noteGroup(group);
        // Read before the value is moved away below. A null value needs an explicit type, since -1
        // dereferences it.
        const int kind = type >= 0 ? type : value->getTypeCode();
        listParameter(group, instance, name, kind, false, monitored, remoteMonitored);
        store(group, instance, name, std::move(value), kind, monitored, remoteMonitored);
    }
    // An array of `size` elements (as the store reports it), without elements yet.
    void addArray(const Base::String& group, const Base::String& instance, const Base::String& name, int size,
                  bool monitored = false, bool remoteMonitored = false)
    {
        noteGroup(group);
        listParameter(group, instance, name, 0, true, monitored, remoteMonitored);
        // Taken as given, whatever elements follow: with size 3 and only element 0 added, the
        // value of element 1 is null.
        m_arraySizes[{group, instance, name}] = size;
    }
    void addArrayElement(const Base::String& group, const Base::String& instance, const Base::String& array, int index,
                         std::unique_ptr<Base::Value> value, bool monitored = false, bool remoteMonitored = false,
                         int type = -1)
    {
        const int kind = type >= 0 ? type : value->getTypeCode();
        // Index 2 of "gains" is stored as "gains.2", the same form setParameter receives. Neither
        // listing nor size changes, so the array shows up in its group through addArray.
        store(group, instance, array + L"." + Base::String(std::to_wstring(index)), std::move(value), kind, monitored,
              remoteMonitored);
    }

private:
    using Key = std::array<Base::String, 3>;

    void mirrorLastCall()
    {
        if (m_mirror != nullptr) {
            m_mirror->push_back(calls.back());
        }
    }
    void noteGroup(const Base::String& group)
    {
        // A linear search in a vector keeps the groups in order of first appearance, where a set
        // would sort them.
        if (std::find(m_groupNames.begin(), m_groupNames.end(), group) == m_groupNames.end()) {
            m_groupNames.push_back(group);
        }
    }
    void listParameter(const Base::String& group, const Base::String& instance, const Base::String& name, int type,
                       bool isArray, bool monitored, bool remoteMonitored)
    {
        Store::GroupParameterInfo info;
        info.instanceName = instance;
        info.valueType = type;
        info.isArray = isArray;
        info.monitored = monitored;
        info.remoteMonitored = remoteMonitored;
        // The multimap lets several instances share a parameter name within a group. Setting one
        // parameter twice lists it twice, while store replaces its value.
        m_groups[group].emplace(name, info);
    }
    void store(const Base::String& group, const Base::String& instance, const Base::String& name,
               std::unique_ptr<Base::Value> value, int type, bool monitored, bool remoteMonitored)
    {
        m_values[{group, instance, name}] = std::move(value);
        m_types[{instance, name}] = type;
        m_flags[{group, instance, name}] = {monitored, remoteMonitored};
    }

    std::vector<std::string>* m_mirror;
    Base::String m_group;
    std::vector<Base::String> m_groupNames;
    std::map<Base::String, std::pair<Base::String, Base::String>> m_instances;
    std::map<Base::String, std::multimap<Base::String, Store::GroupParameterInfo>> m_groups;
    std::map<Key, std::unique_ptr<Base::Value>> m_values;
    std::map<std::pair<Base::String, Base::String>, int> m_types;
    std::map<Key, std::pair<bool, bool>> m_flags;
    std::map<Key, int> m_arraySizes;
};

#endif
