#ifndef BASE_COMPONENTMASTER_H
#define BASE_COMPONENTMASTER_H

#include "Base/Core/String.h"
#include "Base/Threads/ObservedSubject.h"

#include <cstdint>
#include <vector>

namespace Base {

// What a component master reports. Members a constructor does not name are left unset.
class ComponentMasterEvent {
public:
    ComponentMasterEvent(uint32_t v1 = 0, uint32_t v2 = 0, uint32_t v3 = 0) : value1(v1), value2(v2), value3(v3) { }
    ComponentMasterEvent(uint32_t v1, double real) : value1(v1), realValue(real) { }
    ComponentMasterEvent(const String& t1, const String& t2) : text1(t1), text2(t2) { }
    explicit ComponentMasterEvent(std::vector<unsigned int> indexList) : indexes(std::move(indexList)) { }

    std::vector<unsigned int> indexes;
    uint32_t value1;
    uint32_t value2;
    uint32_t value3;
    double realValue;
    String text1;
    String text2;
};

// Every notification does nothing unless a listener overrides it.
class ComponentMasterListener {
public:
    virtual void cmDataAboutToChange(const ComponentMasterEvent&) { }
    virtual void cmDataChanged(const ComponentMasterEvent&) { }
    virtual void cmComponentsRemoveStart(const ComponentMasterEvent&) { }
    virtual void cmComponentsAddStart(const ComponentMasterEvent&) { }
    virtual void cmComponentsMoveStart(const ComponentMasterEvent&) { }
    virtual void cmErrorOnDataChange(const ComponentMasterEvent&) { }
    virtual void cmComponentAdded(const ComponentMasterEvent&) { }
    virtual void cmComponentRemoved(const ComponentMasterEvent&) { }
    virtual void cmComponentMoved(const ComponentMasterEvent&) { }
    virtual void cmComponentProcessSelected(const ComponentMasterEvent&) { }
    virtual void cmComponentSelect(const ComponentMasterEvent&) { }
    virtual void cmComponenProgress(const ComponentMasterEvent&) { }
    virtual void cmNewSnippetAvailable(const ComponentMasterEvent&) { }

protected:
    ~ComponentMasterListener() = default;
};

// The channel through which components report to their master.
class ComponentToMasterChannel {
public:
    virtual ~ComponentToMasterChannel() = default;
};

// Owner of a tree of components; notifies its listeners of their changes.
class ComponentMaster : public ObservedSubject<ComponentMasterListener, ComponentMasterEvent>,
                        public ComponentToMasterChannel {
public:
    ComponentMaster() = default;
    virtual ~ComponentMaster() = default;

private:
    // A copy is a new, empty master; assignment changes nothing.
    ComponentMaster(const ComponentMaster&) : ObservedSubject(), ComponentToMasterChannel() { }
    ComponentMaster& operator=(const ComponentMaster&) { return *this; }
};

}  // namespace Base

#endif
